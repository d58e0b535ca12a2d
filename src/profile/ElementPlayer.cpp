/*
 * Carries a tap on a roster head to the screen that is open. ButtonSelectPlayer plays the head's
 * voice, then picks one of four handlers by the name of the active scene; in a scene with another
 * name the tap is only heard. Each handler reaches its screen through a static instance, does
 * nothing to it when that is null, and fills the head display through ShowHead. A locked head is
 * refused with a pulse of its lock, except in the menu, which accepts it and passes it to the
 * upgrade panel.
 */
#include "profile/ElementPlayer.h"

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "competitions/FriendMatchController.h"
#include "competitions/SetupStatium.h"
#include "competitions/WCController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "profile/StringUtils.h"
#include "profile/UpgradePlayer.h"

namespace {

bool Visible(const Component* c) { return c && c->gameObject().activeSelf(); }

// A select control's state is the picture it shows.
bool Shows(const Button* button, const Sprite& picture) {
  // A null button, or one without an Image, counts as not showing the picture.
  const Image* img = button ? button->gameObject().GetComponent<Image>() : nullptr;
  return img && img->sprite == picture.art;
}

// Fills a head display with the head's name, pictures and star grade; a screen may leave any of
// them out.
void ShowHead(int id, Label* name, Image* head, Image* body, Image* star) {
  const SelectTeam& cat = *SelectTeam::Instance;
  // Ids start at 1 and the tables at 0, so head 1 reads entry 0 and head 46 entry 45. An id of 0
  // would wrap to a huge index.
  const Sprite& picture = cat.AI_Head[size_t(id - 1)];
  if (name) name->text = GameContent::DisplayName(picture.name);
  if (head) head->sprite = picture.art;
  if (body) body->sprite = cat.sp_Body[size_t(id - 1)].art;
  if (star) star->sprite = cat.star[size_t(GameContent::StarGrade(picture.name))].art;
}

// The first tap on a side that still waits for a head swaps the waiting text for the select
// control and the head display.
void RevealSide(Button* select, Label* waiting, GameObject* display) {
  // Once swapped, the select control is visible and later taps stop here, so the swap happens
  // once. Visible also rejects a null label, which the lines below rely on.
  if (!select || Visible(select) || !Visible(waiting)) return;
  select->gameObject().Show();
  ui::SetAttention(select->gameObject(), true);
  waiting->gameObject().Hide();
  if (display) display->Show();
}

}  // namespace

// Called when a button is created for an owned head and again by ResetOpenPlayers, so it must stay
// harmless when repeated.
void ElementPlayer::ShowUnlocked() {
  lock_player->Hide();
  img_head->color = Color::White();
  img_legend->color = Color::White();
}

void ElementPlayer::ButtonSelectPlayer() {
  Sounds().PlayClip(Sounds().playerClick, audioPlayer);
  const std::string& scene = Scenes().activeScene();
  if (scene == "WorldCup")
    SelectInWorldCup();
  else if (scene == "Menu")
    SelectInMenu();
  else if (scene == "SetupStadium")
    SelectInSetupStadium();
  else if (scene == "FriendMatch")
    SelectInFriendMatch();
}

void ElementPlayer::ShowLockedFeedback() {
  GameObject& lock = *lock_player;
  // A tap during an earlier pulse would start from a half-grown lock, so the running tweens are
  // dropped and the scale is put back to 1 first.
  CancelTweens(lock);
  lock.transform.localScale = {1, 1, 1};
  // The second ping-pong pass undoes the first, so the lock ends at the size it started with.
  ScaleTo(lock, {1.35f, 1.35f, 1}, 0.12f, {.passes = 2, .loop = TweenLoop::PingPong});
  const float cell = RectTransform::Of(gameObject()).rect().w;
  Label& note = ui::MakeLabel(gameObject(), "txt_locked", "LOCKED", ui::kCenter, {0, -cell * 0.3f}, {cell, 30}, 24,
                              TextFont::Display);
  note.color = Color::FromHex("#ff8787");
  note.outlineWidth = 2;
  MoveTo(note.gameObject(), {0, cell * 0.3f, 0}, 0.9f, {.local = true});
  // The fade waits 0.3 s and takes 0.9 s, so it outlasts the 0.9 s move and the note is destroyed
  // after 1.2 s. Each tap makes its own note.
  FadeTo(note.gameObject(), 0, 0.9f, {.delay = 0.3f, .onComplete = [n = ObjectRef(&note.gameObject())] { Destroy(n); }});
}

