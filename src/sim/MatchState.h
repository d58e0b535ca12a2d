#pragma once
// What a match looks like after a step: the ball, every character, the score and the clock, and
// the events of that step. Everything a presenter draws and a driver decides from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MatchConfig.h"

namespace sim {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct BallState {
  Vec2 position, velocity;
  float rotation = 0;  // degrees
  float angularVelocity = 0;
  bool onFire = false;
  bool inPlay = false;  // shown and simulated (hidden before kick-off and during a golden-goal wait)
};

// The computer's tuning and timers, as its decision rules read them.
struct ComputerState {
  float pace = 0;                   // running speed factor now (0 through a goal pause)
  float velocity = 310, adjustedVelocity = 310, adjustedJump = 9, jumpForce = 9;
  float attackHeight = 0.5f;
  float shoot = 11;
  float angle = 30;                 // lob angle in degrees
  float rangeOfDefense = 8;
  float headingZoneX = 0;           // the heading zone's x in the computer's own frame
  float timeFireBall = 0, timeJump = 4, jumpPause = 0;
  int randomItem = 0;               // 0 none, 1 x2, 2 ice, 3 both
  int x2Time = 0, iceTime = 0;      // survival: elapsed seconds from which each item may be used
  bool canHead = false;             // the ball is in the heading zone
};

struct CharacterState {
  Side side = Side::Left;
  PlayerKind kind = PlayerKind::Person;
  int head = 1;
  Vec2 position, velocity;          // position: the feet
  bool facingRight = true;          // looks towards the goal it attacks
  bool grounded = false;
  bool airborne = false;            // in the air as the rules see it (a jump was pressed or it left the ground)
  bool walking = false;             // running on the ground (the run animation)
  bool kicking = false;             // a kick was tried this step (the kick animation)
  bool headShoot = false;           // heading (the header animation)
  bool celebrate = false;
  bool frozen = false;
  bool big = false;                 // double size
  float scale = 1.25f;
  int8_t run = 0;                   // the run axis the character holds
  bool canShoot = false;            // the ball is in its kick zone
  float fireCharge = 0;             // seconds, 0..15
  bool x2Used = false, iceUsed = false;
  bool itemsReady = false;          // the item buttons' opening fill has completed
  ComputerState computer;           // only for the computer's characters
};

enum class EventType : uint8_t {
  KickOff,     // the ball is put in play (the opening and after every goal)
  Whistle,     // the start whistle
  Jump,        // a jump press (the sound plays even when no jump follows)
  Shot,        // a kick that reached the ball
  FireShot,    // a fire shot
  Header,      // a head sent the ball on
  Bounce,      // the ball hit a wall, a crossbar or the back of a goal
  Goal,        // side = the side that scored
  ItemStart,   // item: 0 double size, 1 ice; player = who used it
  ItemEnd,
  Frozen,      // player = the frozen one
  Thawed,
  FireReady,   // a person's fire charge became full
  Celebrate,   // side = who celebrates; value 0 ends the celebration
  GoldenGoal,  // the golden goal is offered (the match waits for StartGoldenGoal)
  End,         // the final whistle
  SaveMe,      // survival: the last life is gone and may be bought back (the match waits for AnswerSaveMe)
};

struct MatchEvent {
  EventType type;
  int8_t player = -1;
  int8_t side = -1;
  int8_t value = 0;
  bool operator==(const MatchEvent&) const = default;
};

struct MatchState {
  uint32_t step = 0;
  BallState ball;
  std::array<CharacterState, 4> players{};
  int playerCount = 0;
  std::array<int, 2> score{};       // goals of the left and the right side
  int secondsLeft = 90;             // the clock as shown
  int clock = 0;                    // the clock as the computer sees it: remaining seconds, or elapsed in survival
  int livesLeft = 0;                // survival
  int saveMeOffersLeft = 0;         // survival: offers of one more life still to come
  bool saveMePending = false;       // survival: the offer waits for its answer
  bool started = false;             // the characters may act
  bool computerMayRun = false;
  bool goalPause = false;
  bool goldenGoalPending = false;   // the golden goal waits to be started
  bool goldenGoalOn = false;
  bool ended = false;
  std::vector<MatchEvent> events;   // this step's

  // The index of the first player on a side, or -1.
  int FirstOf(Side s) const {
    for (int i = 0; i < playerCount; ++i)
      if (players[std::size_t(i)].side == s) return i;
    return -1;
  }
};

}  // namespace sim
