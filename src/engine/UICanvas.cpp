/*
 * Converts the output's pixel size to canvas units: 1600 pixels at scale 2 are 800.
 */
#include "engine/RenderDevice.h"
#include "engine/UITree.h"

float Canvas::Scale() { return CanvasScaleFor(float(Renderer().width()), float(Renderer().height())); }

Vec2 Canvas::Size() {
  const float s = Scale();
  return {float(Renderer().width()) / s, float(Renderer().height()) / s};
}
