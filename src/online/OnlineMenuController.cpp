/*
 * Runs the online lobby: the button handlers pass the player's choices to the RoomController, and
 * OnFrame reads the controller back and sets panels, labels and bracket from it. Coins move at set
 * points: a match stake when the room begins setting up or the computer opponent takes over, a
 * tournament fee at its button, a prize at the reward button. Joins, leaves and a lost connection
 * arrive as calls from outside and start or stop timed sequences. These paths share leaving_, set
 * once a way out is taken, which keeps OnFrame from charging or changing scene again.
 */
#include "online/OnlineMenuController.h"

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "competitions/FullTime.h"
#include "platform/SceneManager.h"
#include "profile/Coins.h"

namespace {

using MODE = Menu::MODE;

// Both statics outlive the component: isReturningToTournment has to survive the scene changes
// between tournament matches, so it needs a reset of its own.
StaticReset resetLobby([] {
  OnlineMenuController::instance = nullptr;
  OnlineMenuController::isReturningToTournment = false;
});

void SetShown(GameObject* obj, bool shown) {
  if (!obj) return;
  if (shown) obj->Show();
  else obj->Hide();
}
// Shows or hides the whole object the component sits on, with everything else on it. A null
// component is skipped.
void SetShown(Component* c, bool shown) {
  if (c) SetShown(&c->gameObject(), shown);
}
bool Shown(const GameObject* obj) { return obj && obj->activeSelf(); }

}  // namespace

// The prize depends on the fee alone: 500 pays 2000. A fee added to the lobby's content without a
// case here gives 0, and the reward button then does nothing.
int OnlineMenuController::TournmentPrize(int fee) {
  switch (fee) {
    case 500: return 2000;
    case 1000: return 2500;
    default: return 0;
  }
}

std::string OnlineMenuController::TournmentRewardLabel(int fee) {
  switch (fee) {
    case 500: return "Claim Reward 1500 coins";
    case 1000: return "Claim Reward 2000 coins";
    default: return {};
  }
}

void OnlineMenuController::OnCreate() {
  if (!instance) instance = this;
}

// Clears the pointer only if it is this lobby's own, so destroying a second lobby does not unhook
// the first.
void OnlineMenuController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void OnlineMenuController::OnStart() {
  // playerLeaveStatus is missing from this list on purpose: BuildScene hides it, and a leave heard
  // before the start must stay visible.
  panelRooms->Hide();
  panelRoomSettings->Hide();
  panelRoomStatus->Hide();
  tournmentPanel->Hide();
  notEnoughCoins->Hide();
  rewardButton->gameObject().Hide();
  for (Label* status : playerStatus) status->gameObject().Hide();
  OfflineWaitCountDownText->gameObject().Hide();
  ShowCoins();  // the first frame drawn shows them already
  // The name typed last time is offered again.
  if (playerNameInput->text().empty() && RoomController::currentPlayer)
    playerNameInput->SetText(RoomController::currentPlayer->playerName);
}

RoomController& OnlineMenuController::Rooms() { return RoomController::EnsureInScene(); }

bool OnlineMenuController::NameGiven() const { return !playerNameInput->text().empty(); }

// ---- Every frame ----

