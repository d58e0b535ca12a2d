// The match simulation on its own: the opening, goals and the clock, determinism and replays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "SimHarness.h"

namespace {

using namespace simtest;

// ---- The match's timeline ----

TEST(MatchSim, OpeningPutsTheBallInPlayAtFourSecondsAndTheClockRunsFromThere) {
  MatchSim m(OneAgainstComputer(Side::Left, 1, 5));
  const std::vector<PlayerCommand> idle(2);
  // Times count from the start of the match, at 50 steps a second. Adding 0.5 rounds to the
  // nearest step, so 3.98 s is step 199 even if the product falls just below it. A time already
  // passed runs nothing.
  auto runTo = [&](float seconds) {
    while (m.state().step < uint32_t(seconds * 50 + 0.5f)) m.Step(idle);
  };
  // Steps 199 and 201 lie on either side of the kick-off at step 200.
  runTo(3.98f);
  EXPECT_FALSE(m.state().ball.inPlay);
  EXPECT_FALSE(m.state().started);
  runTo(4.02f);
  EXPECT_TRUE(m.state().ball.inPlay);
  EXPECT_TRUE(m.state().started);
  EXPECT_FALSE(m.state().computerMayRun);  // 1 to 2 s later
  runTo(5.02f);
  EXPECT_EQ(m.state().secondsLeft, 89);  // the clock's first second ended at 5 s
  runTo(6.02f);
  // The delay may end anywhere from 5 to 6 s, so the flag is checked only before and after that
  // span.
  EXPECT_TRUE(m.state().computerMayRun);
  EXPECT_EQ(m.state().secondsLeft, 88);
  // 4 s of opening and 90 s of play, plus one step.
  runTo(94.02f);
  EXPECT_TRUE(m.state().ended);
  EXPECT_EQ(m.state().secondsLeft, 0);
  EXPECT_TRUE(m.state().players[0].celebrate && m.state().players[1].celebrate);  // a draw
}

TEST(MatchSim, CharactersStartOnTheirSpotsFacingTheGoalTheyAttack) {
  for (Side side : {Side::Left, Side::Right}) {
    MatchSim m(OneAgainstComputer(side, 1, 5));
    for (int i = 0; i < 2; ++i) {
      const CharacterState& c = m.state().players[size_t(i)];
      // Goes by each character's side and not its index, because the person's index changes with
      // the side.
      EXPECT_FLOAT_EQ(c.position.x, c.side == Side::Left ? -7.5f : 7.5f);
      EXPECT_FLOAT_EQ(c.position.y, -2.908148f);
      EXPECT_EQ(c.facingRight, c.side == Side::Left);
    }
  }
}

TEST(MatchSim, ABadConfigIsRefusedWithItsReason) {
  MatchConfig c = OneAgainstComputer(Side::Left, 1, 1);
  // Three players: the count is what gets reported.
  c.players.push_back(c.players[0]);
  EXPECT_STREQ(c.Problem(), "a match has 2 or 4 players");
  EXPECT_THROW(MatchSim{c}, std::invalid_argument);
  // Starts from a good config again, so that each case has a single fault.
  c = OneAgainstComputer(Side::Left, 1, 1);
  c.players[1].side = Side::Left;
  EXPECT_STREQ(c.Problem(), "both sides need the same number of players");
  c = OneAgainstComputer(Side::Left, 1, 1);
  // Null means the config is fine, so this asks for some reason without fixing its wording.
  c.obstacle = 8;
  EXPECT_NE(c.Problem(), nullptr);
}

TEST(MatchSim, TwoAgainstTwoPlaysOnFourSpotsAndEndsTheSameWayTwice) {
  MatchConfig c;
  const HeadValues v = RosterValues();
  // Sides alternate, so players 0 and 2 are on the left and 1 and 3 on the right.
  c.players = {{.side = Side::Left, .head = 3, .kind = PlayerKind::Person, .values = v},
               {.side = Side::Right, .head = 9, .kind = PlayerKind::Computer, .values = {}},
               {.side = Side::Left, .head = 14, .kind = PlayerKind::Person, .values = v},
               {.side = Side::Right, .head = 30, .kind = PlayerKind::Computer, .values = {}}};
  c.seed = 2024;
  ASSERT_EQ(c.Problem(), nullptr);
  Driver first(c, Person::Auto), second(c, Person::Auto);
  // A reference into the running match: it shows the opening spots now and the final state after
  // PlayToEnd.
  const MatchState& s = first.sim().state();
  EXPECT_FLOAT_EQ(s.players[0].position.x, -7.5f);
  EXPECT_FLOAT_EQ(s.players[1].position.x, 7.5f);
  // The second player of each side stands 3 units nearer the middle than the first.
  EXPECT_FLOAT_EQ(s.players[2].position.x, -4.5f);
  EXPECT_FLOAT_EQ(s.players[3].position.x, 4.5f);
  first.PlayToEnd();
  second.PlayToEnd();
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(first.sim().Hash(), second.sim().Hash());
}

// ---- Determinism ----

TEST(MatchSimDeterminism, TheSameConfigAndCommandsGiveTheSameHashAtEveryStep) {
  Driver recorded(OneAgainstComputer(Side::Right, 33, 99), Person::Auto);
  std::vector<uint64_t> hashes;
  // Allows up to 10000 steps, or 200 s. The assertion below makes sure the match really ended, so
  // the hashes cover all of it.
  recorded.PlayToEnd(50 * 200, [&](const MatchSim& m) { hashes.push_back(m.Hash()); });
  ASSERT_TRUE(recorded.sim().state().ended);

  size_t step = 0;
  bool same = true;
  const MatchSim replayed = recorded.replay().Play([&](const MatchSim& m) {
    // The size is tested before the hash is read, so a replay longer than the recording fails
    // without reading past the end. Once false, the flag stays false.
    same = same && step < hashes.size() && m.Hash() == hashes[step];
    ++step;
  });
  EXPECT_TRUE(same) << "first differs at or before step " << step;
  // Catches a replay that stops early, which matching hashes alone would let through.
  EXPECT_EQ(step, hashes.size());
  EXPECT_EQ(replayed.Hash(), recorded.replay().finalHash);
  EXPECT_EQ(replayed.state().score, recorded.sim().state().score);
}

TEST(MatchSimDeterminism, AHundredMatchesSteppedTogetherEndAsEachDoesAlone) {
  constexpr int kMatches = 100;
  // Depends on i alone, because it is called twice for each match and both calls must give the
  // same config.
  auto config = [](int i) {
    // 7 has no factor in common with 46, so any 46 matches in a row use every head from 1 to 46
    // once. For example, i = 7 gives 49 % 46 = 3, hence head 4.
    MatchConfig c = OneAgainstComputer(i % 2 ? Side::Left : Side::Right, 1 + (i * 7) % 46, uint64_t(1000 + i),
                                       1 + (i * 11) % 46);
    // Lengths of 20 to 24 s make the matches end at different steps.
    c.matchSeconds = 20 + i % 5;
    c.obstacle = i % 9 - 1;
    c.goalVariant = i % 3;
    // Picks out the computer, whose index depends on the side, and gives it a factor from 0.65 to
    // 0.74.
    c.players[size_t(c.players[0].kind == PlayerKind::Computer ? 0 : 1)].speedFactor = 0.65f + 0.01f * float(i % 10);
    return c;
  };
  // Alone, one after the other: each match's final hash and score.
  std::vector<uint64_t> alone;
  std::vector<std::array<int, 2>> aloneScore;
  std::vector<Replay> logs;
  for (int i = 0; i < kMatches; ++i) {
    Driver d(config(i), i % 3 ? Person::Auto : Person::Idle);
    d.PlayToEnd();
    alone.push_back(d.sim().Hash());
    aloneScore.push_back(d.sim().state().score);
    logs.push_back(d.replay());
  }
  // Together: one step of every match in turn, each fed its own log.
  std::vector<MatchSim> together;
  // All the matches are alive at once and take turns, so any state shared between them would
  // change a hash.
  for (int i = 0; i < kMatches; ++i) together.emplace_back(config(i));
  bool more = true;
  for (size_t step = 0; more; ++step) {
    more = false;
    for (int i = 0; i < kMatches; ++i) {
      // A match whose log has run out stays as it ended while the others go on; the loop stops
      // once no log has a step left.
      if (step >= logs[size_t(i)].steps.size()) continue;
      more = true;
      MatchSim& m = together[size_t(i)];
      // No time passes while a golden goal waits to be started, so without this call the logged
      // commands would be lost on a standing match.
      if (m.state().goldenGoalPending) m.StartGoldenGoal();
      m.Step(logs[size_t(i)].steps[step]);
    }
  }
  for (int i = 0; i < kMatches; ++i) {
    EXPECT_EQ(together[size_t(i)].Hash(), alone[size_t(i)]) << "match " << i;
    EXPECT_EQ(together[size_t(i)].state().score, aloneScore[size_t(i)]) << "match " << i;
  }
}

// ---- Replay files ----

TEST(Replay, AFileHoldsTheConfigAndTheLogAndPlaysBackToTheRecordedEnd) {
  MatchConfig config = OneAgainstComputer(Side::Left, 40, 1234);
  config.goldenGoal = true;
  config.obstacle = 3;
  Driver recorded(config, Person::Auto);
  recorded.PlayToEnd();
  const Replay& r = recorded.replay();
  const std::string path = (std::filesystem::temp_directory_path() / "brovanta-sim-test.replay").string();
  std::string error;
  ASSERT_TRUE(r.Save(path, &error)) << error;
  EXPECT_LT(std::filesystem::file_size(path), 30000u);  // a 90-s match is a few kilobytes
  std::optional<Replay> loaded = Replay::Load(path, &error);
  ASSERT_TRUE(loaded) << error;
  // Config and steps are compared as well as the hash, so a failure tells a file fault from a
  // playback fault.
  EXPECT_EQ(loaded->config, config);
  EXPECT_EQ(loaded->steps, r.steps);
  const MatchSim played = loaded->Play();
  EXPECT_EQ(played.Hash(), r.finalHash);
  EXPECT_EQ(played.state().score[0], r.leftScore);
  EXPECT_EQ(played.state().score[1], r.rightScore);
  std::filesystem::remove(path);
}

TEST(Replay, ASurrenderIsKeptInTheLog) {
  Driver d(OneAgainstComputer(Side::Right, 5, 8), Person::Idle);
  for (int i = 0; i < 300; ++i) d.Step();
  Replay r = d.replay();
  // The person is on the right and so is player 1, the second command. The copy's finalHash
  // belongs to the log before this step, which is why the score is checked below.
  r.steps.push_back({{}, {.surrender = true}});
  std::string error;
  std::optional<Replay> back = Replay::Decode(r.Encode(), &error);
  ASSERT_TRUE(back) << error;
  const MatchSim m = back->Play();
  EXPECT_TRUE(m.state().ended);
  EXPECT_EQ(m.state().score[size_t(Side::Right)], 0);
  EXPECT_EQ(m.state().score[size_t(Side::Left)], 3);
}

// What the game does between steps is in the file and plays back: a survival stage against a
// person who never moves (the computer takes the one life, the offer is taken, the next goal ends
// the stage), and a timed match with a goal set up by hand and a restart. A file of the first
// version (no save-me offers, no actions) still plays.
TEST(Replay, ActionsBetweenStepsAreKeptInTheLog) {
  MatchConfig survival = OneAgainstComputer(Side::Right, 46, 21);
  survival.firstGoalDecides = true;
  survival.lives = 1;
  survival.saveMeOffers = 1;
  Driver d(survival, Person::Idle);
  // Stops as soon as the offer is pending, or after 300 s.
  for (int i = 0; i < 50 * 300 && !d.sim().state().saveMePending; ++i) d.Step();
  ASSERT_TRUE(d.sim().state().saveMePending);
  d.AnswerSaveMe(true);
  d.PlayToEnd(50 * 300);
  ASSERT_TRUE(d.sim().state().ended);

  Driver timed(OneAgainstComputer(Side::Left, 12, 5), Person::Auto);
  for (int i = 0; i < 50 * 20; ++i) timed.Step();
  timed.AwardGoal(Side::Right);
  // Half a second, so the restart falls inside the pause after the goal.
  for (int i = 0; i < 25; ++i) timed.Step();
  timed.Restart();
  timed.PlayToEnd();

  for (Driver* recorded : {&d, &timed}) {
    const Replay& r = recorded->replay();
    // With no actions recorded, the comparisons below would pass without testing them.
    ASSERT_FALSE(r.actions.empty());
    std::string error;
    std::optional<Replay> back = Replay::Decode(r.Encode(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->config, r.config);
    EXPECT_EQ(back->actions, r.actions);
    const MatchSim played = back->Play();
    EXPECT_TRUE(played.state().ended);
    EXPECT_EQ(played.Hash(), r.finalHash);
  }
  // Without the answer the stage waits on the offer for ever.
  Replay unanswered = d.replay();
  // The steps logged after the offer are still fed in, but change nothing while it waits.
  unanswered.actions.clear();
  EXPECT_TRUE(unanswered.Play().state().saveMePending);

  // The first version: no offers in the settings, no actions after the surrenders.
  Driver first(OneAgainstComputer(Side::Left, 5, 8), Person::Auto);
  for (int i = 0; i < 500; ++i) first.Step();
  first.Finish();
  std::string v1 = first.replay().Encode();
  // Byte 4 holds the version and byte 5 the number of players.
  v1[4] = 1;
  // 20 is the 4-byte count plus the trailer. It fits only because this match has no actions;
  // entries would stand between the two.
  v1.erase(v1.size() - 20, 4);  // the action count, before the 16-byte trailer
  // A fixed offset: it moves if a field before it is added or changes size.
  v1.erase(86, 4);              // the offers, after the lives
  std::string error;
  std::optional<Replay> old = Replay::Decode(v1, &error);
  ASSERT_TRUE(old) << error;
  // With the offers missing from the file, decoding has to fill in the same value the config had.
  EXPECT_EQ(old->config, first.replay().config);
  EXPECT_EQ(old->Play().Hash(), first.sim().Hash());
}

TEST(Replay, DamagedFilesAreRefusedWithAReason) {
  Driver d(OneAgainstComputer(Side::Left, 5, 8), Person::Auto);
  for (int i = 0; i < 500; ++i) d.Step();
  const std::string good = d.replay().Encode();
  std::string error;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a replay", "hello world, not a replay"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut in the settings", good.substr(0, 20)},
      {"trailing bytes", good + "x"},
      {"three players", [&] {
         std::string b = good;
         b[5] = 3;
         return b;
       }()},
      {"another version", [&] {
         std::string b = good;
         b[4] = 9;
         return b;
       }()},
      {"an unknown action between steps", [&] {
         Replay r = d.replay();
         // The step is valid, so only the unknown action can be the reason for refusal.
         r.actions.push_back({3, ReplayAction(9)});
         return r.Encode();
       }()},
      {"an action after the end of the log", [&] {
         Replay r = d.replay();
         // One more than the number of steps, so playback would never reach it.
         r.actions.push_back({uint32_t(r.steps.size() + 1), ReplayAction::Restart});
         return r.Encode();
       }()},
  };
  for (const Case& c : cases) {
    // Cleared so that the reason from the case before can't pass for this one.
    error.clear();
    EXPECT_FALSE(Replay::Decode(c.bytes, &error)) << c.name;
    EXPECT_NE(error.find("not a readable replay"), std::string::npos) << c.name << ": " << error;
  }
  // A file that can't be opened gives another reason than one with bad content.
  EXPECT_FALSE(Replay::Load("/nonexistent/dir/x.replay", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
