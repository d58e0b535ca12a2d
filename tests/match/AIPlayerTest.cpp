// The computer opponent: its tables as pure functions, and what its character starts with in the
// match scene. Its decisions and what the match makes of them: tests/sim/ComputerRulesTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "match/AIPlayer.h"
#include "match/MatchFixture.h"
#include "match/Pitch.h"
#include "platform/Random.h"
#include "sim/OpponentBrain.h"

using MODE = Menu::MODE;

namespace {

// ---- Tables ----

struct HeadRow {
  // One expected row, written out separately from the table under test so that a changed number
  // there shows up here.
  int id;
  float velocity, jumpForce, attackHeight;
};

// Rows run from id 1 to 46 without gaps, so head n is at index n - 1. The match scene test below
// indexes by that rule, so keep the order when adding a row.
const HeadRow kHeads[] = {
    {1, 310, 9, 0.5f},      {2, 309, 9.05f, 0.48f},  {3, 311, 9.02f, 0.47f},  {4, 306, 9.01f, 0.46f},
    {5, 307, 9.04f, 0.5f},  {6, 312, 9.07f, 0.5f},   {7, 316, 9.05f, 0.5f},   {8, 312, 9.15f, 0.5f},
    {9, 315, 9.1f, 0.5f},   {10, 315, 9.2f, 0.5f},   {11, 318, 9.23f, 0.5f},  {12, 317, 9.25f, 0.49f},
    {13, 318, 9.26f, 0.48f}, {14, 319, 9.22f, 0.47f}, {15, 320, 9.28f, 0.46f}, {16, 326, 9.3f, 0.45f},
    {17, 326, 9.31f, 0.44f}, {18, 327, 9.34f, 0.43f}, {19, 329, 9.32f, 0.42f}, {20, 328, 9.38f, 0.5f},
    {21, 328, 9.35f, 0.41f}, {22, 329, 9.37f, 0.4f},  {23, 332, 9.4f, 0.39f},  {24, 333, 9.38f, 0.38f},
    {25, 336, 9.38f, 0.37f}, {26, 338, 9.39f, 0.36f}, {27, 339, 9.42f, 0.34f}, {28, 340, 9.45f, 0.32f},
    {29, 341, 9.43f, 0.3f},  {30, 342, 9.45f, 0.29f}, {31, 343, 9.5f, 0.28f},  {32, 342, 9.52f, 0.27f},
    {33, 344, 9.6f, 0.26f},  {34, 347, 9.5f, 0.25f},  {35, 344, 9.55f, 0.24f}, {36, 346, 9.65f, 0.23f},
    {37, 348, 9.75f, 0.22f}, {38, 353, 9.9f, 0.21f},  {39, 353, 10, 0.2f},     {40, 355, 10.1f, 0.18f},
    {41, 358, 10.2f, 0.17f}, {42, 357, 10.2f, 0.15f}, {43, 360, 10.2f, 0.12f}, {44, 365, 10.3f, 0.11f},
    {45, 368, 10.4f, 0.1f},  {46, 370, 10.5f, 0},
};

// The ids 0 and 47 lie just outside the table at either end. The values are compared exactly, as
// they are copied and not calculated.
TEST(AIPlayerTables, EveryHeadHasItsRowAndOtherIdsNone) {
  for (const HeadRow& row : kHeads) {
    SCOPED_TRACE("head " + std::to_string(row.id));
    auto values = sim::OpponentBrain::HeadTable(row.id);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->velocity, row.velocity);
    EXPECT_EQ(values->jumpForce, row.jumpForce);
    EXPECT_EQ(values->attackHeight, row.attackHeight);
  }
  for (int id : {-1, 0, 47, 100}) EXPECT_FALSE(sim::OpponentBrain::HeadTable(id)) << id;
}

