#pragma once
// The match set-up screen: confirm the head to play with, then choose the ball and the stadium,
// then start the match on the versus screen. What the screen offers depends on the game mode.
#include <vector>

#include "platform/Graphic.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "online/RoomController.h"

class SetupStatium : public Component, public RoomLeaveEvents {
 public:
  static inline SetupStatium* instance = nullptr;
  static inline int id_head = 0;  // the head last tapped in the roster of this screen

  // Set by the scene builder.
  GameObject* obj_select_player = nullptr;  // step 1: the head
  GameObject* obj_select_ball = nullptr;    // step 2: ball and stadium
  GameObject* obj_start = nullptr;          // next / start
  GameObject* obj_roomInfo = nullptr;       // online: the room's players while the host chooses
  GameObject* obj_player = nullptr;         // the tapped head
  Label* txt_name_player = nullptr;
  Image* img_head = nullptr;
  Image* img_body = nullptr;
  Image* img_star = nullptr;
  Button* btn_select = nullptr;  // confirms or cancels the tapped head; its picture is its state
  Sprite spr_select, spr_cancel;
  Label* txt_waiting = nullptr;
  GameObject* obj_btn_back = nullptr;
  std::vector<GameObject*> listBalls;
  std::vector<Button*> listBtnSelectBall;
  GameObject* usedBall = nullptr;
  std::vector<GameObject*> listStadiums;
  std::vector<Button*> listBtnSelectStadium;
  GameObject* usedStadium = nullptr;
  Label* txt_money = nullptr;        // the coin count of the top bar
  GameObject* panelShop = nullptr;  // the coin panel
  Label* txt_money_shop = nullptr;  // its coin count
  GameObject* playerLeaveStatus = nullptr;  // online: the notice that a player left the room

  // Builds the scene "SetupStadium".
  static void BuildScene();

  Sequence SetupWaiting(Label& label);

  void ButtonSelectPlayer();
  void ButtonNextSelectPlayer();
  void SelectBall(int index);
  void ButtonSelectStadium(int index);
  void ButtonStart();
  void ButtonBack();
  void ButtonHome();
  void ButtonAddMoney();
  void ButtonExitShop();

  // Online: a player left the filled room before the match. The stake the lobby took comes back,
  // the notice shows, and 3 s later the room is left for the main menu; nothing starts meanwhile.
  void OnPlayerLeaveRoom(int roomCost) override;
  // Online: a player left the tournament, which is over: the fee comes back, with the same notice
  // and way to the menu.
  void OnPlayerTournmentLeave() override;
  // Online: the screen is on its way to the menu because a player left.
  bool leaving() const { return leaving_; }

  // A new survival run: full lives and items, the first stage, and never the player's own head.
  static void SetUpSurvivalRun();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  bool ShowsCancel() const;
  void StartWaiting();
  // A player left: nothing starts; the notice, and 3 s later the main menu.
  void LeaveForMenu();
  // The chosen ball and stadium marked, and the coins shown: every frame, and from the start.
  void ShowChoicesAndCoins();
  void BackToHeadSelection();
  bool CloseShopIfOpen();

  int waitingSequence_ = 0;
  bool loadingStarted_ = false;  // online: the versus screen has been asked for
  bool leaving_ = false;         // online: a player left; the menu follows the notice
};
