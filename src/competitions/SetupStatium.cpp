#include "competitions/SetupStatium.h"

#include <algorithm>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "online/RoomController.h"
#include "profile/Coins.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using MODE = Menu::MODE;

static StaticReset resetSetupStatium([] {
  SetupStatium::instance = nullptr;
  SetupStatium::id_head = 0;
});

namespace {

// The pretend-online opponent is drawn from the heads up to this id.
constexpr int kLastFakeOnlineOpponent = 44;
constexpr int kSurvivalLives = 3;
constexpr int kSurvivalItems = 3;

// Puts the marker on the chosen entry and hides that entry's select control.
void MarkChoice(int chosen, const std::vector<GameObject*>& choices, const std::vector<Button*>& selects,
                GameObject* marker) {
  // With entry 2 chosen, the other select controls show and number 2 is hidden. This runs before
  // the range check, so an index outside the list leaves every control visible and the marker
  // where it was.
  for (size_t i = 0; i < selects.size(); ++i) selects[i]->gameObject().SetActive(int(i) != chosen);
  if (chosen < 0 || chosen >= int(choices.size())) return;  // a hand-edited profile marks nothing
  const RectTransform& choice = RectTransform::Of(*choices[size_t(chosen)]);
  RectTransform& rt = RectTransform::Of(*marker);
  // The anchors go along with the position because anchoredPosition is measured from them. Size is
  // not copied.
  rt.anchorMin = choice.anchorMin;
  rt.anchorMax = choice.anchorMax;
  rt.anchoredPosition = choice.anchoredPosition;
}

}  // namespace

void SetupStatium::OnCreate() {
  if (instance && instance != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
  // Online, the room's leaves are this screen's from the frame it is shown in (the lobby has
  // stopped listening by then).
  if (Menu::mode == MODE::ONLINE_MODE) RoomController::roomLeaveEvents = this;
}

void SetupStatium::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (RoomController::roomLeaveEvents == this) RoomController::roomLeaveEvents = nullptr;
}

// ---- Mode set-up ----

void SetupStatium::OnStart() {
  switch (Menu::mode) {
    case MODE::WORLDCUP:
    case MODE::FRIENDMATCH:
      // The mode's own screen has fixed the head already.
      obj_select_player->Hide();
      obj_select_ball->Show();
      break;
    case MODE::DAILY_CHALLENGE:
      obj_btn_back->Hide();
      break;
    case MODE::FAKE_ONLINE_MODE:
      Loadding::teamAI = RandomInt(1, kLastFakeOnlineOpponent);
      obj_btn_back->Hide();
      break;
    default:
      break;
  }
  StartWaiting();
  ShowChoicesAndCoins();  // the first frame drawn shows them already
}

void SetupStatium::OnPlayerLeaveRoom(int roomCost) {
  if (leaving_ || loadingStarted_) return;
  Coins::Add(roomCost);  // the stake the lobby took as the room filled
  LeaveForMenu();
}

void SetupStatium::OnPlayerTournmentLeave() {
  if (loadingStarted_) return;  // the versus screen hears it
  RoomController::GiveTournmentFeeBack();
  if (leaving_) return;  // the notice is up: the opponent's "player_left" came first
  LeaveForMenu();
}

void SetupStatium::LeaveForMenu() {
  leaving_ = true;
  if (playerLeaveStatus) playerLeaveStatus->Show();
  StartSequence(RoomController::LeaveForMenuAfter());
}

// Cycles the dots for as long as the label is active. That is checked once per round of 3 x 0.35 =
// 1.05 seconds, so a label hidden in mid-round still gets the rest of its texts.
Sequence SetupStatium::SetupWaiting(Label& label) {
  while (label.gameObject().activeSelf()) {
    for (const char* text : {"Select below.", "Select below..", "Select below..."}) {
      co_await Wait(0.35f);
      label.text = text;
    }
  }
}

