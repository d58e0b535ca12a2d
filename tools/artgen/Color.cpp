/*
 * Turns hex text into colours and blends them channel by channel, alpha included.
 */
#include "Color.h"

namespace artgen {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Dividing by 255 maps "ff" to exactly 1; "80" gives 128 / 255, about 0.502.
    channel[i] = (hi * 16 + lo) / 255.0;
  }
  return Color{channel[0], channel[1], channel[2], 1};
}

// Zero keeps this colour, one gives the other; t isn't clamped.
Color Color::Mix(Color o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

}  // namespace artgen
