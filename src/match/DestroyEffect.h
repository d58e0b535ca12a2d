#pragma once
// A short effect whose animation removes it when it ends.
#include "platform/SceneObjects.h"

class DestroyEffect : public Component {
 public:
  void DestroyObj();
};
