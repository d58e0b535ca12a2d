#include <algorithm>
#include <cmath>

#include "engine/RenderDevice.h"
#include "engine/UITree.h"

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Columns per radial fill: about one every two output pixels, an even number so that none is
// split by the vertical through the centre.
int RadialColumns(const Affine2D& toScreen, const UIRect& r) {
  const int n = int(std::ceil(ScreenBounds(toScreen, r).w / 2));
  return std::clamp(n + (n & 1), 8, 256);
}

}  // namespace

void Image::Draw(const Affine2D& toScreen, const UIRect& rect, Color tint) const {
  const Color c = Multiply(color, tint);
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (c.a <= 0 || (fillMethod != FillMethod::None && amount <= 0)) return;
  RenderDevice& device = Renderer();
  const Texture tex = sprite.empty() ? Texture{} : device.LoadTexture(sprite);
  UIRect r = rect;
  if (preserveAspect && tex.width > 0 && tex.height > 0 && r.w > 0 && r.h > 0) {
    const float aspect = float(tex.width) / float(tex.height);
    const float w = std::min(r.w, r.h * aspect), h = w / aspect;
    r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  }
  if (r.w <= 0 || r.h <= 0) return;

  // Draws the part of the picture that lies in `part` (a sub-rect of r).
  auto drawPart = [&](const UIRect& part) {
    if (part.w <= 0 || part.h <= 0) return;
    const Affine2D partToScreen = toScreen * Affine2D{part.w, 0, 0, -part.h, part.x, part.y + part.h};
    if (sprite.empty()) {
      device.FillQuad(partToScreen, c);
      return;
    }
    RectF src;
    if (tex.width > 0 && tex.height > 0 && (part.w != r.w || part.h != r.h)) {
      const float u0 = (part.x - r.x) / r.w, u1 = (part.x + part.w - r.x) / r.w;
      const float v0 = 1 - (part.y + part.h - r.y) / r.h, v1 = 1 - (part.y - r.y) / r.h;  // texture y down
      src = {u0 * tex.width, v0 * tex.height, (u1 - u0) * tex.width, (v1 - v0) * tex.height};
    }
    device.DrawTexture(tex, src, partToScreen, c);
  };

  switch (fillMethod) {
    case FillMethod::None:
      drawPart(r);
      break;
    case FillMethod::Horizontal:
      drawPart({r.x, r.y, r.w * amount, r.h});
      break;
    case FillMethod::Vertical:
      drawPart({r.x, r.y, r.w, r.h * amount});
      break;
    case FillMethod::Radial360: {
      if (amount >= 1) {
        drawPart(r);
        break;
      }
      // Clockwise from the top: a column right of the centre is filled from its top down to the
      // ray at the fill angle, a column left of it from its bottom up to that ray.
      const float fill = amount * 2 * float(M_PI);
      const float cy = r.y + r.h / 2, half = r.h / 2;
      const int columns = RadialColumns(toScreen, r);
      const float colW = r.w / float(columns);
      for (int i = 0; i < columns; ++i) {
        const float x = r.x + colW * float(i);
        const float dx = x + colW / 2 - (r.x + r.w / 2);
        float lo = 0, hi = 0;  // filled span of the column, relative to the centre
        if (dx > 0) {
          if (fill <= 0) continue;
          lo = fill >= float(M_PI) ? -half : std::max(-half, dx * std::cos(fill) / std::sin(fill));
          hi = half;
        } else {
          if (fill <= float(M_PI)) continue;
          lo = -half;
          hi = std::min(half, dx * std::cos(fill) / std::sin(fill));
        }
        if (hi > lo) drawPart({x, cy + lo, colW, hi - lo});
      }
      break;
    }
  }
}