void SetupStatium::StartWaiting() {
  // A round may still be running when the prompt comes back quickly; without the stop, two
  // sequences would write to the same label.
  StopSequence(waitingSequence_);
  waitingSequence_ = StartSequence(SetupWaiting(*txt_waiting));
}

void SetupStatium::OnFrame() {
  // Online: once the room has started the match, the versus screen loads it.
  if (Menu::mode == MODE::ONLINE_MODE && !loadingStarted_ && !leaving_ &&
      RoomController::EnsureInScene().GetRoomState() == int(RoomController::RoomState::PLAYING)) {
    loadingStarted_ = true;
    Scenes().Load("Loading");
    return;
  }
  ShowChoicesAndCoins();
}

void SetupStatium::ShowChoicesAndCoins() {
  MarkChoice(Prefs().GetInt(StringUtils::id_ball, 0), listBalls, listBtnSelectBall, usedBall);
  MarkChoice(Prefs().GetInt(StringUtils::id_stadium, 0), listStadiums, listBtnSelectStadium, usedStadium);
  const std::string coins = std::to_string(Prefs().GetInt(StringUtils::str_money, 0));
  txt_money->text = coins;
  txt_money_shop->text = coins;
}

// ---- Head ----

bool SetupStatium::ShowsCancel() const {
  const Image* picture = btn_select->gameObject().GetComponent<Image>();
  return picture->sprite == spr_cancel.art;
}

// A toggle driven by the button's own picture. The first tap stores the head and offers NEXT; the
// second returns to the prompt but leaves the stored id_player as it is.
void SetupStatium::ButtonSelectPlayer() {
  Sounds().Play(Sounds().buttonClick);
  if (!ShowsCancel()) {
    Prefs().SetInt(StringUtils::id_player, id_head);
    ui::ShowButtonPicture(*btn_select, spr_cancel.art, "CANCEL");
    ui::SetAttention(btn_select->gameObject(), false);
    obj_start->Show();
  } else {
    obj_start->Hide();
    obj_player->Hide();
    txt_name_player->text = "Select Player";
    // The label has to be active before StartWaiting, as SetupWaiting ends at once on an inactive
    // one.
    txt_waiting->gameObject().Show();
    StartWaiting();
    ui::ShowButtonPicture(*btn_select, spr_select.art, "SELECT");
    btn_select->gameObject().Hide();
  }
}

void SetupStatium::ButtonNextSelectPlayer() {
  Sounds().Play(Sounds().buttonClick);
  obj_select_player->Hide();
  switch (Menu::mode) {
    case MODE::SIRVIVAL:
      obj_select_ball->Show();
      SetUpSurvivalRun();
      break;
    case MODE::ONLINE_MODE: {
      // The head goes to the room; the host goes on to the ball and stadium, the others wait.
      RoomController& rooms = RoomController::EnsureInScene();
      rooms.SetPlayerHead(id_head);
      // Without a current player this side is treated as a guest and waits.
      if (RoomController::currentPlayer && RoomController::currentPlayer->isHost) obj_select_ball->Show();
      else obj_roomInfo->Show();
      break;
    }
    default:
      obj_select_ball->Show();
      if (Menu::mode == MODE::DAILY_CHALLENGE) obj_btn_back->Show();
      break;
  }
}

// A new run starts from full lives and items, even when the last one was left unfinished, and
// never meets the player's own head.
void SetupStatium::SetUpSurvivalRun() {
  Prefs().SetInt(StringUtils::life_player_survival, kSurvivalLives);
  // Relies on ButtonSelectPlayer having stored the head, which it does before NEXT appears. It
  // removes every matching id and does nothing if the head is not in the list.
  std::erase(SelectTeam::lst_id_ai, Prefs().GetInt(StringUtils::id_player, 1));
  Prefs().SetInt(StringUtils::match_survival, 0);
  StringUtils::item_x2_survival = kSurvivalItems;
  StringUtils::item_ice_survival = kSurvivalItems;
}

