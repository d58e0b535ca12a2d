#pragma once
// What a match is played with: the players with their sides, heads and playing values, the goals
// and obstacle, the length and the rules that end it, and the seed of its random generator.
#include <cstdint>
#include <vector>

namespace sim {

enum class Side : uint8_t { Left = 0, Right = 1 };

inline constexpr Side Other(Side s) { return s == Side::Left ? Side::Right : Side::Left; }
// +1 for the side that attacks the right goal (the left side), -1 for the other.
inline constexpr float Forward(Side s) { return s == Side::Left ? 1.0f : -1.0f; }

// Who decides a character's commands. The sim applies each kind's own rules to them: a person's
// shots come from its head values and its fire charge; the computer kicks by its own shot rules.
enum class PlayerKind : uint8_t { Person = 0, Computer = 1 };

// A person's head values as the roster stores them.
struct HeadValues {
  float speed = 0, shoot = 0, jump = 0, angle = 0;
  bool operator==(const HeadValues&) const = default;
};

struct PlayerConfig {
  Side side = Side::Left;
  int head = 1;  // 1..46
  PlayerKind kind = PlayerKind::Person;
  HeadValues values;  // a person's; the computer takes its head's row of the opponent table
  // The computer's difficulty: factors on its running and jump speed.
  float speedFactor = 1, jumpFactor = 1;
  // The items this player may use in the match (survival hands out a limited number).
  bool x2Allowed = true, iceAllowed = true;
  bool operator==(const PlayerConfig&) const = default;
};

struct MatchConfig {
  std::vector<PlayerConfig> players;  // 2 (left, right) or 4 (left, right, second left, second right)
  int goalVariant = 0;                // 0 normal; 1 left low, right tall; 2 left tall, right low
  int obstacle = -1;                  // -1 none, 0..7 a cone layout
  int matchSeconds = 90;
  bool goldenGoal = false;            // a level score at 0 s plays on until the next goal
  // Survival: no clock; the persons' first goal wins, each goal against them costs a life and
  // the match is lost with the last one.
  bool firstGoalDecides = false;
  int lives = 3;                      // survival only: lives left at kick-off
  // Survival: how often the last life, once lost, may be bought back. The match then waits on
  // the answer (AnswerSaveMe) instead of ending.
  int saveMeOffers = 0;
  bool computerItems = true;          // false: the computer owns no item (the first survival stages)
  bool training = false;              // the match the training course ends with
  int levelUser = 1;                  // the player's level: the computer's re-tune depends on it
  uint64_t seed = 1;
  bool operator==(const MatchConfig&) const = default;

  // A 1v1 match of a person against the computer, the person on `personSide`.
  static MatchConfig PersonAgainstComputer(Side personSide, int personHead, HeadValues values, int computerHead,
                                           uint64_t seed);
  // Empty when the config can be played; otherwise what is wrong with it.
  const char* Problem() const;
};

}  // namespace sim
