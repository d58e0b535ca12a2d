#pragma once
// Which character is yours: a "YOU" marker with an arrow over the player's character at kick-off,
// after every goal's kick-off and whenever the two characters stand one in front of the other,
// and an arrow at the top edge while the character is above the screen. The player's name beside
// the score board is drawn in a colour of its own.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class PlayerMarker : public Component {
 public:
  static constexpr float kShowAtStart = 7;    // seconds from the scene's start (countdown and kick-off)
  static constexpr float kShowAfterGoal = 3;  // seconds after a goal's kick-off
  static constexpr float kOverlap = 1.6f;     // world units apart under which the two read as one
  static constexpr float kAboveHead = 3.3f;   // the marker's height over the feet at normal size
  static const Color kYouColour;

  // Set by the scene builder.
  ObjectRef target, other;       // the player's character and the computer's
  Label* nameLeft = nullptr;     // the side names beside the score board
  Label* nameRight = nullptr;
  GameObject* marker = nullptr;  // "YOU" over a down arrow, placed over the character
  GameObject* edgeArrow = nullptr;  // "YOU" under an up arrow at the top edge

  bool markerShown() const { return marker && marker->activeSelf(); }
  bool edgeArrowShown() const { return edgeArrow && edgeArrow->activeSelf(); }

  // Builds the marker for the player's character on a canvas of its own, under the HUD's.
  static PlayerMarker& Add(GameObject& player, GameObject& opponent, Label* nameLeft, Label* nameRight);
  // A friend match for two on one device: "P1" over player 1 (on the left) and "P2", in a colour
  // of its own, over player 2; each side's name in its marker's colour.
  static void AddForTwo(GameObject& first, GameObject& second, Label* nameLeft, Label* nameRight);
  static const Color kSecondColour;
  Color colour = kYouColour;
  bool onLeft = true;  // the marked character's half, whose name takes the marker's colour

 private:
  void OnStart() override;
  void OnFrame() override;
  // The marker over the player's head, or the arrow at the top edge, for where it stands now.
  void Place();

  float shownFor_ = 0;  // seconds the marker still shows for
  bool wasScored_ = false;
};