// ---- Ball and stadium ----

void SetupStatium::SelectBall(int index) {
  Sounds().Play(Sounds().buttonClick);
  Prefs().SetInt(StringUtils::id_ball, index);
}

void SetupStatium::ButtonSelectStadium(int index) {
  // The index also picks the sound, so the audio list must follow the order of the stadiums and be
  // as long.
  Sounds().PlayClip(Sounds().stadiumClick, SelectTeam::Instance->allStadiumAudios[size_t(index)]);
  Prefs().SetInt(StringUtils::id_stadium, index);
}

void SetupStatium::ButtonStart() {
  Sounds().Play(Sounds().buttonClick);
  if (Menu::mode != MODE::ONLINE_MODE) {
    Scenes().Load("Loading");
    return;
  }
  if (leaving_) return;  // the room is being left: nothing to start
  RoomController& rooms = RoomController::EnsureInScene();
  if (RoomController::currentPlayer && RoomController::currentPlayer->isHost) {
    rooms.SetStadium(Prefs().GetInt(StringUtils::id_stadium, 0));
    rooms.SetBall(Prefs().GetInt(StringUtils::id_ball, 0));
    rooms.StartGame();
  }
  obj_select_ball->Hide();
  obj_start->Hide();
  obj_roomInfo->Show();
}

// ---- Navigation and coins ----

bool SetupStatium::CloseShopIfOpen() {
  // Returning true tells back and home that the press was used up by closing the panel.
  if (!panelShop->activeSelf()) return false;
  panelShop->Hide();
  return true;
}

// Leaves the confirmed head and its NEXT button untouched, so the player can go straight on again.
void SetupStatium::BackToHeadSelection() {
  obj_select_player->Show();
  obj_select_ball->Hide();
}

void SetupStatium::ButtonBack() {
  Sounds().Play(Sounds().buttonClick);
  // Online, back leaves the room and the screen in either step, ahead of the coin panel check.
  if (Menu::mode == MODE::ONLINE_MODE) {
    RoomController::EnsureInScene().Disconnect();
    Scenes().Load("Menu");
    return;
  }
  if (CloseShopIfOpen()) return;
  // Decides between leaving the scene and going one step back. World Cup and friend match have no
  // head step here, so they leave at once.
  const bool choosingHead = obj_select_player->activeSelf();
  switch (Menu::mode) {
    case MODE::WORLDCUP:
      Scenes().Load("WorldCup");
      break;
    case MODE::FRIENDMATCH:
      Scenes().Load("FriendMatch");
      break;
    case MODE::TRAINING:
    case MODE::SIRVIVAL:
      if (choosingHead)
        Scenes().Load("Menu");
      else
        BackToHeadSelection();
      break;
    case MODE::LEAGUE:
    case MODE::CHAMPION_CUP:
      if (choosingHead)
        Scenes().Load(Menu::mode == MODE::LEAGUE ? "League" : "ChampionCup");
      else
        BackToHeadSelection();
      break;
    case MODE::DAILY_CHALLENGE:
    case MODE::FAKE_ONLINE_MODE:
      // These modes offer no way out of the head step through back, even if the button is
      // triggered while hidden.
      if (choosingHead) break;
      BackToHeadSelection();
      if (Menu::mode == MODE::DAILY_CHALLENGE) obj_btn_back->Hide();
      break;
    case MODE::ONLINE_MODE:
      break;
  }
}

void SetupStatium::ButtonHome() {
  Sounds().Play(Sounds().buttonClick);
  if (!CloseShopIfOpen()) Scenes().Load("Menu");
}

void SetupStatium::ButtonAddMoney() {
  Sounds().Play(Sounds().buttonClick);
  panelShop->Show();
}

void SetupStatium::ButtonExitShop() {
  Sounds().Play(Sounds().buttonClick);
  panelShop->Hide();
}
