/*
 * Builds the chat shop from the content catalogue and carries out its purchases. The scene half
 * makes three hidden layers on one canvas and hands their pointers to the controller, whose button
 * methods then show one layer and hide the others. A click on a pack card reaches OnBuyPack, which
 * writes the charge, the unlock flags and the owned flag to the settings store. The coin labels
 * are not told about a purchase: they read the balance from the same store every frame.
 */
#include "online/EmojiShopController.h"

#include <algorithm>

#include "app/EscapeKey.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "online/ReadyText.h"
#include "online/ReadyTextMenuController.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/StringUtils.h"

static StaticReset resetEmojiShop([] { EmojiShopController::instance = nullptr; });

void EmojiShopController::OnCreate() {
  // The first shop created stays the shared one; a second does not replace it, and its destruction
  // leaves the pointer alone.
  if (!instance) instance = this;
}

void EmojiShopController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void EmojiShopController::OnEnterButtonPress() { shopPanel->Show(); }
void EmojiShopController::OnExitButtonPress() { shopPanel->Hide(); }

// The three layers are exclusive: each switch shows one and hides the other two. All three
// pointers are used unchecked, so they must be set before a button can be pressed.
void EmojiShopController::EmojiPacksButton() {
  emojiPacksPanel->Show();
  shopPanel->Hide();
  textPacksPanel->Hide();
}

void EmojiShopController::TextsPacksButton() {
  textPacksPanel->Show();
  emojiPacksPanel->Hide();
  shopPanel->Hide();
}

void EmojiShopController::CloseSubPanel() {
  emojiPacksPanel->Hide();
  textPacksPanel->Hide();
  shopPanel->Show();
}

// Both refusals come before the first write, so a refused purchase changes nothing. A balance
// equal to the price is enough: 100 coins buy a pack of 100 and leave 0.
bool EmojiShopController::OnBuyPack(ShopPackDescriptor& pack) {
  SettingsStore& prefs = Prefs();
  if (prefs.GetInt(pack.ownedKey(), 0) == 1) return false;
  if (Coins::Balance() < pack.price) return false;
  // The charge, the unlocks and the owned flag are written together and saved at once in one
  // transaction, so the profile never holds the charge without the pack, nor the pack unpaid.
  Coins::Add(-pack.price);
  // Each item sets its own flag, keyed by its type and itemID, so an item that is already unlocked
  // just gets the same 1 again. Items outside the pack, or of another type, unlock nothing.
  for (const ShopPackItem& item : pack.items_texts) {
    if (!item.isInPack) continue;
    if (item.type == "text") prefs.SetInt(StringUtils::Key("unlocked_text", item.itemID), 1);
    else if (item.type == "emoji") prefs.SetInt(StringUtils::Key("unlocked_emoji", item.itemID), 1);
  }
  // Runs after the unlock flags are set, so that what is reloaded here and rebuilt below can
  // include the new items.
  if (ReadyText::instance) ReadyText::instance->ReloadUnlockedMessages();
  // A picker on the same screen (the lobby) offers the new items at once.
  if (ReadyTextMenuController* picker = ReadyTextMenuController::instance; picker && picker->built())
    picker->BuildButtons();
  prefs.SetInt(pack.ownedKey(), 1);
  // A failed save is only logged: the values stay set in the store, the coin sound plays and the
  // purchase is reported as done.
  if (!prefs.Flush()) WarningLog("shop: the purchase of " + pack.packName() + " waits to be saved");
  Sounds().Play(Sounds().coinEffect);
  return true;
}

void EmojiShopController::OnStart() { ShowCoins(); }  // the first frame drawn shows them already

void EmojiShopController::OnFrame() { ShowCoins(); }

// Compares before assigning, so a label is written only when the balance has changed. Labels that
// are not set are skipped, and a profile without a stored balance shows 0.
void EmojiShopController::ShowCoins() {
  const std::string coins = std::to_string(Prefs().GetInt(StringUtils::str_money, 0));
  for (Label* l : {amountMoney, amountMoneyEmojis, amountMoneyTexts})
    if (l && l->text != coins) l->text = coins;
}

// ---- Scene ----

namespace {

using namespace ui;

// Shared by the cards and the list's cells, so the two sizes stay equal.
constexpr Vec2 kCard{380, 380};

Label& Title(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
             Vec2 size, float fontSize, const char* colour = "#ffffff") {
  Label& l = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Display);
  l.color = Color::FromHex(colour);
  l.bestFit = true;
  return l;
}

