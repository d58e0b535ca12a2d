#pragma once
// The sign that a list scrolls: a slim bar along its far edge whose thumb shows where the view
// stands, and an arrow pointing to what lies beyond while there is more to see. Nothing shows
// when everything fits.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ScrollHint : public Component {
 public:
  ScrollList* list = nullptr;
  RectTransform* track = nullptr;
  RectTransform* thumb = nullptr;
  GameObject* arrowMore = nullptr;  // more below (or to the right)
  GameObject* arrowBack = nullptr;  // more above (or to the left)

  static constexpr float kThumbShare = 0.3f;  // of the track's length

  // Builds the bar and the arrows inside the list's rect, along its right (or bottom) edge.
  static ScrollHint& Add(ScrollList& list, float thickness = 10);

 private:
  void OnStart() override;
  void OnFrame() override;
  // The bar and the arrows for where the list stands now: every frame, and from the start.
  void Show();
};
