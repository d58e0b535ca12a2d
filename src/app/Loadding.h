#pragma once
// The versus screen before every match: draws the sides, fixes the two heads of the coming match,
// shows them with a spinning ball, and loads the match in the background. Its results are statics
// the match reads.
#include <memory>

#include "platform/SceneManager.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "online/RoomController.h"

class Loadding : public Component, public RoomLeaveEvents {
 public:
  // 1: the player plays on the left half and attacks the right goal; 0: on the right.
  static inline int leftOrRight = 1;
  static inline int teamPlayer = 1;  // head ids, 1..46
  static inline int teamAI = 2;
  static inline int rotation_z = 0;  // the spinning ball's angle, kept from one versus screen to the next

  // Set by the scene.
  Label* teamLeft = nullptr;
  Label* teamRight = nullptr;
  Image* img_HeadLeft = nullptr;
  Image* img_HeadRight = nullptr;
  Image* img_BodyLeft = nullptr;
  Image* img_BodyRight = nullptr;
  Image* img_ShoeLeft = nullptr;
  Image* img_ShoeRight = nullptr;
  Image* img_BallRotation = nullptr;
  Label* txt_stage = nullptr;  // survival only
  GameObject* playerLeaveStatus = nullptr;  // online: the notice that a player left the room

  // Online: a player left before the match began. The stake comes back, the notice shows, and 3 s
  // later the room is left for the main menu instead of the match.
  void OnPlayerLeaveRoom(int roomCost) override;
  // Online: a player left the tournament, which is over: the fee comes back, with the same notice
  // and way to the menu.
  void OnPlayerTournmentLeave() override;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void ShowSide(Label& name, Image& head, Image& body, int headId) const;
  // A player left: no match; the notice, and 3 s later the main menu.
  void LeaveForMenu();
  Sequence waitLoadGame();
  std::shared_ptr<AsyncLoad> async_;
  int loadSequence_ = 0;
  bool leaving_ = false;
};