Label& DarkText(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
                Vec2 size, float fontSize) {
  Label& l = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Bold);
  l.color = Color::FromHex("#23304f");
  l.outlineWidth = 0;
  l.shadowOffset = {};
  l.bestFit = true;
  return l;
}

// The coin count at the top left of a panel's header.
Label& CoinCount(GameObject& panel, const std::string& name) {
  // The group takes the suffixed name, which leaves the plain name to the label that is returned.
  // Its "0" stands until ShowCoins first runs.
  GameObject& money = MakeGroup(panel, name + "_group", kTopLeft, {40, -26}, {190, 56});
  money.AddComponent<Image>().sprite = "bar_back";
  MakeImage(money, "icon_coin", "icon_coin", kLeft, {-12, 0}, {62, 62}).raycastTarget = false;
  Label& coins = Title(money, name, "0", kLeft, {56, 0}, {124, 42}, 34, "#ffd43b");
  coins.alignment = TextAnchor::MiddleLeft;
  return coins;
}

// A dimmed layer over the whole screen with a big panel in the middle.
GameObject& Layer(GameObject& canvas, const std::string& name, const std::string& title, GameObject** panelOut) {
  // The dimming image is the root of the layer and the panel is its child, so showing or hiding
  // the returned object covers both. Callers fill the panel through panelOut while the layer is
  // already hidden.
  Image& dim = MakeBackground(canvas, name, "");
  dim.color = Color::FromHex("#000000a8");
  dim.raycastTarget = true;  // the screen below rests while the shop is open
  GameObject& panel = MakeGroup(dim.gameObject(), "pn_" + name, kCenter, {0, -4}, {900, 600});
  panel.AddComponent<Image>().sprite = "panel";
  Title(panel, "txt_title", title, kTop, {0, -18}, {420, 72}, 62);
  *panelOut = &panel;
  dim.gameObject().Hide();
  return dim.gameObject();
}

// The empty test is needed because all_of is true for an empty list. A pack with no items, or with
// texts and emoji mixed, therefore counts as a text pack.
bool IsEmojiPack(const ShopPackInfo& pack) {
  return !pack.items_texts.empty() &&
         std::ranges::all_of(pack.items_texts, [](const ShopPackItem& i) { return i.type == "emoji"; });
}

// Each itemID is used directly as an index into the catalogue's list for its type, so it must lie
// within that list.
void BuildPackCard(GameObject& content, const ShopPackInfo& info, const ReadyTextCatalogue& catalogue,
                   EmojiShopController& shop) {
  GameObject& card = MakeGroup(content, info.name, kCenter, {}, kCard);
  card.AddComponent<Image>().sprite = "panel_small";
  // The descriptor sits on the card itself, above the buy button, whose click handler keeps a
  // reference to it.
  ShopPackDescriptor& pack = card.AddComponent<ShopPackDescriptor>();
  pack.price = info.price;
  pack.items_texts = info.items_texts;

  Title(card, "txt_pack_title", info.title, kTop, {0, -12}, {kCard.x - 40, 50}, 44);
  const bool emojis = IsEmojiPack(info);
  const int count = int(info.items_texts.size());
  Label& countLabel = Title(card, "txt_pack_count",
                            std::to_string(count) + (emojis ? " EMOJI" : count == 1 ? " TEXT" : " TEXTS"), kTop,
                            {0, -98}, {220, 28}, 26, "#1c7ed6");
  countLabel.outlineWidth = 0;
  countLabel.shadowOffset = {};

  GameObject& items = MakeGroup(card, "obj_items", kTop, {0, -130}, {kCard.x - 60, 150});
  if (emojis) {
    // Up to three a row, centred.
    for (int i = 0; i < count; ++i) {
      // With 5 emoji, the last two form row 1 with inRow 2: i = 3 gets x = -42 and i = 4 gets x =
      // 42, both at y = -74. Two rows take 74 + 72 = 146 of the group's 150 units, so a third
      // would run out below.
      const int row = i / 3, inRow = std::min(3, count - row * 3), col = i % 3;
      const float x = (float(col) - float(inRow - 1) / 2) * 84, y = -float(row) * 74;
      const std::string& picture = catalogue.text_emojis[size_t(info.items_texts[size_t(i)].itemID)];
      MakeImage(items, "img_emoji" + std::to_string(i), picture, kTop, {x, y}, {72, 72}).raycastTarget = false;
    }
  } else {
    // Lines are 30 high until the 150 units run out: 3 texts keep 30, while 6 texts get 25 each.
    // The max keeps an empty pack from dividing by zero.
    const float row = std::min(30.0f, 150.0f / float(std::max(count, 1)));
    for (int i = 0; i < count; ++i) {
      const ShopPackItem& item = info.items_texts[size_t(i)];
      const std::string& text = item.type == "text" ? catalogue.text_messages[size_t(item.itemID)]
                                                     : catalogue.text_emojis[size_t(item.itemID)];
      DarkText(items, "txt_item" + std::to_string(i), "\xE2\x80\x9C" + text + "\xE2\x80\x9D", kTop,
               {0, -float(i) * row}, {kCard.x - 70, row - 2}, 24);
    }
  }

  Button& buy = MakeButton(card, "btn_buy_" + info.name, "button_green", "", kBottom, {0, 22}, {240, 72});
  // The descriptor gets the button's picture, coin and price label, so it can reach them without
  // searching the card.
  pack.buyImg = buy.gameObject().GetComponent<Image>();
  Image& coin = MakeImage(buy.gameObject(), "icon_coin", "icon_coin", kLeft, {20, 2}, {48, 48});
  coin.raycastTarget = false;
  pack.coinImg = &coin;
  Label& price = Title(buy.gameObject(), "txt_price", std::to_string(info.price), kCenter, {20, 3}, {160, 50}, 40);
  pack.priceText = &price;
  // The result of the purchase is ignored here: a refused one gives the click sound alone, a
  // completed one the coin sound as well.
  buy.onClick.Add([&shop, &pack] {
    Sounds().Play(Sounds().buttonClick);
    shop.OnBuyPack(pack);
  });
}

