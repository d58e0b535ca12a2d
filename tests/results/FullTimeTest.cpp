// The results screen settling offline matches: coins, record, experience and level, the match
// achievements, the score in the order of the sides, and the ways out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/FriendMatchController.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

// The cases below fill this by position, so the order of the fields matters: {3, 1, 2, 10} is a
// 3-1 win of head 2 over head 10 with the human on the left. Head ids count from 1, while the
// catalogue arrays and the per-head win keys count from 0.
struct Match {
  int goals = 0, conceded = 0;
  int player = 1, opponent = 2;
  bool humanOnLeft = true;
};

// Each test gets a new fixture and so its own driver, but the match's outcome travels through
// static fields that outlive it. Finish therefore writes all of those it uses every time, and a
// test may call it repeatedly to play several matches on the same preferences.
class FullTimeTest : public ::testing::Test {
 protected:
  GameDriver game;

  // Leaves what a finished friend match leaves behind and opens the results screen.
  void Finish(const Match& m) {
    // The mode, sides, heads and goals are all in place before the scene loads, because the
    // settling happens while it opens: the tests check the preferences right after Finish.
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = m.humanOnLeft ? 1 : 0;
    Loadding::teamPlayer = m.player;
    Loadding::teamAI = m.opponent;
    game.prefs().SetInt(SU::id_player, m.player);
    game.prefs().SetInt(SU::value_team_ai_friendmatch, m.opponent);
    GameController::goals = m.goals;
    GameController::goalsConceded = m.conceded;
    game.Load("FullTime");
    game.RunFrames(2);
  }

  // A key that was never written reads as def, so after DeleteAll a check for 0 also holds for a
  // counter the match did not touch.
  int Pref(const std::string& key, int def = 0) const { return game.prefs().GetInt(key, def); }
  // 0 is not reached, 1 is reached, and 2 is reached with its prize collected.
  int Achievement(int id) const { return Pref(SU::Key(SU::str_is_achievement, id)); }
  std::string Banner() const { return FullTime::instance->img_Result->sprite; }
};

