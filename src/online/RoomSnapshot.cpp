#include "online/RoomSnapshot.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// The position from (ax, ay) to (bx, by), or b at once when it was put there.
void Move(float ax, float ay, float bx, float by, float f, float teleport, float& x, float& y) {
  if (std::hypot(bx - ax, by - ay) > teleport) {
    x = bx;
    y = by;
    return;
  }
  x = Lerp(ax, bx, f);
  y = Lerp(ay, by, f);
}

}  // namespace

RoomSnapshot RoomSnapshot::Between(const RoomSnapshot& a, const RoomSnapshot& b, float f, float teleport) {
  if (f >= 1) return b;
  if (f < 0) f = 0;
  RoomSnapshot out = a;
  for (size_t i = 0; i < out.players.size(); ++i) {
    const Player &pa = a.players[i], &pb = b.players[i];
    if (!pa.present || !pb.present) continue;
    Move(pa.x, pa.y, pb.x, pb.y, f, teleport, out.players[i].x, out.players[i].y);
  }
  Move(a.ballX, a.ballY, b.ballX, b.ballY, f, teleport, out.ballX, out.ballY);
  // The shorter way round, whatever range the angles are given in.
  float turn = std::remainder(b.ballRotation - a.ballRotation, 2 * kPi);
  out.ballRotation = a.ballRotation + turn * f;
  return out;
}
