#include "OpponentBrain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sim {

namespace {

// Running speed factor, jump speed and attack height of heads 1..46: the later heads run faster,
// jump higher and chase lower balls only.
constexpr std::array<OpponentBrain::HeadRow, 46> kHeadTable{{
    {310, 9, 0.5f},      {309, 9.05f, 0.48f}, {311, 9.02f, 0.47f}, {306, 9.01f, 0.46f},
    {307, 9.04f, 0.5f},  {312, 9.07f, 0.5f},  {316, 9.05f, 0.5f},  {312, 9.15f, 0.5f},
    {315, 9.1f, 0.5f},   {315, 9.2f, 0.5f},   {318, 9.23f, 0.5f},  {317, 9.25f, 0.49f},
    {318, 9.26f, 0.48f}, {319, 9.22f, 0.47f}, {320, 9.28f, 0.46f}, {326, 9.3f, 0.45f},
    {326, 9.31f, 0.44f}, {327, 9.34f, 0.43f}, {329, 9.32f, 0.42f}, {328, 9.38f, 0.5f},
    {328, 9.35f, 0.41f}, {329, 9.37f, 0.4f},  {332, 9.4f, 0.39f},  {333, 9.38f, 0.38f},
    {336, 9.38f, 0.37f}, {338, 9.39f, 0.36f}, {339, 9.42f, 0.34f}, {340, 9.45f, 0.32f},
    {341, 9.43f, 0.3f},  {342, 9.45f, 0.29f}, {343, 9.5f, 0.28f},  {342, 9.52f, 0.27f},
    {344, 9.6f, 0.26f},  {347, 9.5f, 0.25f},  {344, 9.55f, 0.24f}, {346, 9.65f, 0.23f},
    {348, 9.75f, 0.22f}, {353, 9.9f, 0.21f},  {353, 10, 0.2f},     {355, 10.1f, 0.18f},
    {358, 10.2f, 0.17f}, {357, 10.2f, 0.15f}, {360, 10.2f, 0.12f}, {365, 10.3f, 0.11f},
    {368, 10.4f, 0.1f},  {370, 10.5f, 0},
}};

}  // namespace

std::optional<OpponentBrain::HeadRow> OpponentBrain::HeadTable(int headId) {
  if (headId < 1 || headId > int(kHeadTable.size())) return std::nullopt;
  return kHeadTable[size_t(headId - 1)];
}

int OpponentBrain::WinRate(int win, int draw, int lose) {
  const int played = win + draw + lose;
  if (played <= 0) return 0;
  return int(100.0f * float(win) / float(played));
}

OpponentBrain::Difficulty OpponentBrain::DifficultyFor(Mode mode, int levelUser, int win, int draw, int lose) {
  if (mode == Mode::DailyChallenge) return {1.2f, 1.2f};
  if (mode == Mode::WorldCup) return {};
  if (levelUser <= 2) return {0.65f, 0.7f};
  // A player who wins most matches meets a slightly stronger opponent.
  const int p = WinRate(win, draw, lose);
  if (p <= 45) return {};
  const float f = float(p) / 950.0f + 0.95f;
  return {f, f};
}

OpponentBrain::HeadingZone OpponentBrain::InitialHeadingZone(int headId, bool training) {
  const int t = headId;
  if (training) return {0.6f, 8};
  // The zone moves in front of the head for the strongest heads; the formula is meant for ids up
  // to 46 and would divide by zero at 53, so higher ids use 46's.
  if (t >= 40) return {-3.5f / float(53 - std::min(t, 46)), 16};
  if (t >= 30) return {0, 14};
  if (t >= 20) return {1.25f / float(47 - t), 12};
  if (t >= 10) return {1.5f / float(47 - t), 10};
  return {0, 8};
}

bool OpponentBrain::RetuneDue(bool survival, int remaining, int matchLength) {
  return survival ? matchLength % 3 == 0 : remaining % 3 == 0;
}

