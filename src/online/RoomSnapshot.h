#pragma once
// What one state update of a playing match room shows: every player's place and flags, the ball,
// the score and the clock. Positions are where the match draws things (a character's feet, the
// ball's centre), already moved by the room's drawing offsets.
#include <array>

struct RoomSnapshot {
  // A move this long between two states is a placement (a kick-off), not a movement.
  static constexpr float kPlacement = 4.0f;

  struct Player {
    bool present = false;  // the seat has a player (a 2v2 room may miss one)
    int side = 0;          // 0 left team, 1 right team
    int head = 1;
    float x = 0, y = 0;    // the feet
    bool big = false, frozen = false, walkingLeft = false, walkingRight = false, kicking = false;
    bool canShootFire = false, usedIce = false, usedX2 = false;
  };
  std::array<Player, 4> players{};
  int playerCount = 0;
  float ballX = 0, ballY = 0, ballRotation = 0;  // the ball's centre; rotation in radians
  bool ballOnFire = false;
  int goalsLeft = 0, goalsRight = 0;
  float secondsLeft = 0;
  bool waitingForGoldenGoal = false;

  // Positions (and the ball's turn) a fraction f of the way from a to b; every flag, the score
  // and the clock are b's once f reaches 1 and a's before. A thing that moved further than
  // `teleport` from a to b was put there (a kick-off), not moved: it is drawn at b at once.
  static RoomSnapshot Between(const RoomSnapshot& a, const RoomSnapshot& b, float f, float teleport);
};
