#pragma once
// The versus screen's results, read by the match: which side the player plays on and the two
// heads of the coming match.
#include "platform/SceneObjects.h"

class Loadding : public Component {
 public:
  // 1: the player plays on the left half and attacks the right goal; 0: on the right.
  static inline int leftOrRight = 1;
  static inline int teamPlayer = 1;  // head ids, 1..46
  static inline int teamAI = 2;
};
