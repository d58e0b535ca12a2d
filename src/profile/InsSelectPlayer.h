#pragma once
// The roster of a screen: one button per head, and the list of the heads the player owns. Every
// screen that lets the player pick a head has one; the first of a scene is the instance.
#include <array>
#include <functional>
#include <vector>

#include "app/GameContent.h"
#include "platform/SceneObjects.h"

class ElementPlayer;

class InsSelectPlayer : public Component {
 public:
  static inline InsSelectPlayer* instance = nullptr;
  static constexpr int kHeadsOwnedFromStart = 5;

  // One entry per head in head order: the head id when owned, 0 when not.
  std::vector<int> lst_open_player;
  // The roster buttons, by head id - 1; empty until the roster has started.
  std::array<ElementPlayer*, GameContent::kHeadCount> playerListObjs{};

  // Set by the scene: the list container and the look of one (locked) roster button under it.
  GameObject* content = nullptr;
  std::function<ElementPlayer&(GameObject& parent)> prf_player;

  // Rebuilds the owned list from the profile and unlocks the buttons of owned heads. The first
  // five heads are owned from the start.
  void ResetOpenPlayers();

  // Whether the player owns the head, read from the profile (true for the first five even before
  // the first roster has stored them).
  static bool IsOwned(int headId);
  // The current head, "IDPlayer", kept to a real head id so a damaged value reads as head 1..46.
  static int CurrentHeadId();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void CreateRosterButtons();
};
