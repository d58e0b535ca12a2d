#pragma once

#include <optional>
#include <string_view>

namespace artgen {

// A straight (not premultiplied) RGBA colour with components in 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  // "#rrggbb"; nothing for anything else.
  static std::optional<Color> FromHex(std::string_view text);

  Color Mix(Color other, double t) const;
  Color Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
  Color Darker(double t) const { return Mix({0, 0, 0, a}, t); }
  Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Perceived brightness, used to pick a readable ink for pale or dark colours.
  double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// The dark outline colour shared by every picture.
inline constexpr Color kInk{0.10, 0.09, 0.16, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kGold{1.0, 0.80, 0.18, 1};

}  // namespace artgen
