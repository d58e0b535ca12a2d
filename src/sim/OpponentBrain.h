#pragma once
// The computer opponent's rules: its per-head table, difficulty and re-tune bands, and the
// decision it takes each step from the match state alone. It has no memory beyond what the state
// holds, so a person, a network client, a replay and the computer all hand the match the same
// kind of command.
#include <optional>

#include "MatchState.h"
#include "PlayerCommand.h"

namespace sim {

class OpponentBrain {
 public:
  struct HeadRow {
    float velocity, jumpForce, attackHeight;
  };
  // The row of head ids 1..46; none for any other id.
  static std::optional<HeadRow> HeadTable(int headId);
  // The values of an id outside the table.
  static constexpr HeadRow kDefaultRow{310, 9, 0.5f};

  enum class Mode { WorldCup, DailyChallenge, Other };
  struct Difficulty {
    float velocity = 1, jump = 1;
  };
  static Difficulty DifficultyFor(Mode mode, int levelUser, int win, int draw, int lose);
  // 100 x win / matches played, truncated; 0 with no match played.
  static int WinRate(int win, int draw, int lose);

  struct HeadingZone {
    float x, rangeOfDefense;
  };
  static HeadingZone InitialHeadingZone(int headId, bool training);

  // What a re-tune draws from: angle in [angleFrom, angleTo), range and h in closed intervals.
  struct RetuneBand {
    int angleFrom, angleTo;
    float rangeFrom, rangeTo, hFrom, hTo;
    bool operator==(const RetuneBand&) const = default;
  };
  static bool RetuneDue(bool survival, int remaining, int matchLength);
  static std::optional<RetuneBand> RetuneBandFor(bool survival, int clock, int headId, int levelUser);

  // The speed factor's time base: the opponent's running speed was tuned at 60 frames a second.
  static constexpr float kFrameTime = 1.0f / 60;
  static constexpr float kFireShotDue = 15;  // seconds between the computer's fire shots
  static constexpr float kHighBallY = -1;    // a ball above this is in the air, below it is kicked

  // The defence point's x: where the computer falls back to.
  static float DefencePoint(Side side, float ballX);

  // The computer's command for player `self` after the step that produced `state`.
  static PlayerCommand Decide(const MatchState& state, int self, const MatchConfig& config);
};

}  // namespace sim
