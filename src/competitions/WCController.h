#pragma once
// The World Cup screen's process-wide choices, read by the match.
#include <string>

#include "platform/Graphic.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class WCController : public Component {
 public:
  static inline WCController* instance = nullptr;
  static inline std::string str_difficul_wc = "NORMAL";  // "HARD" places obstacles on the pitch

  // The team choice's head display (its panel is img_player's parent) and select control, set by
  // the scene.
  Label* txt_name_player = nullptr;
  Image* img_player = nullptr;
  Image* img_body = nullptr;
  Image* img_star = nullptr;
  Label* txt_select_below = nullptr;
  Button* btn_select = nullptr;
  Sprite spr_select;  // named "btnSelect"
  Sprite spr_cancel;  // named "btnCancel": the team is confirmed
};
