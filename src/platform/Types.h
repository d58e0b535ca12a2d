/*
 * Plain float vectors and an RGBA colour, passed by value. Arithmetic returns new values; only
 * Vec2's += and -= change their object. A Vec2 converts implicitly to a Vec3 with z at 0, and xy()
 * goes back by dropping z. Colours are built from components, which are not clamped to 0..1, or
 * parsed from hex text.
 */
#pragma once
// Small value types shared by every platform interface.
#include <cmath>
#include <cstdint>

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // A length of 1e-6 or less gives (0, 0), which avoids dividing by zero; (3, 4) has length 5 and
  // gives (0.6, 0.8).
  Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Colour with components in 0..1, as scenes and fades use them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
  // "#rrggbb" or "#rrggbbaa"; anything else reads as white.
  static Color FromHex(const char* hex);
};

inline Color Color::FromHex(const char* hex) {
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (!hex || hex[0] != '#') return White();
  int v[8];
  int n = 0;
  for (const char* p = hex + 1; *p && n < 8; ++p, ++n) {
    v[n] = nib(*p);
    if (v[n] < 0) return White();
  }
  // Only the first n entries of v are filled, so this check keeps the pairs below from reading
  // unset ones.
  if (n != 6 && n != 8) return White();
  // Joins two digits into 0..255 and scales to 0..1: in "#ff8000" the green digits 8 and 0 give
  // 128 / 255, about 0.502.
  auto byte = [&](int i) { return float(v[i] * 16 + v[i + 1]) / 255.0f; };
  // byte(6) must run only for eight digits, since six leave v[6] and v[7] unset; alpha is then 1.
  return {byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.0f};
}
