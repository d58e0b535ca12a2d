/*
 * Builds two screens that play themselves. A static builder lays out the canvas, creates the chat
 * controller and adds a ChatPreview, whose OnStart launches an endless sequence that drives that
 * controller. The sequences take the controller from its static instance without a null test, so
 * it must be built before they start.
 */
#include "online/ChatPreview.h"

#include "app/EscapeKey.h"
#include "app/GameContent.h"
#include "app/KeptObjects.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "online/EmojiShopController.h"
#include "online/ReadyTextMenuController.h"
#include "platform/SceneManager.h"

// BuildShopScene sets shop_ after AddComponent returns, so the choice here relies on OnStart
// running later than that.
void ChatPreview::OnStart() { StartSequence(shop_ ? waitCycleShop() : waitCyclePicker()); }

Sequence ChatPreview::waitCyclePicker() {
  ReadyTextMenuController& menu = *ReadyTextMenuController::instance;
  while (true) {
    // The waits add up to 6 s a round: texts show from 0.3 s to 3 s, emoji from 3 s to 6 s.
    co_await Wait(0.3f);
    menu.ShowTextBubble(0, 0);
    menu.ShowEmojiBubble(1, 1);
    menu.OpenTextButtons();
    co_await Wait(2.7f);
    menu.ExitTextButtons();
    menu.ShowEmojiBubble(0, 2);
    menu.ShowTextBubble(1, 2);
    menu.OpenEmojis();
    co_await Wait(3);
    menu.ExitTextButtons();
  }
}

Sequence ChatPreview::waitCycleShop() {
  EmojiShopController& shop = *EmojiShopController::instance;
  // A round takes 9 s, 3 s for each panel. CloseSubPanel leaves the shop panel showing, which is
  // where the next round begins.
  while (true) {
    shop.OnEnterButtonPress();
    co_await Wait(3);
    shop.EmojiPacksButton();
    co_await Wait(3);
    shop.TextsPacksButton();
    co_await Wait(3);
    shop.CloseSubPanel();
  }
}

namespace {

using namespace ui;

void HomeButton(GameObject& canvas) {
  Button& home = MakeIconButton(canvas, "btn_home", "button_round_blue", "icon_home", kTopRight, {-24, -12}, 60);
  home.onClick.Add([] {
    Sounds().Play(Sounds().buttonClick);
    Scenes().Load("Menu");
  });
  EscapeKey::Add(canvas, {"btn_home"});
}

// A head on its body standing on the pitch, with its name above.
void Player(GameObject& canvas, const SelectTeam& cat, int id, float x, bool mirrored) {
  // Ids count from 1, so id 2 uses entry 1 of the art lists. The name label hangs on the canvas
  // rather than on this group, or the mirrored player's name would be flipped too.
  GameObject& p = MakeGroup(canvas, "player" + std::to_string(id), kBottom, {x, 150}, {220, 330});
  if (mirrored) p.transform.localScale = {-1, 1, 1};
  MakeImage(p, "img_body", cat.sp_Body[size_t(id - 1)].art, kBottom, {0, 0}, {110, 138}).raycastTarget = false;
  MakeImage(p, "img_head", cat.AI_Head[size_t(id - 1)].art, kBottom, {0, 110}, {200, 200}).raycastTarget = false;
  Label& name = MakeLabel(canvas, "name" + std::to_string(id), GameContent::DisplayName(cat.AI_Head[size_t(id - 1)].name),
                          kTop, {x > 0 ? 250.0f : -250.0f, -40}, {300, 44}, 34, TextFont::Display);
  name.bestFit = true;
}

}  // namespace

void ChatPreview::BuildScene() {
  const SelectTeam& cat = EnsureKeptObjects();
  // The picker is part of online screens only.
  Menu::mode = Menu::MODE::ONLINE_MODE;
  GameObject& canvas = MakeCanvas("Canvas");
  Image& bg = MakeBackground(canvas, "img_bg", cat.stadiumPreviews.empty() ? "menu_background" : "stadium_0");
  bg.preserveAspect = false;
  Player(canvas, cat, 2, -330, false);
  Player(canvas, cat, 1, 330, true);
  ReadyTextMenuController& menu = BuildReadyTextMenu(canvas);
  // Even indexes belong to side 0 and odd ones to side 1, so player 2 is on side 0 and player 3 on
  // side 1; outside 0 to 3 there is no side.
  menu.sideOfPlayer = [](int index) -> std::optional<int> {
    if (index < 0 || index > 3) return std::nullopt;
    return index % 2;
  };
  menu.onSendText = [&menu](int id) { menu.ShowTextBubble(0, id); };
  menu.onSendEmoji = [&menu](int id) { menu.ShowEmojiBubble(0, id); };
  HomeButton(canvas);
  canvas.AddComponent<ChatPreview>();
}

void ChatPreview::BuildShopScene() {
  EnsureKeptObjects();
  GameObject& canvas = MakeCanvas("Canvas");
  MakeBackground(canvas, "img_bg", "menu_background");
  BuildEmojiShop();
  ChatPreview& preview = canvas.AddComponent<ChatPreview>();
  preview.shop_ = true;
  HomeButton(canvas);
}
