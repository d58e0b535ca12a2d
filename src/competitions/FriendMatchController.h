#pragma once
// The friend-match screen: the player picks their own head, then the computer's, and a
// difficulty, then goes on to the match set-up. The difficulty is read by the match. With
// "2 players" chosen the second side is a second person on the same device instead of the
// computer: player 2 picks any owned head, and the match is a friendly that pays nothing.
#include <string>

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
  // Two people play the match on this device (the choice "2 players"); read by the versus
  // screen, the match and the results screen.
  static inline bool twoPlayers = false;
  // True when the coming (or last) match is a friend match for two people on this device.
  static bool TwoPlayerMatch();
  // The caption of each side while its head is not chosen: "Select Player" and "Select
  // Computer", or "Select Player 1" and "Select Player 2" for two players.
  static const char* PlayerSideTitle();
  static const char* SecondSideTitle();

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
  // The choice of one person against the computer or two people.
  Button* btn_one_player = nullptr;
  Button* btn_two_players = nullptr;

  // Builds the scene "FriendMatch".
  static void BuildScene();

  Sequence SetupWaiting(Label& label);

  void ButtonSelectPlayer();
  void ButtonSelectCom();
  void ButtonModeFriendMatch();
  void EventMode(const std::string& str_mode);
  void ButtonPlayers(bool two);  // "1 player" / "2 players"
  void ButtonStart();
  void ButtonHome();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // Whether the match can start, under the roster: every frame, and from the start.
  void ShowReady();
  void OnDestroy() override;

  void StartWaiting(Label& label);
  void ShowPlayersChoice();
  void ReopenSecondSide();

  int waitingSequence_ = 0;
};