// A win over a higher head pays 300 plus 30 per step between the ids: head 2 beating head 10 is 8
// steps, 300 + 240 = 540. With the heads swapped the difference is not subtracted, so the win
// still pays 300.
TEST_F(FullTimeTest, PaysCoinsAndCountsTheResult) {
  struct Case {
    const char* what;
    Match match;
    int coins;
    int win, draw, lose;
    const char* banner;  // the prefix of the banner's pictures
  } cases[] = {
      {"a win against a higher head pays 30 more per step", {3, 1, 2, 10}, 540, 1, 0, 0, "result_win_"},
      {"a win against a lower head pays the floor", {3, 1, 10, 2}, 300, 1, 0, 0, "result_win_"},
      {"a win against the same head", {1, 0, 5, 5}, 300, 1, 0, 0, "result_win_"},
      {"a draw with goals", {2, 2, 2, 10}, 150, 0, 1, 0, "result_draw_"},
      {"a goalless draw", {0, 0, 10, 2}, 150, 0, 1, 0, "result_draw_"},
      {"a loss pays nothing", {0, 4, 2, 10}, 0, 0, 0, 1, "result_lose_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before has settled, so the win, draw and loss counters can be compared
    // with absolute values.
    game.prefs().DeleteAll();
    game.prefs().SetInt(SU::str_money, 1000);
    Finish(c.match);
    EXPECT_EQ(Pref(SU::str_money), 1000 + c.coins);
    EXPECT_EQ(game.LabelText("text_AmoutMoneyMatch"), std::to_string(c.coins));
    EXPECT_EQ(game.LabelText("money"), std::to_string(1000 + c.coins));
    EXPECT_EQ(Pref(SU::win), c.win);
    EXPECT_EQ(Pref(SU::draw), c.draw);
    EXPECT_EQ(Pref(SU::lose), c.lose);
    // rfind with position 0 can match only at the start, which makes this a prefix check: the rest
    // of the picture's name may vary.
    EXPECT_EQ(Banner().rfind(c.banner, 0), 0u) << Banner();
    EXPECT_EQ(FullTime::instance->btnx2->activeSelf(), c.coins > 0) << "no x2 video on a reward of 0";
  }
}

// The three matches share one set of preferences, so the totals build up: a win adds 3 to 5, a
// draw exactly 1 and a loss nothing. The win's amount is only known as a range, so the later
// checks are relative to what it gave.
TEST_F(FullTimeTest, ExperienceGrowsByTheResult) {
  Finish({2, 0});
  const int afterWin = Pref(SU::kn_user);
  EXPECT_GE(afterWin, 3);
  EXPECT_LE(afterWin, 5);
  Finish({1, 1});
  EXPECT_EQ(Pref(SU::kn_user), afterWin + 1);
  Finish({0, 1});
  EXPECT_EQ(Pref(SU::kn_user), afterWin + 1);
  EXPECT_EQ(Pref(SU::win), 1);
  EXPECT_EQ(Pref(SU::draw), 1);
  EXPECT_EQ(Pref(SU::lose), 1);
  EXPECT_EQ(Pref(SU::level_user, 1), 1);
}

TEST_F(FullTimeTest, OneLevelPerMatchAtMostAndTheRestIsKept) {
  const GameContent& content = GameContent::Current();
  const int first = content.ExperienceToPass(1), second = content.ExperienceToPass(2);
  // Enough for two levels with 50 left over. The first match takes only the price of level 1 and
  // leaves second + 50, the next takes second and leaves 50, and the third finds too little to
  // rise again.
  game.prefs().SetInt(SU::kn_user, first + second + 50);
  Finish({0, 3});  // a loss adds no experience
  EXPECT_EQ(Pref(SU::level_user), 2);
  EXPECT_EQ(Pref(SU::kn_user), second + 50);
  Finish({0, 3});
  EXPECT_EQ(Pref(SU::level_user), 3);
  EXPECT_EQ(Pref(SU::kn_user), 50);
  Finish({0, 3});
  EXPECT_EQ(Pref(SU::level_user), 3);
}

// Starting five levels past the table's size, a lookup by level has no entry of its own. The last
// entry is the price instead: last + 7 pays for one level and leaves 7.
TEST_F(FullTimeTest, LevelsPastTheEndOfTheTableNeedItsLastEntry) {
  const std::vector<int>& table = GameContent::Current().kn_level_user;
  const int levels = int(table.size()), last = table.back();
  game.prefs().SetInt(SU::level_user, levels + 5);
  game.prefs().SetInt(SU::kn_user, last + 7);
  Finish({0, 3});
  EXPECT_EQ(Pref(SU::level_user), levels + 6);
  EXPECT_EQ(Pref(SU::kn_user), 7);
}

// The thresholds are 5, 10 and 15 goals, each inclusive, and one match can raise several: 10 goals
// raise 25 and 26 but not 27. The expected bools compare as 0 and 1, so a reached achievement must
// hold exactly 1.
TEST_F(FullTimeTest, GoalsInAMatchRaiseTheirAchievements) {
  struct Case {
    int goals;
    bool a25, a26, a27;
  } cases[] = {{4, false, false, false}, {5, true, false, false}, {10, true, true, false}, {15, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goals) + " goals");
    game.prefs().DeleteAll();
    Finish({c.goals, 1});
    EXPECT_EQ(Achievement(25), c.a25);
    EXPECT_EQ(Achievement(26), c.a26);
    EXPECT_EQ(Achievement(27), c.a27);
  }
}

// 15 goals meet all three goal thresholds, so the match has reason to raise 25 as well. Its 2 must
// survive, since a 1 written over it would turn a collected prize back into one merely reached,
// while 26 still goes from 0 to 1.
TEST_F(FullTimeTest, AnAchievementAlreadyReachedOrCollectedIsLeftAlone) {
  game.prefs().SetInt(SU::Key(SU::str_is_achievement, 25), 2);  // its prize already collected
  Finish({15, 0});
  EXPECT_EQ(Achievement(25), 2);
  EXPECT_EQ(Achievement(26), 1);
}

