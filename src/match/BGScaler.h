#pragma once
// Stretches the stadium picture so that it covers the camera's view exactly, whatever the
// screen's shape.
#include "platform/SceneObjects.h"

class BGScaler : public Component {
 public:
  // The scale that makes a picture of `pictureSize` world units cover a view of the given half
  // height on a screen of the given size.
  static Vec2 CoverScale(float halfHeight, int screenWidth, int screenHeight, Vec2 pictureSize);

 private:
  void OnCreate() override;
  void OnStart() override;

  int width_ = 0, height_ = 0;  // the screen, in pixels
};
