#pragma once
// The friend-match screen: the player picks their own head, then the computer's, and a
// difficulty, then goes on to the match set-up. The difficulty is read by the match.
#include <string>

#include "platform/Graphic.h"
#include "platform/Graphic.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"
#include "platform/Time.h"
#include "platform/UI.h"

class FriendMatchController : public Component {
 public:
  static inline FriendMatchController* instance = nullptr;
  static inline std::string mode_friendmatch = "NORMAL";  // "HARD" places obstacles on the pitch
  static inline int id_head = 0;  // the head offered for confirmation

  // Set by the scene builder. The player's side:
  GameObject* obj_player = nullptr;
  Image* img_head_player = nullptr;
  Image* img_body_player = nullptr;
  Image* img_shoe_player = nullptr;
  Image* img_star_player = nullptr;
  Label* txt_name_player = nullptr;
  Label* txt_waiting_player = nullptr;
  Button* btn_select_player = nullptr;
  // The computer's side:
  GameObject* obj_com = nullptr;
  Image* img_head_ai = nullptr;
  Image* img_body_ai = nullptr;
  Image* img_shoe_ai = nullptr;
  Image* img_star_ai = nullptr;
  Label* txt_name_ai = nullptr;
  Label* txt_waiting_ai = nullptr;
  Button* btn_select_com = nullptr;
  // A select control's state is the picture it shows.
  Sprite spr_select, spr_cancel;
  Button* btn_start = nullptr;
  Label* txt_ready = nullptr;
  GameObject* obj_mode = nullptr;  // the difficulty choices
  Label* txt_mode = nullptr;

  // Builds the scene "FriendMatch".
  static void BuildScene();

  Sequence SetupWaiting(Label& label);

  void ButtonSelectPlayer();
  void ButtonSelectCom();
  void ButtonModeFriendMatch();
  void EventMode(const std::string& str_mode);
  void ButtonStart();
  void ButtonHome();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void StartWaiting(Label& label);

  int waitingSequence_ = 0;
};