TEST(AIPlayerTables, DifficultyByModeLevelAndWinRate) {
  // From 46 % on, at level 3 and above, the factor is the win rate divided by 950, plus 0.95. That
  // gives about 0.998 at 46 %, slightly below the flat 1 used up to 45 %, and about 1.055 at 100
  // %.
  const float f46 = 46.0f / 950 + 0.95f, f100 = 100.0f / 950 + 0.95f;
  struct Case {
    const char* name;
    MODE mode;
    // The rate is wins over all matches, draws included, cut to a whole per cent: 137 of 300 is
    // 45.67 and counts as 45, 91 of 197 is 46.19 and counts as 46. With no match played the factor
    // must still come out as 1.
    int level, win, draw, lose;
    float velocity, jump;
  } cases[] = {
      {"daily challenge, new player", MODE::DAILY_CHALLENGE, 1, 0, 0, 0, 1.2f, 1.2f},
      {"daily challenge, winning player", MODE::DAILY_CHALLENGE, 5, 10, 0, 0, 1.2f, 1.2f},
      {"World Cup, level 1", MODE::WORLDCUP, 1, 0, 0, 0, 1, 1},
      {"World Cup, level 3, always wins", MODE::WORLDCUP, 3, 10, 0, 0, 1, 1},
      {"level 1", MODE::FRIENDMATCH, 1, 10, 0, 0, 0.65f, 0.7f},
      {"level 2", MODE::LEAGUE, 2, 0, 0, 3, 0.65f, 0.7f},
      {"level 3, no match yet", MODE::FRIENDMATCH, 3, 0, 0, 0, 1, 1},
      {"level 3, wins 45 %", MODE::FRIENDMATCH, 3, 45, 5, 50, 1, 1},
      {"level 3, wins 45.67 % (truncated to 45)", MODE::SIRVIVAL, 3, 137, 0, 163, 1, 1},
      {"level 3, wins 46 %", MODE::FRIENDMATCH, 3, 46, 4, 50, f46, f46},
      {"level 3, wins 46.19 % (truncated to 46)", MODE::LEAGUE, 3, 91, 0, 106, f46, f46},
      {"level 9, always wins", MODE::FAKE_ONLINE_MODE, 9, 10, 0, 0, f100, f100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIPlayer::Difficulty d = AIPlayer::DifficultyFor(c.mode, c.level, c.win, c.draw, c.lose);
    EXPECT_FLOAT_EQ(d.velocity, c.velocity);
    EXPECT_FLOAT_EQ(d.jump, c.jump);
  }
  EXPECT_LT(f46, 1.0f);
  EXPECT_NEAR(f100, 1.0553f, 1e-4);
}

// The cases sit on both edges of each band of heads. The expected x follows -3.5 / (53 - head) for
// 40 to 46, 1.25 / (47 - head) for 20 to 29 and 1.5 / (47 - head) for 10 to 19, and is 0
// elsewhere; training overrides the head with 0.6 and 8. The sweep over 47 to 60 includes 53,
// where the first divisor would be zero.
TEST(AIPlayerTables, InitialHeadingZoneAndRangeByHead) {
  struct Case {
    int head;
    bool training;
    float x, range;
  } cases[] = {
      {46, false, -3.5f / 7, 16}, {40, false, -3.5f / 13, 16}, {39, false, 0, 14},        {30, false, 0, 14},
      {29, false, 1.25f / 18, 12}, {20, false, 1.25f / 27, 12}, {19, false, 1.5f / 28, 10}, {10, false, 1.5f / 37, 10},
      {9, false, 0, 8},           {1, false, 0, 8},            {0, false, 0, 8},           {-4, false, 0, 8},
      {46, true, 0.6f, 8},        {5, true, 0.6f, 8},          {25, true, 0.6f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("head " + std::to_string(c.head) + (c.training ? " in training" : ""));
    sim::OpponentBrain::HeadingZone z = sim::OpponentBrain::InitialHeadingZone(c.head, c.training);
    EXPECT_FLOAT_EQ(z.x, c.x);
    EXPECT_FLOAT_EQ(z.rangeOfDefense, c.range);
  }
  // Ids beyond the catalogue still get a zone the physics can place.
  for (int id = 47; id <= 60; ++id) EXPECT_TRUE(std::isfinite(sim::OpponentBrain::InitialHeadingZone(id, false).x)) << id;
}

// ---- The match scene ----

// The computer's character in the match on the simulation: what it starts with.
class OpponentOnSim : public MatchFixture {
 protected:
  // Any leftOrRight other than 0 puts the human on the left and so the computer on the right. Each
  // call loads a new match, which lets the tests call it in a loop.
  void Open(int teamAI, int leftOrRight, MODE mode) {
    LoadMatch({.mode = mode, .humanOnLeft = leftOrRight != 0, .opponent = teamAI});
    game.RunFrames(1);
  }
  // There are two players, so 1 minus the human's index is the computer's. The state is looked up
  // on each call, so call it again after running frames or opening another match.
  const sim::CharacterState& computer() const { return state().players[size_t(1 - match().personIndex())]; }
};

TEST_F(OpponentOnSim, StartsWithTheHeadsValuesAndDifficultyOnItsSide) {
  struct Case {
    int head, leftOrRight;
    MODE mode;
    int level, win;
    float factorV, factorJ;
  } cases[] = {
      {1, 1, MODE::FRIENDMATCH, 1, 0, 0.65f, 0.7f},
      {46, 0, MODE::FRIENDMATCH, 3, 10, 100.0f / 950 + 0.95f, 100.0f / 950 + 0.95f},
      {23, 0, MODE::DAILY_CHALLENGE, 1, 0, 1.2f, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("head " + std::to_string(c.head));
    // The record is stored before the match opens, because the difficulty is already expected in
    // the opponent's values one frame later. With no draws or losses stored, 10 wins make 100 %.
    game.prefs().SetInt("level_user", c.level);
    game.prefs().SetInt("win", c.win);
    Open(c.head, c.leftOrRight, c.mode);
    const HeadRow& row = kHeads[c.head - 1];
    const sim::ComputerState& k = computer().computer;
    EXPECT_EQ(computer().head, c.head);
    EXPECT_EQ(k.velocity, row.velocity);
    EXPECT_EQ(k.jumpForce, row.jumpForce);
    EXPECT_EQ(k.attackHeight, row.attackHeight);
    // The table value stays as it is in velocity, and the scaled one is kept beside it: head 1 at
    // level 1 gets 0.65 * 310 = 201.5, and a jump of 0.7 * 9 = 6.3.
    EXPECT_FLOAT_EQ(k.adjustedVelocity, c.factorV * row.velocity);
    EXPECT_FLOAT_EQ(k.adjustedJump, c.factorJ * row.jumpForce);
    EXPECT_EQ(k.shoot, 11);
    EXPECT_EQ(computer().scale, 1.25f);
    // It faces the goal it attacks: on the right half it attacks the left goal.
    const bool onRight = c.leftOrRight != 0;
    EXPECT_EQ(computer().facingRight, !onRight);
    sim::OpponentBrain::HeadingZone zone = sim::OpponentBrain::InitialHeadingZone(c.head, false);
    EXPECT_EQ(k.headingZoneX, zone.x);
    EXPECT_EQ(k.rangeOfDefense, zone.rangeOfDefense);
    EXPECT_FALSE(computer().x2Used);
    EXPECT_FALSE(computer().iceUsed);
    EXPECT_EQ(state().clock, 0);
    // These three are drawn at random, so only their ranges can be checked, both ends included.
    EXPECT_TRUE(k.x2Time >= 5 && k.x2Time <= 19);
    EXPECT_TRUE(k.iceTime >= 20 && k.iceTime <= 34);
    EXPECT_TRUE(k.randomItem >= 0 && k.randomItem <= 3);
    // Stands on its kick-off spot once the match has placed it.
    game.RunFor(1);
    EXPECT_NEAR(computer().position.x, onRight ? 7.5f : -7.5f, 0.01f);
    EXPECT_NEAR(computer().position.y, pitch::kCharacterY, 0.02f);
  }
}

// Four matches is the last count without items and five the first with them, so the cases sit on
// both sides of the limit.
TEST_F(OpponentOnSim, NoItemsInTheFirstSurvivalMatches) {
  for (int matches : {0, 4, 5}) {
    std::set<int> items;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      game.prefs().SetInt("match_survival", matches);
      // Seeded before the match opens, because the item is drawn while it is being set up. Fixed
      // seeds make each run of the test draw the same items.
      SeedRandom(seed);
      Open(3, 1, MODE::SIRVIVAL);
      items.insert(computer().computer.randomItem);
    }
    // Up to the limit all eight seeds must give 0. Beyond it more than one value has to turn up,
    // which shows a real draw and not another constant.
    if (matches <= 4)
      EXPECT_EQ(items, std::set<int>{0}) << matches;
    else
      EXPECT_GT(items.size(), 1u);
  }
}

}  // namespace
