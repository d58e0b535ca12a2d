#pragma once
// The World Cup screen's process-wide choices, read by the match.
#include <string>

#include "platform/SceneObjects.h"

class WCController : public Component {
 public:
  static inline WCController* instance = nullptr;
  static inline std::string str_difficul_wc = "NORMAL";  // "HARD" places obstacles on the pitch
};