void OnlineMenuController::OnFrame() {
  // Without this stop, a room still in SETTING_UP on the next frame would be charged its stake a
  // second time.
  if (leaving_) return;
  RoomController& rooms = Rooms();

  // 1. The countdown of the switch to the computer opponent.
  OfflineWaitCountDownText->text = "The game will start in: " + std::to_string(OfflineWaitCountDown) + " seconds";

  // 2. The reward button's label.
  const int fee = rooms.GetTournmentFee();
  // (also while the button is hidden, so it shows the right label from its first frame)
  if (Label* label = rewardButton->gameObject().GetComponentInChildren<Label>(true)) {
    // Other fees, such as that of no tournament at all, leave the label as it was.
    if (fee == 500 || fee == 1000) label->text = TournmentRewardLabel(fee);
  }

  // 3. Back from a tournament match: the bracket, and the prize for the final's winner.
  if (isReturningToTournment) {
    // Repeated on each frame until the final has a winner; then the flag drops and the bracket
    // simply stays open.
    panelModeButtons->Hide();
    panelRoomSettings->Hide();
    panelRoomStatus->Hide();
    playerNameInput->gameObject().Hide();
    tournmentPanel->Show();
    const std::string winner = rooms.GetFinalTournmentWinner();
    if (!winner.empty()) {
      isReturningToTournment = false;
      if (RoomController::currentPlayer && winner == RoomController::currentPlayer->playerName) {
        // FillBracket runs later in this same frame and sets the ready and back buttons again by
        // the tournament's stage, so it has the last word on those two.
        rewardButton->gameObject().Show();
        readyButton->gameObject().Hide();
        backButton->gameObject().Hide();
      }
    }
  }

  // 4. The room status while a match room is joined; the set-up screen once the host starts.
  if (rooms.HasJoinedRoom()) {
    panelRoomStatus->Show();
    // Hidden before step 5, so no bracket is filled while a match room is joined.
    tournmentPanel->Hide();
    if (RoomController::currentPlayer) {
      roomIDText->text = "Room ID " + rooms.GetRoomID();
      const bool canStart = RoomController::currentPlayer->isHost && rooms.IsReadyToStart();
      SetShown(startButton, canStart);
      SetShown(waitText, !canStart);
    }
    if (rooms.GetRoomState() == int(RoomController::RoomState::SETTING_UP)) {
      // The stake is taken here and not at the start button, because guests never press that
      // button but their lobby sees the same room state. Charge, flag and scene load belong
      // together in one frame.
      Coins::Add(-rooms.GetRoomCost());
      leaving_ = true;
      Scenes().Load("SetupStadium");
      return;
    }
  } else {
    panelRoomStatus->Hide();
  }

  // 5. The bracket and its buttons.
  if (Shown(tournmentPanel)) FillBracket();

  // Once the room is joined the fee belongs to the tournament, so leaving through the back button
  // no longer returns it.
  if (feeAwaitingRoom_ && RoomController::TournmentRoom) feeAwaitingRoom_ = 0;

  // 6. The name goes with every room request.
  rooms.playerName = playerNameInput->text();

  ShowCoins();
}

void OnlineMenuController::ShowCoins() { txt_money->text = std::to_string(Coins::Balance()); }

// Names 0 to 3 are the semi-finalists, 4 and 5 the winners of matches 1 and 2, and 6 the champion.
void OnlineMenuController::FillBracket() {
  RoomController& rooms = Rooms();
  const std::array<std::string, 7> names = rooms.GetTournmentNames();
  for (size_t i = 0; i < 4; ++i) stage1PlayerText[i]->text = names[i];
  stage2PlayerText[0]->text = rooms.HasFinishedMatch1() ? names[4] : "Wating for match results...";
  stage2PlayerText[1]->text = rooms.HasFinishedMatch2() ? names[5] : "Wating for match results...";
  winnerText->text = names[6].empty() ? "waiting for match results" : names[6];

  switch (rooms.GetTournmentStage()) {
    case int(RoomController::TournmentStage::STAGE1):
      readyButton->gameObject().Show();
      backButton->gameObject().Show();
      break;
    case int(RoomController::TournmentStage::STAGE2): {
      // A semi-final winner not yet marked ready is shown by the bare name.
      const std::string own = RoomController::currentPlayer ? RoomController::currentPlayer->playerName : "";
      // The test for an empty own name matters: a finalist not yet known may be an empty string
      // too, and the two would compare equal and offer the ready button.
      const bool mayReady = !rooms.HasFinishedMatch3() && !own.empty() && (own == names[4] || own == names[5]);
      SetShown(readyButton, mayReady);
      SetShown(backButton, !mayReady);
      break;
    }
    default: break;  // no tournament room: the buttons stay as they are
  }
}

// ---- Buttons ----

