// The match config the scene builds for the simulation from the versus screen's choices.
#include <gtest/gtest.h>

#include "match/AIPlayer.h"
#include "match/MatchSetup.h"

namespace {

using MODE = Menu::MODE;

// Each row sets just the choices that matter to it and leaves the rest of MatchChoices at their
// defaults. Two rules are tested on both sides of their edge: World Cup stage 4 has no golden goal
// and stage 5 has one, and the computer gets no items in survival after 4 wins but does after 5.
TEST(MatchSetup, TheChoicesMakeTheMatchsRules) {
  struct Case {
    const char* name;
    MatchChoices in;
    bool goldenGoal, firstGoalDecides, computerItems, x2, ice;
  } cases[] = {
      {"friend match", {.mode = MODE::FRIENDMATCH}, false, false, true, true, true},
      {"World Cup group match", {.mode = MODE::WORLDCUP, .worldCupStage = 4}, false, false, true, true, true},
      {"World Cup knock-out match", {.mode = MODE::WORLDCUP, .worldCupStage = 5}, true, false, true, true, true},
      {"league knock-out stage number means nothing", {.mode = MODE::LEAGUE, .worldCupStage = 7}, false, false, true,
       true, true},
      {"early survival stage", {.mode = MODE::SIRVIVAL, .survivalMatchesWon = 4}, false, true, false, true, true},
      {"later survival stage without x2 left",
       {.mode = MODE::SIRVIVAL, .survivalMatchesWon = 5, .x2Left = 0},
       false,
       true,
       true,
       false,
       true},
      {"survival without ice left", {.mode = MODE::SIRVIVAL, .iceLeft = 0}, false, true, false, true, false},
      {"no items left outside survival count for nothing", {.mode = MODE::LEAGUE, .x2Left = 0, .iceLeft = 0}, false,
       false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sim::MatchConfig config = MatchSetup::ConfigFor(c.in);
    EXPECT_EQ(config.Problem(), nullptr);
    EXPECT_EQ(config.goldenGoal, c.goldenGoal);
    EXPECT_EQ(config.firstGoalDecides, c.firstGoalDecides);
    EXPECT_EQ(config.saveMeOffers, c.firstGoalDecides ? 1 : 0);  // survival offers the last life back once
    EXPECT_EQ(config.computerItems, c.computerItems);
    // No row sets humanOnLeft, so this index relies on the default putting the person on the left,
    // which is slot 0.
    const sim::PlayerConfig& person = config.players[0];
    EXPECT_EQ(person.kind, sim::PlayerKind::Person);
    EXPECT_EQ(person.x2Allowed, c.x2);
    EXPECT_EQ(person.iceAllowed, c.ice);
  }
}

// The four head values, the two heads and the level all differ, so a swapped or dropped field
// shows up.
TEST(MatchSetup, SidesHeadsValuesAndDifficultyGoIntoThePlayers) {
  for (bool left : {true, false}) {
    MatchChoices in{.mode = MODE::FRIENDMATCH, .humanOnLeft = left, .playerHead = 12, .opponentHead = 40,
                    .values = {320, 12, 9.5f, 55}, .levelUser = 3, .win = 10};
    const sim::MatchConfig config = MatchSetup::ConfigFor(in);
    // Slots follow the sides, not the kind of player: with the person on the right, the person is
    // players[1] and the computer players[0].
    const sim::PlayerConfig& person = config.players[left ? 0 : 1];
    const sim::PlayerConfig& computer = config.players[left ? 1 : 0];
    EXPECT_EQ(person.side, left ? sim::Side::Left : sim::Side::Right);
    EXPECT_EQ(person.head, 12);
    EXPECT_EQ(person.values, (sim::HeadValues{320, 12, 9.5f, 55}));
    EXPECT_EQ(computer.kind, sim::PlayerKind::Computer);
    EXPECT_EQ(computer.head, 40);
    // The expected factors come from the same function with the same level 3 and 10 wins, so this
    // checks that they are handed on, not what the numbers are.
    const AIPlayer::Difficulty d = AIPlayer::DifficultyFor(MODE::FRIENDMATCH, 3, 10, 0, 0);
    EXPECT_FLOAT_EQ(computer.speedFactor, d.velocity);
    EXPECT_FLOAT_EQ(computer.jumpFactor, d.jump);
    EXPECT_EQ(config.levelUser, 3);
  }
}

}  // namespace