// Hands back two things: the hidden layer as the result, and through coins the label that
// ShowCoins keeps up to date.
GameObject& PacksPanel(GameObject& canvas, const std::string& name, const std::string& title, bool emojis,
                       EmojiShopController& shop, Label** coins) {
  GameObject* panel = nullptr;
  GameObject& layer = Layer(canvas, name, title, &panel);
  *coins = &CoinCount(*panel, name == "emojiPacksPanel" ? "amountMoneyEmojis" : "amountMoneyTexts");
  Button& back = MakeIconButton(*panel, emojis ? "btn_back_emoji_packs" : "btn_back_text_packs", "button_round_blue",
                                "icon_back", kTopRight, {18, 18}, 70);
  back.onClick.Add([&shop] {
    Sounds().Play(Sounds().buttonClick);
    shop.CloseSubPanel();
  });
  // The height is the card's 380 plus twice the list padding of 8, which makes 396.
  GameObject& listObj = MakeGroup(*panel, "list_packs", kBottom, {0, 38}, {830, kCard.y + 16});
  ScrollList& list = listObj.AddComponent<ScrollList>();
  list.axis = ScrollList::Axis::Horizontal;
  list.cellSize = kCard;
  list.spacing = {24, 0};
  list.padding = 8;
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  // The two calls pass opposite values of emojis to the same test, so every pack lands in exactly
  // one of the panels.
  for (const ShopPackInfo& info : catalogue.packs)
    if (IsEmojiPack(info) == emojis) BuildPackCard(list.content(), info, catalogue, shop);
  return layer;
}

// One of the two big choices of the shop panel: a card with a picture of what the packs hold in
// its window and the caption on its name plate.
Button& Choice(GameObject& panel, const std::string& name, const std::string& caption, float x) {
  // x is the offset from the panel's middle. At -190 and 190, two cards 316 wide leave a gap of 64
  // between them.
  Button& b = MakeButton(panel, name, "card", "", kBottom, {x, 34}, {316, 390});
  Title(b.gameObject(), "txt_caption", caption, kBottom, {0, 22}, {270, 56}, 46);
  return b;
}

}  // namespace

