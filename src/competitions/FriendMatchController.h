#pragma once
// The friend-match screen's process-wide choices, read by the match.
#include <string>

#include "platform/SceneObjects.h"

class FriendMatchController : public Component {
 public:
  static inline FriendMatchController* instance = nullptr;
  static inline std::string mode_friendmatch = "NORMAL";  // "HARD" places obstacles on the pitch
  static inline int id_head = 0;
};