void ElementPlayer::SelectInWorldCup() {
  WCController* wc = WCController::instance;
  if (wc && locked()) ShowLockedFeedback();
  if (!wc || locked()) return;
  // A visible button with the cancel picture blocks the tap before anything is written, so the
  // display and the stored id both stay as they were.
  if (Visible(wc->btn_select) && Shows(wc->btn_select, wc->spr_cancel)) return;
  ShowHead(id, wc->txt_name_player, wc->img_player, wc->img_body, wc->img_star);
  if (wc->txt_select_below) wc->txt_select_below->gameObject().Hide();
  if (wc->img_player && wc->img_player->transform().parent()) wc->img_player->transform().parent()->Show();
  if (wc->btn_select) {
    // Gets the select picture before it is shown, so the check above lets the next tap through.
    wc->btn_select->gameObject().GetComponent<Image>()->sprite = wc->spr_select.art;
    wc->btn_select->gameObject().Show();
  }
  Prefs().SetInt(StringUtils::value_team_player_wc, id);
}

// In the menu a locked head is shown too, so the player can see what buying it gives.
void ElementPlayer::SelectInMenu() {
  if (Menu* menu = Menu::instance) ShowHead(id, menu->name_player, menu->img_player, menu->img_body, menu->img_star);
  // Stored for a locked head as well, so a reader that needs an owned head has to ask
  // InsSelectPlayer::IsOwned.
  Prefs().SetInt(StringUtils::id_player, id);
  if (UpgradePlayer* upgrade = UpgradePlayer::instance) {
    upgrade->obj_buy_player = this;
    upgrade->ShowHeadValues(id);
    upgrade->ShowActionFor(id, !locked());
  }
}

void ElementPlayer::SelectInSetupStadium() {
  SetupStatium* setup = SetupStatium::instance;
  if (setup && locked()) ShowLockedFeedback();
  if (!setup || locked()) return;
  if (Visible(setup->btn_select) && Shows(setup->btn_select, setup->spr_cancel)) return;
  RevealSide(setup->btn_select, setup->txt_waiting, setup->obj_player);
  ShowHead(id, setup->txt_name_player, setup->img_head, setup->img_body, setup->img_star);
  // Only these modes take the head into id_head; in any other the display changes and id_head
  // keeps its earlier value.
  switch (Menu::mode) {
    case Menu::MODE::SIRVIVAL:
    case Menu::MODE::LEAGUE:
    case Menu::MODE::DAILY_CHALLENGE:
    case Menu::MODE::ONLINE_MODE:
    case Menu::MODE::FAKE_ONLINE_MODE:
    case Menu::MODE::CHAMPION_CUP:
      SetupStatium::id_head = id;
      break;
    default:
      break;
  }
}

void ElementPlayer::SelectInFriendMatch() {
  FriendMatchController* fm = FriendMatchController::instance;
  if (fm && locked()) ShowLockedFeedback();
  if (!fm || locked()) return;
  FriendMatchController::id_head = id;
  // Both sides are revealed by the same tap, and before the tests below, which count only visible
  // controls; otherwise the first tap would fill neither display.
  RevealSide(fm->btn_select_player, fm->txt_waiting_player, fm->obj_player);
  RevealSide(fm->btn_select_com, fm->txt_waiting_ai, fm->obj_com);
  // The player's side comes first. When its control no longer shows the select picture, the head
  // goes to the computer's side, provided that one still does; with neither, no display changes.
  if (Visible(fm->btn_select_player) && Shows(fm->btn_select_player, fm->spr_select))
    ShowHead(id, fm->txt_name_player, fm->img_head_player, fm->img_body_player, fm->img_star_player);
  else if (Visible(fm->btn_select_com) && Shows(fm->btn_select_com, fm->spr_select))
    ShowHead(id, fm->txt_name_ai, fm->img_head_ai, fm->img_body_ai, fm->img_star_ai);
}
