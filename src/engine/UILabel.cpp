#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/UITree.h"
#include "platform/Time.h"

namespace {

struct TextLayout {
  std::vector<std::string> lines;
  float lineHeight = 0, width = 0;
};

// Breaks text into lines at '\n' and, when wrapping, at spaces so each line fits maxWidth (a word
// longer than the width keeps a line of its own).
TextLayout LayOutText(RenderDevice& device, FontKind font, int px, const std::string& text, bool wrap,
                      float maxWidth) {
  TextLayout out;
  out.lineHeight = device.MeasureText(font, px, "Ag").y;
  if (out.lineHeight <= 0) out.lineHeight = float(px) * 1.2f;
  auto push = [&](std::string line) {
    out.width = std::max(out.width, device.MeasureText(font, px, line).x);
    out.lines.push_back(std::move(line));
  };
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!wrap) {
      push(paragraph);
    } else {
      std::string line;
      size_t pos = 0;
      while (pos <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
        const std::string word = paragraph.substr(pos, space - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (line.empty() || device.MeasureText(font, px, candidate).x <= maxWidth) {
          line = candidate;
        } else {
          push(line);
          line = word;
        }
        pos = space + 1;
      }
      push(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

struct Label::Layout {
  // What the layout was made from.
  std::string text;
  FontKind face = FontKind::Body;
  int requestedPx = 0, minPx = 0;
  bool wrap = false, bestFit = false;
  float boxW = 0, boxH = 0;
  unsigned device = 0;
  // The layout.
  int px = 0;
  TextLayout lines;
  std::vector<float> lineWidths;

  // Whether this layout was made for `o`'s settings and the text `t`.
  bool Matches(const Layout& o, const std::string& t) const {
    return requestedPx == o.requestedPx && face == o.face && wrap == o.wrap && bestFit == o.bestFit &&
           minPx == o.minPx && boxW == o.boxW && boxH == o.boxH && device == o.device && text == t;
  }
};

void Label::Draw(const Affine2D& toScreen, const UIRect& rect, Color tint) const {
  const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (c.a <= 0 || (text.empty() && !caret_)) return;
  RenderDevice& device = Renderer();
  const RectF box = ScreenBounds(toScreen, rect);
  // Output pixels per unit: the canvas scale times any scale of the object and its parents.
  const float unit = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
  const FontKind face = font == TextFont::Display ? FontKind::Display
                        : font == TextFont::Bold  ? FontKind::Bold
                                                  : FontKind::Body;
  Layout want;
  want.requestedPx = int(std::lround(fontSize * unit));
  if (want.requestedPx < 1) return;
  want.face = face, want.wrap = wrap, want.bestFit = bestFit;
  want.minPx = bestFit ? std::max(1, int(std::lround(minFontSize * unit))) : 0;
  want.boxW = box.w, want.boxH = box.h;
  want.device = RenderDeviceSerial();
  // Laying text out measures every word with the font; a label whose text, font, size and box are
  // as before keeps its lines (unless the device draws every call as it comes).
  if (!layout_ || !device.shortcuts() || !layout_->Matches(want, text)) {
    want.text = text;
    int px = want.requestedPx;
    TextLayout layout = LayOutText(device, face, px, text, wrap, box.w);
    if (bestFit) {
      auto fits = [&] { return layout.lineHeight * float(layout.lines.size()) <= box.h && layout.width <= box.w; };
      while (px > want.minPx && !fits()) {
        px = std::max(want.minPx, std::min(px - 1, int(float(px) * 0.92f)));
        layout = LayOutText(device, face, px, text, wrap, box.w);
      }
    }
    want.px = px;
    for (const std::string& line : layout.lines) want.lineWidths.push_back(device.MeasureText(face, px, line).x);
    want.lines = std::move(layout);
    layout_ = std::make_shared<const Layout>(std::move(want));
  }
  const Layout& laid = *layout_;
  const int px = laid.px;
  const TextLayout& layout = laid.lines;

  const int column = int(alignment) % 3, row = int(alignment) / 3;
  const float total = layout.lineHeight * float(layout.lines.size());
  float y = box.y + (row == 0 ? 0 : row == 1 ? (box.h - total) / 2 : box.h - total);
  const Vec2 shadow{shadowOffset.x * unit, -shadowOffset.y * unit};
  const float outline = outlineWidth > 0 ? std::max(1.0f, outlineWidth * unit) : 0;
  float caretX = box.x, caretY = y;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    const float w = laid.lineWidths[i];
    const Vec2 at{box.x + (column == 0 ? 0 : column == 1 ? (box.w - w) / 2 : box.w - w), y};
    if (shadow.x != 0 || shadow.y != 0)
      device.DrawText(face, px, line, at + shadow, shadowColor.WithAlpha(shadowColor.a * c.a));
    if (outline > 0)
      device.DrawOutlinedText(face, px, line, at, c, outlineColor.WithAlpha(outlineColor.a * c.a), outline);
    else
      device.DrawText(face, px, line, at, c);
    caretX = at.x + w;
    caretY = y;
    y += layout.lineHeight;
  }
  // The caret blinks twice a second after the last character.
  if (caret_ && std::fmod(Time::realtime(), 1.0) < 0.5)
    device.FillRect({caretX + 1, caretY, std::max(1.0f, float(px) / 12), layout.lineHeight}, c);
}