// The click handlers capture the controller by reference; it lives on the same canvas as the
// buttons that call it.
EmojiShopController& BuildEmojiShop(int sortingOrder) {
  GameObject& canvas = MakeCanvas("CanvasChatShop", sortingOrder);
  EmojiShopController& shop = canvas.AddComponent<EmojiShopController>();
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();

  GameObject* panel = nullptr;
  shop.shopPanel = &Layer(canvas, "shopPanel", "CHAT SHOP", &panel);
  shop.amountMoney = &CoinCount(*panel, "amountMoney");
  Button& close = MakeIconButton(*panel, "btn_close_chat_shop", "button_round_red", "icon_close", kTopRight, {18, 18},
                                 70);
  close.onClick.Add([&shop] {
    Sounds().Play(Sounds().buttonClick);
    shop.OnExitButtonPress();
  });

  Button& emojis = Choice(*panel, "btn_emoji_packs", "EMOJI PACKS", -190);
  for (int i = 0; i < 4 && i < int(catalogue.text_emojis.size()); ++i) {
    // Picks entries 3, 5, 7 and 9. The min holds the index inside a short catalogue: with 8 emoji
    // the last index is 7, so the picks are 3, 5, 7 and 7 again.
    const int at = std::min(int(catalogue.text_emojis.size()) - 1, 3 + i * 2);  // from the packs, not the free ones
    // Fills a grid of two by two: i = 3 lands in the right column at x = 62 and the lower row at y
    // = -158.
    MakeImage(emojis.gameObject(), "img_emoji" + std::to_string(i), catalogue.text_emojis[size_t(at)], kTop,
              {float(i % 2) * 124 - 62, -40 - float(i / 2) * 118}, {108, 108})
        .raycastTarget = false;
  }
  emojis.onClick.Add([&shop] {
    Sounds().Play(Sounds().buttonClick);
    shop.EmojiPacksButton();
  });

  Button& texts = Choice(*panel, "btn_text_packs", "TEXT PACKS", 190);
  // Shows texts 3 and 6, the first in a left bubble and the second in a right one. A catalogue of
  // 6 texts ends at index 5, so only the first bubble appears.
  for (int i = 0; i < 2 && 3 + i * 3 < int(catalogue.text_messages.size()); ++i) {
    const bool right = i == 1;
    Image& bubble = MakeImage(texts.gameObject(), "img_bubble" + std::to_string(i),
                              right ? "bubble_right" : "bubble_left", kTop, {right ? 14.0f : -14.0f, -42 - i * 120.0f},
                              {232, 104});
    bubble.preserveAspect = false;
    bubble.raycastTarget = false;
    DarkText(bubble.gameObject(), "Text", catalogue.text_messages[size_t(3 + i * 3)], kTop, {0, -12}, {196, 52}, 32)
        .font = TextFont::Display;
  }
  texts.onClick.Add([&shop] {
    Sounds().Play(Sounds().buttonClick);
    shop.TextsPacksButton();
  });

  // The address of the label pointer is passed, so each call fills in both the panel and its coin
  // label on the controller.
  shop.emojiPacksPanel = &PacksPanel(canvas, "emojiPacksPanel", "EMOJI PACKS", true, shop, &shop.amountMoneyEmojis);
  shop.textPacksPanel = &PacksPanel(canvas, "textPacksPanel", "TEXT PACKS", false, shop, &shop.amountMoneyTexts);
  // These strings repeat the button names given above, so renaming a button means changing it here
  // too.
  EscapeKey::Add(canvas, {"btn_back_emoji_packs", "btn_back_text_packs", "btn_close_chat_shop"});
  return shop;
}

// Icon and caption scale with the button's height. At 300 by 60 the icon is 54 square and the
// caption 222 wide, moved 24 to the right to clear the icon. The width must exceed 1.3 times the
// height, or no room is left for the caption.
Button& BuildEmojiShopEnterButton(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                  EmojiShopController& shop) {
  Button& b = MakeButton(parent, "btn_chat_shop", "button_purple", "", anchor, position, size);
  MakeImage(b.gameObject(), "icon", "icon_chat", kLeft, {8, 2}, {size.y * 0.9f, size.y * 0.9f}).raycastTarget = false;
  Label& caption = Title(b.gameObject(), "Text", "CHAT PACKS", kCenter, {size.y * 0.4f, 2},
                         {size.x - size.y * 1.3f, size.y * 0.7f}, size.y * 0.62f);
  caption.outlineWidth = 2;
  caption.outlineColor = {0, 0, 0, 0.6f};
  b.onClick.Add([&shop] {
    Sounds().Play(Sounds().buttonClick);
    shop.OnEnterButtonPress();
  });
  return b;
}
