#include <algorithm>
#include <cmath>
#include <optional>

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

  const bool textured = !sprite.empty() && tex.width > 0 && tex.height > 0;
  // Draws the part of the picture that lies in `part` (a sub-rect of r); `src` is its region of
  // the texture when the caller has it in whole texels.
  auto drawPart = [&](const UIRect& part, std::optional<RectF> src = std::nullopt) {
    if (part.w <= 0 || part.h <= 0) return;
    const Affine2D partToScreen = toScreen * Affine2D{part.w, 0, 0, -part.h, part.x, part.y + part.h};
    if (sprite.empty()) {
      device.FillQuad(partToScreen, c);
      return;
    }
    if (!src && textured && (part.w != r.w || part.h != r.h)) {
      const float u0 = (part.x - r.x) / r.w, u1 = (part.x + part.w - r.x) / r.w;
      const float v0 = 1 - (part.y + part.h - r.y) / r.h, v1 = 1 - (part.y - r.y) / r.h;  // texture y down
      src = RectF{u0 * float(tex.width), v0 * float(tex.height), (u1 - u0) * float(tex.width),
                  (v1 - v0) * float(tex.height)};
    }
    device.DrawTexture(tex, src.value_or(RectF{}), partToScreen, c);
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
      // ray at the fill angle, a column left of it from its bottom up to that ray. A picture is
      // cut along whole texels, so every piece is an exact region of it on any device; a plain
      // colour in columns about two pixels wide.
      const float fill = amount * 2 * float(M_PI), half = r.h / 2;
      const int budget = RadialColumns(toScreen, r);
      const int cells = textured ? tex.width : budget;
      const int step = textured ? std::max(1, (tex.width + budget - 1) / budget) : 1;
      const float cellW = r.w / float(cells), rowH = textured ? r.h / float(tex.height) : 0;
      // Neighbouring columns with the same span are drawn as one piece.
      struct Run {
        int cell = 0, cellCount = 0;
        float lo = 0, hi = 0;
      } run;
      auto flush = [&] {
        if (run.cellCount == 0 || run.hi <= run.lo) return;
        const UIRect part{r.x + cellW * float(run.cell), r.y + half + run.lo, cellW * float(run.cellCount),
                          run.hi - run.lo};
        if (!textured) return drawPart(part);
        const float top = std::round((half - run.hi) / rowH), rows = std::round((run.hi - run.lo) / rowH);
        drawPart(part, RectF{float(run.cell), top, float(run.cellCount), rows});
      };
      for (int i = 0; i < cells; i += step) {
        const int n = std::min(step, cells - i);
        const float dx = cellW * (float(i) + float(n) / 2) - r.w / 2;
        float lo = -half, hi = half;  // filled span of the column, relative to the centre
        if (dx <= 0 && fill <= float(M_PI)) {
          lo = hi = 0;
        } else {
          const float ray = dx * std::cos(fill) / std::sin(fill);  // height where the ray crosses
          if (dx > 0 && fill < float(M_PI)) lo = std::max(-half, ray);
          if (dx <= 0) hi = std::min(half, ray);
        }
        if (textured) {  // whole texel rows, counted from the top
          lo = half - std::round((half - lo) / rowH) * rowH;
          hi = half - std::round((half - hi) / rowH) * rowH;
        }
        if (run.cellCount > 0 && lo == run.lo && hi == run.hi) {
          run.cellCount += n;
          continue;
        }
        flush();
        run = {i, n, lo, hi};
      }
      flush();
      break;
    }
  }
}
