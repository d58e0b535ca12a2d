#pragma once
// The goal celebration: removes itself once it has played.
#include "platform/SceneObjects.h"

class GoalEffect : public Component {
 private:
  void OnStart() override;
};