void OnlineMenuController::On1v1ButtonClick() {
  if (!NameGiven()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().selectedMode = RoomController::OnlineModes::OneVSOne;
  panelModeButtons->Hide();
  playerNameInput->gameObject().Hide();
  panelRooms->Show();
}

void OnlineMenuController::On2v2ButtonClick() {
  if (!NameGiven()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().selectedMode = RoomController::OnlineModes::TwoVSTwo;
  panelModeButtons->Hide();
  playerNameInput->gameObject().Hide();
  panelRooms->Show();
}

// Checks the balance but takes nothing; the stake is charged when the room starts setting up. A
// balance equal to the stake is enough.
void OnlineMenuController::RoomCoinButton(int amount) {
  Sounds().Play(Sounds().buttonClick);
  if (Coins::Balance() < amount) {
    // The earlier notice must be stopped first. With presses at 0 and 2 seconds, the first
    // sequence would otherwise hide the notice at 3 seconds instead of 5.
    StopSequence(noticeSequence_);
    noticeSequence_ = StartSequence(WaitNotEnoughCoins());
    return;
  }
  selectedCoinAmount = amount;
  panelRoomSettings->Show();
  panelRooms->Hide();
}

// Shows the waiting room at once. From the next frame OnFrame decides, and hides it while no match
// room is joined.
void OnlineMenuController::ShowRoomStatus() {
  panelRoomSettings->Hide();
  playerNameInput->gameObject().Hide();
  panelRoomStatus->Show();
}

void OnlineMenuController::OnRandomPlayerClick() {
  if (!NameGiven()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().playerName = playerNameInput->text();
  Rooms().SetupRoom(RoomController::RoomTypes::Public);
  ShowRoomStatus();
}

void OnlineMenuController::OnPrivateRoomClick() {
  if (!NameGiven()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().playerName = playerNameInput->text();
  Rooms().SetupRoom(RoomController::RoomTypes::Private);
  ShowRoomStatus();
}

void OnlineMenuController::OnJoinPrivateRoomClick() {
  if (!NameGiven() || privateRoomInput->text().empty()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().playerName = playerNameInput->text();
  Rooms().JoinPrivateRoom(privateRoomInput->text());
  ShowRoomStatus();
}

void OnlineMenuController::StartGameButton() {
  // Asked again because the room may have changed since the frame that showed the button.
  if (!Rooms().IsReadyToStart()) return;
  Sounds().Play(Sounds().buttonClick);
  Rooms().StartSetupGame();
}

void OnlineMenuController::OnTournmentButtonClick(int fee) {
  if (!NameGiven()) return;
  Sounds().Play(Sounds().buttonClick);
  if (Coins::Balance() < fee) {
    StopSequence(noticeSequence_);
    noticeSequence_ = StartSequence(WaitNotEnoughCoins());
    return;
  }
  tournmentPanel->Show();
  panelModeButtons->Hide();
  playerNameInput->gameObject().Hide();
  Rooms().playerName = playerNameInput->text();
  Rooms().JoinTournmentRoom(fee);
  Coins::Add(-fee);
  // Remembers the fee until the join succeeds. With 500 taken and no room joined,
  // OnBackButtonPress adds the 500 back.
  feeAwaitingRoom_ = fee;
}

void OnlineMenuController::OnReadyButtonClick() {
  Sounds().Play(Sounds().buttonClick);
  Rooms().SendTournamentServerMessage("mark_ready");
  readyButton->gameObject().Hide();
}

void OnlineMenuController::TournmentRewardButton() {
  // Fee and winner are read from the room controller before OnBackButtonPress disconnects it.
  const int prize = TournmentPrize(Rooms().GetTournmentFee());
  if (prize == 0) return;
  // Only the final's winner is shown the button; the prize goes to nobody else either way.
  const std::string winner = Rooms().GetFinalTournmentWinner();
  if (winner.empty() || !RoomController::currentPlayer || RoomController::currentPlayer->playerName != winner) return;
  Sounds().Play(Sounds().coinEffect);
  Coins::Add(prize);
  OnBackButtonPress();
}

void OnlineMenuController::OnBackButtonPress() {
  if (leaving_) return;
  Sounds().Play(Sounds().buttonClick);
  isReturningToTournment = false;
  // Tested before Disconnect, so it sees whether the tournament was joined at the moment of
  // leaving, and before the amount is cleared on the next line.
  if (feeAwaitingRoom_ && !RoomController::TournmentRoom) Coins::Add(feeAwaitingRoom_);
  feeAwaitingRoom_ = 0;
  Rooms().Disconnect();
  leaving_ = true;
  Scenes().Load("Menu");
}

// ---- From the room controller ----

void OnlineMenuController::OnPlayerJoin(const NetworkPlayer& record) {
  // The player's ID picks the status line, 0 to 3; an ID outside that range shows no line but
  // still counts for the timers below.
  const int slot = int(record.playerID);
  if (slot >= 0 && slot < int(playerStatus.size())) {
    Label& line = *playerStatus[size_t(slot)];
    line.text = record.playerName + (record.isHost ? " (Host)" : "");
    line.gameObject().Show();
  }
  // A record that is not the host's means the host is no longer alone, so the move to the computer
  // opponent is called off.
  if (!record.isHost) {
    ShouldJoinFake = false;
    OfflineWaitCountDownText->gameObject().Hide();
    StopSequence(fakeSequence_);
    StopSequence(countdownSequence_);
    return;
  }
  // Kept in a static because WaitJoinFake needs the amount after it has disconnected from the
  // room.
  FullTime::fakeOfflineReward = Rooms().GetRoomCost();
  OfflineWaitCountDown = OfflineWaitTime;
  ShouldJoinFake = true;
  OfflineWaitCountDownText->gameObject().Show();
  // Old timers are stopped before new ones start; two countdowns at once would take two seconds
  // off per second.
  StopSequence(fakeSequence_);
  StopSequence(countdownSequence_);
  fakeSequence_ = StartSequence(WaitJoinFake());
  countdownSequence_ = StartSequence(WaitCountDown());
}

void OnlineMenuController::OnPlayerLeaveRoom(int roomCost) {
  // The lobby hands over to the set-up screen in the same frame it takes the stake, so while it is
  // shown no stake of this room has been taken and there is nothing to give back.
  (void)roomCost;
  isReturningToTournment = false;
  playerLeaveStatus->Show();
  // Otherwise the switch to the computer opponent could fire during the three seconds the leave
  // notice is shown.
  StopSequence(fakeSequence_);
  StartSequence(WaitPlayerLeave());
}

void OnlineMenuController::OnPLayerLeaveTournment() {
  // Unlike a match stake, the tournament fee was already taken at entry, so it has to be returned
  // here.
  RoomController::GiveTournmentFeeBack();
  isReturningToTournment = false;
  playerLeaveStatus->Show();
  StartSequence(WaitPlayerLeave());
}

bool OnlineMenuController::OnConnectionLost() {
  // With the leave notice up, WaitPlayerLeave is already about to go to the menu, so a second
  // notice is declined.
  if (leaving_ || Shown(playerLeaveStatus)) return false;
  // This also turns OnBackButtonPress into a no-op, so the way to the menu is left to the caller's
  // notice.
  leaving_ = true;
  ShouldJoinFake = false;
  StopSequence(fakeSequence_);
  StopSequence(countdownSequence_);
  isReturningToTournment = false;
  // A fee whose tournament was joined is not given back: the server counts the player as gone.
  feeAwaitingRoom_ = 0;
  return true;
}

// ---- Timed sequences ----

Sequence OnlineMenuController::WaitJoinFake() {
  co_await Wait(float(OfflineWaitTime));
  // Looked at again after the wait, since a player may have joined or the lobby may have been left
  // meanwhile.
  if (!ShouldJoinFake || leaving_) co_return;
  Menu::mode = MODE::FAKE_ONLINE_MODE;
  Rooms().Disconnect();
  Coins::Add(-FullTime::fakeOfflineReward);
  leaving_ = true;
  Scenes().Load("SetupStadium");
}

// Drives the displayed number only, 7 down to 0 at the default; WaitJoinFake does the actual
// switch on its own timer.
Sequence OnlineMenuController::WaitCountDown() {
  while (OfflineWaitCountDown > 0) {
    co_await Wait(1);
    if (OfflineWaitCountDown > 0) --OfflineWaitCountDown;
  }
}

Sequence OnlineMenuController::WaitNotEnoughCoins() {
  notEnoughCoins->Show();
  co_await Wait(3);
  notEnoughCoins->Hide();
}

// Leaves through the back button's path, which does nothing if another way out was taken during
// the wait.
Sequence OnlineMenuController::WaitPlayerLeave() {
  co_await Wait(3);
  OnBackButtonPress();
}
