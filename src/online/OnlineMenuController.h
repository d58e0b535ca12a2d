#pragma once
// The online lobby: the player types a name, picks one-against-one, two-against-two or a
// tournament, a stake, and a random opponent, a new private room or a private room by its id,
// waits for the others and starts. Between tournament matches it shows the bracket and pays the
// prize. A host left alone for a few seconds is quietly moved to a match against the computer that
// looks like an online one.
#include <array>
#include <string>

#include "online/RoomController.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class OnlineMenuController : public Component {
 public:
  static inline OnlineMenuController* instance = nullptr;
  static inline bool isReturningToTournment = false;

  int OfflineWaitTime = 7;
  int OfflineWaitCountDown = 0;
  bool ShouldJoinFake = false;
  int selectedCoinAmount = 0;

  // Set by the scene builder.
  GameObject* panelModeButtons = nullptr;
  InputField* playerNameInput = nullptr;
  GameObject* panelRooms = nullptr;
  GameObject* panelRoomSettings = nullptr;
  InputField* privateRoomInput = nullptr;
  GameObject* panelRoomStatus = nullptr;
  std::array<Label*, 4> playerStatus{};  // player1Status..player4Status
  Label* roomIDText = nullptr;
  Button* startButton = nullptr;
  Label* waitText = nullptr;
  Label* OfflineWaitCountDownText = nullptr;
  GameObject* tournmentPanel = nullptr;
  std::array<Label*, 4> stage1PlayerText{};  // stage1Player1text..stage1Player4text
  std::array<Label*, 2> stage2PlayerText{};  // stage2Player1text, stage2Player2text
  Label* winnerText = nullptr;
  Button* readyButton = nullptr;
  Button* rewardButton = nullptr;
  Button* backButton = nullptr;
  GameObject* notEnoughCoins = nullptr;
  GameObject* playerLeaveStatus = nullptr;
  Label* txt_money = nullptr;  // the coin count at the top

  // The prize a tournament fee carries, and the reward button's label for it; 0 and empty for
  // fees without a prize.
  static int TournmentPrize(int fee);
  static std::string TournmentRewardLabel(int fee);

  static void BuildScene();

  // Buttons.
  void On1v1ButtonClick();
  void On2v2ButtonClick();
  void RoomCoinButton(int amount);
  void OnRandomPlayerClick();
  void OnPrivateRoomClick();
  void OnJoinPrivateRoomClick();
  void StartGameButton();
  void OnTournmentButtonClick(int fee);
  void OnReadyButtonClick();
  void TournmentRewardButton();
  void OnBackButtonPress();

  // From the room controller.
  void OnPlayerJoin(const NetworkPlayer& record);
  void OnPlayerLeaveRoom(int roomCost);
  void OnPLayerLeaveTournment();
  // The connection to the room server went with the joined room: the lobby's rules stop (the
  // notice takes the player to the menu). False when the lobby is already on its way out.
  bool OnConnectionLost();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // The player's coins, every frame and from the start.
  void ShowCoins();
  void OnDestroy() override;

  bool NameGiven() const;
  RoomController& Rooms();
  void ShowRoomStatus();
  void FillBracket();
  Sequence WaitJoinFake();
  Sequence WaitCountDown();
  Sequence WaitNotEnoughCoins();
  Sequence WaitPlayerLeave();

  int fakeSequence_ = 0, countdownSequence_ = 0, noticeSequence_ = 0;
  bool leaving_ = false;
  // A tournament fee taken at the button while its room has not been joined yet; given back when
  // the player leaves before the join ever succeeded (a refused join or no server).
  int feeAwaitingRoom_ = 0;  // a scene change has been asked for; the frame rules stop
};