// An achievement is raised when the count lands exactly on 1, 5, 10 or 15. A count of 4 becomes 5
// and raises 22, but 5 becomes 6 and raises nothing, even though 22 is still unset after
// DeleteAll.
TEST_F(FullTimeTest, CleanSheetsCountWhetherWonOrDrawn) {
  struct Case {
    const char* what;
    Match match;
    int before;         // "keep_goal" before the match
    int achievement;    // raised by this clean sheet, 0 for none
  } cases[] = {
      {"the first, won", {1, 0}, 0, 21},          {"the fifth, a goalless draw", {0, 0}, 4, 22},
      {"the fifth, won", {3, 0}, 4, 22},          {"the sixth", {2, 0}, 5, 0},
      {"the tenth", {0, 0}, 9, 23},               {"the fifteenth", {1, 0}, 14, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.prefs().DeleteAll();
    game.prefs().SetInt(SU::str_keep_goal, c.before);
    Finish(c.match);
    EXPECT_EQ(Pref(SU::str_keep_goal), c.before + 1);
    // The comparison gives 1 for the expected id and 0 for the others, so an expected achievement
    // of 0 requires all four to stay unset.
    for (int id : {21, 22, 23, 24}) EXPECT_EQ(Achievement(id), id == c.achievement) << "achievement " << id;
  }
  game.prefs().DeleteAll();
  game.prefs().SetInt(SU::str_keep_goal, 4);
  Finish({3, 1});  // a conceded goal counts nothing
  EXPECT_EQ(Pref(SU::str_keep_goal), 4);
  EXPECT_EQ(Achievement(22), 0);
}

// Heads 29, 30 and 45 each have a pair of achievements, for the first and the fifth win against
// them. With 4 wins before, beating head 29 makes 5 and raises 29 but not 28; a third win over
// head 45, or a first over head 12, raises none.
TEST_F(FullTimeTest, WinsAgainstNamedHeadsAndAgainstEveryHead) {
  struct Case {
    int opponent, winsBefore, achievement;
  } cases[] = {{29, 0, 28}, {29, 4, 29}, {30, 0, 30}, {30, 4, 31}, {45, 0, 32}, {45, 4, 33}, {45, 2, 0}, {12, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("head " + std::to_string(c.opponent) + " after " + std::to_string(c.winsBefore) + " wins");
    game.prefs().DeleteAll();
    // The win counters are indexed from 0, so head 29 is stored under index 28.
    game.prefs().SetInt(SU::Key(SU::str_win_ai, c.opponent - 1), c.winsBefore);
    Finish({2, 1, 1, c.opponent});
    EXPECT_EQ(Pref(SU::Key(SU::str_win_ai, c.opponent - 1)), c.winsBefore + 1);
    for (int id = 28; id <= 33; ++id) EXPECT_EQ(Achievement(id), id == c.achievement) << "achievement " << id;
  }

  game.prefs().DeleteAll();
  // Every head but index 6, which is head 7, has been beaten once. That leaves a single win
  // missing, so the draw below must not complete the set and the win after it must.
  for (int i = 0; i < GameContent::kHeadCount; ++i)
    if (i != 6) game.prefs().SetInt(SU::Key(SU::str_win_ai, i), 1);
  Finish({0, 0, 1, 7});
  EXPECT_EQ(Achievement(34), 0) << "a draw is no win";
  Finish({2, 0, 1, 7});
  EXPECT_EQ(Achievement(34), 1);
}

// The human is head 4 and the opponent head 17, found at indexes 3 and 16. Goals are stored from
// the human's view, so 3 scored and 1 conceded reads "3 - 1" on the left and "1 - 3" on the right,
// with names and pictures changing sides too.
TEST_F(FullTimeTest, TheScoreAndTheSidesFollowThePlayersHalf) {
  struct Case {
    bool humanOnLeft;
    const char *score, *left, *right;
  } cases[] = {{true, "3 - 1", "player", "opponent"}, {false, "1 - 3", "opponent", "player"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.humanOnLeft ? "on the left" : "on the right");
    Finish({3, 1, 4, 17, c.humanOnLeft});
    const auto& heads = SelectTeam::Instance->AI_Head;
    const auto name = [&](const std::string& who) { return GameContent::DisplayName(heads[who == "player" ? 3 : 16].name); };
    const auto art = [&](const std::string& who) { return heads[who == "player" ? 3 : 16].art; };
    EXPECT_EQ(game.LabelText("text_resultGoal"), c.score);
    EXPECT_EQ(game.LabelText("text_TeamNameLeft"), name(c.left));
    EXPECT_EQ(game.LabelText("text_TeamNameRight"), name(c.right));
    EXPECT_EQ(FullTime::instance->head_Left->sprite, art(c.left));
    EXPECT_EQ(FullTime::instance->head_Right->sprite, art(c.right));
    // The std::string makes this compare the text; two const char pointers would compare
    // addresses.
    EXPECT_EQ(FullTime::instance->body_Left->sprite, SelectTeam::Instance->sp_Body[c.left == std::string("player") ? 3 : 16].art);
  }
}

TEST_F(FullTimeTest, TheMatchMusicStopsAndTheMenuMusicIsMuted) {
  Finish({1, 0});  // builds the sound catalogue
  // Both sounds are put in the opposite of the expected state, so the second Finish has to change
  // them itself for the checks to pass.
  Sounds().musicBG->mute = false;
  Sounds().musicMatch->Play();
  Finish({1, 0});
  EXPECT_FALSE(Sounds().musicMatch->isPlaying());
  EXPECT_TRUE(Sounds().musicBG->mute);
}

// The 2-0 win of head 2 over head 10 pays 540 into an empty purse. Settling again on the way out
// would add to the coins or make the win count 2.
TEST_F(FullTimeTest, TheWaysOutSettleNothingMore) {
  struct Case {
    const char* what;
    std::function<void(GameDriver&)> act;
    const char* scene;
  } cases[] = {
      {"Continue", [](GameDriver& g) { EXPECT_TRUE(g.Tap("btn_continue")); }, "Menu"},
      {"Home", [](GameDriver& g) { EXPECT_TRUE(g.Tap("btn_home")); }, "Menu"},
      {"the space key plays the match again", [](GameDriver& g) { g.PressKey(Key::Space); }, "Game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.prefs().DeleteAll();
    Finish({2, 0, 2, 10});
    c.act(game);
    game.RunFrames(2);
    EXPECT_EQ(Scenes().activeScene(), c.scene);
    EXPECT_EQ(Pref(SU::str_money), 540);
    EXPECT_EQ(Pref(SU::win), 1);
  }
}

// Replaying with space would pay a daily-challenge stake again without a new bet, or count a
// tournament match twice: the shortcut is only there for matches that stand on their own.
TEST_F(FullTimeTest, TheSpaceKeyReplaysOnlyMatchesThatStandAlone) {
  const struct {
    Menu::MODE mode;
    bool replays;
  } cases[] = {{Menu::MODE::FRIENDMATCH, true}, {Menu::MODE::LEAGUE, true},
               {Menu::MODE::DAILY_CHALLENGE, false}, {Menu::MODE::WORLDCUP, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Finish({2, 0, 2, 10});
    // Set only after Finish, which always writes the friend-match mode: the match is settled as a
    // friendly, and the mode under test is in force when the key is pressed.
    Menu::mode = c.mode;
    game.PressKey(Key::Space);
    game.RunFrames(2);
    EXPECT_EQ(Scenes().activeScene() == "Game", c.replays);
  }
}

}  // namespace

// A friendly between two people on one device shows the winner by side and settles nothing.
TEST_F(FullTimeTest, AFriendlyForTwoShowsTheWinnerBySideAndPaysNothing) {
  struct Case {
    int left, right;
    const char* shown;
  };
  for (const Case& c : {Case{3, 1, "LEFT WINS - PLAYER 1"}, Case{0, 2, "RIGHT WINS - PLAYER 2"}, Case{15, 15, "DRAW"}}) {
    SCOPED_TRACE(c.shown);
    game.prefs().SetInt(SU::str_money, 1000);
    game.prefs().SetInt(SU::id_player2, 4);
    // Set before Finish so the flag is already there when the results screen loads. Being static,
    // it would carry over into later tests, hence the reset after the loop.
    FriendMatchController::twoPlayers = true;
    // Here goals belong to the left side and conceded to the right. Heads 2 and 4 are the
    // catalogue's indexes 1 and 3, as the name checks below expect.
    Finish({.goals = c.left, .conceded = c.right, .player = 2, .opponent = 4});
    EXPECT_EQ(game.LabelText("txt_friendly_result"), c.shown);
    EXPECT_EQ(game.LabelText("text_resultGoal"), std::to_string(c.left) + " - " + std::to_string(c.right));
    const SelectTeam& cat = *SelectTeam::Instance;
    EXPECT_EQ(game.LabelText("text_TeamNameLeft"), GameContent::DisplayName(cat.AI_Head[1].name));
    EXPECT_EQ(game.LabelText("text_TeamNameRight"), GameContent::DisplayName(cat.AI_Head[3].name));
    EXPECT_EQ(game.Find("objMoneyMatch"), nullptr);
    EXPECT_EQ(game.Find("btnx2"), nullptr);
    EXPECT_EQ(game.Find("img_Result"), nullptr);
    EXPECT_NE(game.Find("txt_friendly_note"), nullptr);
    EXPECT_EQ(FullTime::instance->amountMoneyMatch, 0);
    game.RunFrames(2);
    EXPECT_EQ(Pref(SU::str_money), 1000);
    // Nothing is deleted between the three friendlies, so these zeros also show that none of the
    // earlier ones left a trace. Index 3 is the win counter of head 4, the second player's head.
    for (const std::string& key : {SU::win, SU::draw, SU::lose, SU::kn_user, SU::str_keep_goal, SU::Key(SU::str_win_ai, 3)})
      EXPECT_EQ(Pref(key), 0) << key;
    // The 15-15 draw has enough goals to raise 25, 26 and 27 in an ordinary match, so their
    // staying 0 shows the goal achievements are skipped as well.
    for (int id : {5, 21, 25, 26, 27}) EXPECT_EQ(Achievement(id), 0) << id;
    EXPECT_TRUE(game.Tap("btn_continue"));
    game.RunFrames(2);
    EXPECT_EQ(Pref(SU::str_money), 1000);
  }
  FriendMatchController::twoPlayers = false;
}
