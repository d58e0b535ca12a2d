#include "competitions/FriendMatchController.h"

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

namespace {

bool Visible(const Component* c) { return c && c->gameObject().activeSelf(); }

bool ShowsCancel(const Button& button, const Sprite& cancel) {
  return button.gameObject().GetComponent<Image>()->sprite == cancel.art;
}

// Where the second side's head is kept: the computer's, or player 2's in a match for two.
const std::string& SecondHeadKey() {
  return FriendMatchController::twoPlayers ? StringUtils::id_player2 : StringUtils::value_team_ai_friendmatch;
}

}  // namespace

bool FriendMatchController::TwoPlayerMatch() {
  return twoPlayers && Menu::mode == Menu::MODE::FRIENDMATCH && !Menu::isTraining;
}

const char* FriendMatchController::PlayerSideTitle() { return twoPlayers ? "Select Player 1" : "Select Player"; }

const char* FriendMatchController::SecondSideTitle() { return twoPlayers ? "Select Player 2" : "Select Computer"; }

void FriendMatchController::OnCreate() { instance = this; }

// A newer screen may already have taken over the pointer, which must then survive the end of the
// old one.
void FriendMatchController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Opening the screen ----

void FriendMatchController::OnStart() {
  Menu::isTraining = false;
  if (Menu::mode != Menu::MODE::FRIENDMATCH) {
    ShowReady();  // the first frame drawn shows it already
    return;
  }
  btn_select_player->gameObject().Hide();
  btn_select_com->gameObject().Hide();
  btn_start->gameObject().Hide();
  mode_friendmatch = "NORMAL";
  txt_mode->text = mode_friendmatch;
  // Like the difficulty, the choice of players starts over on every visit: one person.
  twoPlayers = false;
  ShowPlayersChoice();
  txt_name_player->text = PlayerSideTitle();
  txt_name_ai->text = SecondSideTitle();
  id_head = Prefs().GetInt(StringUtils::id_player, 1);
  StartWaiting(*txt_waiting_player);
  txt_waiting_ai->gameObject().Hide();
  ShowReady();
}

void FriendMatchController::OnFrame() { ShowReady(); }

void FriendMatchController::ShowReady() {
  txt_ready->text = Visible(btn_start) ? "Ready to match" : "Select Difficulty";
}

// Visibility is tested only before each round of three texts, so a label hidden midway can still
// be written to for about a second (3 x 0.35 s). If it were shown again in that time, this loop
// would carry on beside a new one unless stopped first.
Sequence FriendMatchController::SetupWaiting(Label& label) {
  while (label.gameObject().activeSelf()) {
    for (const char* text : {"Select below.", "Select below..", "Select below..."}) {
      co_await Wait(0.35f);
      label.text = text;
    }
  }
}

// One waiting text runs at a time: the player's side waits first, then the computer's.
void FriendMatchController::StartWaiting(Label& label) {
  StopSequence(waitingSequence_);
  waitingSequence_ = StartSequence(SetupWaiting(label));
}

// ---- The two heads ----

void FriendMatchController::ButtonSelectPlayer() {
  Sounds().Play(Sounds().buttonClick);
  if (!ShowsCancel(*btn_select_player, spr_cancel)) {
    ui::ShowButtonPicture(*btn_select_player, spr_cancel.art, "CANCEL");
    ui::SetAttention(btn_select_player->gameObject(), false);
    Prefs().SetInt(StringUtils::id_player, id_head);
    id_head = Prefs().GetInt(SecondHeadKey(), 1);
    txt_waiting_ai->gameObject().Show();
    txt_name_ai->gameObject().Show();
    txt_name_ai->text = SecondSideTitle();
    StartWaiting(*txt_waiting_ai);
    return;
  }
  txt_waiting_ai->gameObject().Hide();
  txt_name_ai->gameObject().Hide();
  obj_com->Hide();
  obj_player->Hide();
  btn_select_player->gameObject().Hide();
  btn_select_com->gameObject().Hide();
  btn_start->gameObject().Hide();
  txt_name_player->text = PlayerSideTitle();
  txt_waiting_player->gameObject().Show();
  StartWaiting(*txt_waiting_player);
  ui::ShowButtonPicture(*btn_select_player, spr_select.art, "SELECT");
  ui::ShowButtonPicture(*btn_select_com, spr_select.art, "SELECT");
  id_head = Prefs().GetInt(StringUtils::id_player, 1);
}

void FriendMatchController::ButtonSelectCom() {
  Sounds().Play(Sounds().buttonClick);
  if (!ShowsCancel(*btn_select_com, spr_cancel)) {
    ui::ShowButtonPicture(*btn_select_com, spr_cancel.art, "CANCEL");
    ui::SetAttention(btn_select_com->gameObject(), false);
    btn_start->gameObject().Show();
    Prefs().SetInt(SecondHeadKey(), id_head);
    return;
  }
  ReopenSecondSide();
}

// The second side waits for its head again, as before it was confirmed.
void FriendMatchController::ReopenSecondSide() {
  txt_name_ai->text = SecondSideTitle();
  btn_select_com->gameObject().Hide();
  txt_waiting_ai->gameObject().Show();
  txt_name_ai->gameObject().Show();
  obj_com->Hide();
  StartWaiting(*txt_waiting_ai);
  ui::ShowButtonPicture(*btn_select_com, spr_select.art, "SELECT");
  btn_start->gameObject().Hide();
}

// ---- Difficulty and start ----

void FriendMatchController::ButtonModeFriendMatch() {
  Sounds().Play(Sounds().buttonClick);
  obj_mode->SetActive(!obj_mode->activeSelf());
}

void FriendMatchController::EventMode(const std::string& str_mode) {
  Sounds().Play(Sounds().buttonClick);
  mode_friendmatch = str_mode;
  txt_mode->text = str_mode;
  obj_mode->Hide();
}

// ---- One person or two ----

void FriendMatchController::ButtonPlayers(bool two) {
  Sounds().Play(Sounds().buttonClick);
  if (two == twoPlayers) return;
  const std::string oldPlayer = PlayerSideTitle(), oldSecond = SecondSideTitle();
  twoPlayers = two;
  ShowPlayersChoice();
  // A second side confirmed for the other choice is chosen again: its head is kept elsewhere.
  if (ShowsCancel(*btn_select_com, spr_cancel)) ReopenSecondSide();
  if (txt_name_player->text == oldPlayer) txt_name_player->text = PlayerSideTitle();
  if (txt_name_ai->text == oldSecond) txt_name_ai->text = SecondSideTitle();
  // Waiting for the second side's head: offer the one stored for this choice.
  if (ShowsCancel(*btn_select_player, spr_cancel) && !Visible(btn_select_com)) id_head = Prefs().GetInt(SecondHeadKey(), 1);
}

// The chosen one of the two buttons is green.
void FriendMatchController::ShowPlayersChoice() {
  if (btn_one_player) ui::ShowButtonPicture(*btn_one_player, twoPlayers ? "button_blue" : "button_green", "1 PLAYER");
  if (btn_two_players) ui::ShowButtonPicture(*btn_two_players, twoPlayers ? "button_green" : "button_blue", "2 PLAYERS");
}

void FriendMatchController::ButtonStart() {
  Sounds().Play(Sounds().buttonClick);
  // In any other mode the press only plays the click.
  if (Menu::mode == Menu::MODE::FRIENDMATCH) Scenes().Load("SetupStadium");
}

void FriendMatchController::ButtonHome() {
  Sounds().Play(Sounds().buttonClick);
  Scenes().Load("Menu");
}