std::optional<OpponentBrain::RetuneBand> OpponentBrain::RetuneBandFor(bool survival, int clock, int headId,
                                                                      int levelUser) {
  const int t = headId;
  const bool opening = survival ? clock < 10 : clock >= 80;
  if (opening) return RetuneBand{10, 15, 7, 12, -0.3f, 0.6f};
  if (t >= 40) return RetuneBand{45, 60, 12, 16, 0.2f, 0.7f};
  if (t >= 30) return RetuneBand{35, 65, 9, 14, 0.15f, 0.86f};
  if (t >= 20) return RetuneBand{30, 65, 9, 14, 0, 0.86f};
  if (t >= 10) return RetuneBand{30, survival || levelUser >= 3 ? 70 : 45, 8, 13, -0.2f, 0.7f};
  if (t >= 1) return levelUser <= 2 ? RetuneBand{25, 35, 7, 12, -0.3f, 0.6f} : RetuneBand{30, 75, 7, 12, -0.3f, 0.6f};
  return std::nullopt;
}

float OpponentBrain::DefencePoint(Side side, float ballX) {
  // Deeper in its own half while the ball is more than 4 units into it.
  const float d = Forward(side);
  const bool ballDeepInOwnHalf = -d * ballX > 4;
  return -d * (ballDeepInOwnHalf ? 9.5f : 6.0f);
}

PlayerCommand OpponentBrain::Decide(const MatchState& s, int self, const MatchConfig& config) {
  PlayerCommand cmd;
  cmd.keepPace = true;
  const CharacterState& me = s.players[size_t(self)];
  const ComputerState& c = me.computer;
  if (s.goalPause || s.ended || !s.started || me.frozen || !s.ball.inPlay) return cmd;

  // The person it plays against: the nearest of the other side to the ball.
  int human = -1;
  for (int i = 0; i < s.playerCount; ++i) {
    const CharacterState& p = s.players[size_t(i)];
    if (p.side == me.side) continue;
    if (human < 0 || std::fabs(p.position.x - s.ball.position.x) <
                         std::fabs(s.players[size_t(human)].position.x - s.ball.position.x))
      human = i;
  }
  if (human < 0) return cmd;
  const CharacterState& h = s.players[size_t(human)];

  const float d = Forward(me.side);
  const float bx = s.ball.position.x, by = s.ball.position.y;
  const float ax = me.position.x, px = h.position.x;
  const float P = DefencePoint(me.side, bx);

  // Jump for a ball in the heading zone.
  if (c.canHead && by > kHighBallY && me.grounded && c.timeJump >= (me.big ? 1.5f : c.jumpPause)) cmd.jump = true;

  // Items. The uses are spent even when the computer does not own the item.
  const bool survival = config.firstGoalDecides;
  const int time = s.clock;
  const bool x2Time = survival ? time >= c.x2Time : 6 <= time && time <= 39;
  if (x2Time && h.canShoot && !me.x2Used && !me.frozen) cmd.x2 = true;
  const bool iceTime = survival ? time >= c.iceTime : time <= c.iceTime + 30;
  if (iceTime && me.canShoot && !me.iceUsed && !h.big && !h.frozen && -4 < bx && bx < 4) cmd.ice = true;

  // Kick: with both at the ball it pops up; a high ball waits for the fire shot.
  if (me.canShoot) {
    cmd.kick = true;
    bool bothAtTheBall = false;
    for (int i = 0; i < s.playerCount; ++i)
      bothAtTheBall |= s.players[size_t(i)].side != me.side && s.players[size_t(i)].canShoot;
    if (!bothAtTheBall && by > kHighBallY && c.timeFireBall < kFireShotDue) return cmd;
  }
  if (!s.computerMayRun) return cmd;

  // Running.
  const float D = std::fabs(bx - ax);
  const float R = c.rangeOfDefense, H = c.attackHeight;
  auto ballAheadBy = [&](float m) { return (bx - ax) * d > m; };
  const bool inFrontOfDefencePoint = (ax - P) * d > 0;
  float dir;
  if (D > 2 && by > 0.75f && ballAheadBy(0.2f)) {
    dir = 0;  // a high ball in front: wait for it to come down
  } else if (std::fabs(bx - ax) < std::fabs(bx - px) && ballAheadBy(0.2f) && by < kHighBallY) {
    dir = d;  // nearer to a low ball than the person: race for it
  } else if (std::fabs(bx - ax) <= R) {
    if (by > H - 0.25f)
      dir = inFrontOfDefencePoint ? -d : 0;  // too high to chase
    else
      dir = bx > ax ? 1 : bx < ax ? -1 : -d;  // run at it; level with it, step back
  } else {
    dir = inFrontOfDefencePoint ? -d : 0;  // out of range: fall back
  }
  cmd.keepPace = false;
  cmd.run = int8_t(dir);
  return cmd;
}

}  // namespace sim
