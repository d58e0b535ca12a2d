/*
 * Fits the picture to the camera's view once, at start, with separate factors for width and
 * height, so its proportions may change; the screen size is read in OnCreate and not followed
 * afterwards.
 */
#include "match/BGScaler.h"

#include <cmath>

#include "platform/Device.h"
#include "platform/Rendering.h"

Vec2 BGScaler::CoverScale(float halfHeight, int screenWidth, int screenHeight, Vec2 pictureSize) {
  // A missing size gives the neutral scale and avoids dividing by zero. Half height 5 on 1920 by
  // 1080 makes a view about 17.8 by 10, so a 20 by 10 picture gets about 0.89 and 1.
  if (screenHeight <= 0 || pictureSize.x <= 0 || pictureSize.y <= 0) return {1, 1};
  const float viewHeight = 2 * halfHeight;
  const float viewWidth = viewHeight * float(screenWidth) / float(screenHeight);
  return {viewWidth / pictureSize.x, viewHeight / pictureSize.y};
}

void BGScaler::OnCreate() {
  width_ = Device::screenWidth();
  height_ = Device::screenHeight();
}

void BGScaler::OnStart() {
  const Camera* camera = Camera::main();
  const SpriteRenderer* picture = gameObject().GetComponent<SpriteRenderer>();
  if (!camera || !picture || height_ <= 0) return;
  // The picture's current size: its art (or set size) at the object's present scale.
  const Vec2 scale = transform().lossyScale();
  const Vec2 size = picture->DrawSize();
  const Vec2 current{size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
  const float aspect = float(width_) / float(height_);
  const Vec2 cover = CoverScale(camera->HalfHeight(aspect), width_, height_, current);
  transform().localScale.x = cover.x;
  transform().localScale.y = cover.y;
}
