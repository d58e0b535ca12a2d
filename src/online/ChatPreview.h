#pragma once
// Two look-only screens for checking the chat pieces by eye (`--scene ChatPreview`,
// `--scene ChatShop`): the ready-text picker and both sides' bubbles over a stadium, as an online
// match shows them, and the chat shop over the menu backdrop. Each steps through its states in a
// loop, so a screenshot at 2 s, 5 s (and 8 s for the shop) sees each one. Picks in the preview
// come back as bubbles on the player's (left) side, as the room relays them.
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class ChatPreview : public Component {
 public:
  static void BuildScene();      // "ChatPreview"
  static void BuildShopScene();  // "ChatShop"

 private:
  void OnStart() override;
  Sequence waitCyclePicker();
  Sequence waitCycleShop();
  bool shop_ = false;
};
