#pragma once
// The camera over a scrolling level map. The player drags the map sideways; where it was left is
// remembered across visits under "currentCamPos" (x: how far the map has scrolled), so coming
// back from a match shows the same stretch of the map.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class LevelMapCamera : public Component {
 public:
  static inline const std::string str_current_cam_pos = "currentCamPos";

  ScrollList* view = nullptr;  // set by the scene builder

  // The camera's map position, as last stored.
  Vec3 cameraPos() const;

  // Moves the camera to a map position; the view keeps it inside the map.
  void PlaceAt(Vec3 position);

 private:
  void OnFrame() override;
};
