// The survival run: the stage display and lives, the stage won by the first goal, lives lost to
// conceded goals, the save-me offer, the items limited per run, and the results screen's payout.
#include <algorithm>
#include <string>

#include "app/GameContent.h"
#include "app/SelectTeam.h"
#include "competitions/FullTime.h"
#include "engine/HouseAdProvider.h"
#include "match/MatchFixture.h"
#include "match/UIManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

namespace {

using SU = StringUtils;
using MODE = Menu::MODE;

constexpr Color kLostLife{0, 0, 0, 0.6f};

class Survival : public MatchFixture {
 protected:
  void TearDown() override {
    StringUtils::item_x2_survival = StringUtils::item_ice_survival = 3;
    Time::SetTimeScale(1);
  }

  // Opens a stage of a run with this many stages won and lives left, and runs it to kick-off.
  void StartStage(int won, int lives) {
    game.prefs().SetInt(SU::match_survival, won);
    game.prefs().SetInt(SU::life_player_survival, lives);
    StartMatch({.mode = MODE::SIRVIVAL});
  }

  int Lives() const { return game.prefs().GetInt(SU::life_player_survival); }
  Color LifeColour(int i) const { return match().img_life_player->GetChild(i)->GetComponent<Image>()->color; }
  bool SaveMeOpen() const { return match().panelSaveMe->activeSelf(); }
  bool In(const char* scene) const { return Scenes().activeScene() == scene; }

  // The computer scores, and the goal pause runs out (unless the match ends meanwhile).
  void Concede() {
    match().ScoredAgainst(false);
    game.RunUntil([&] { return !match().Scored || match().EndMatch || SaveMeOpen(); }, 4);
  }
};

void ExpectColour(Color actual, Color expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

TEST_F(Survival, StageDisplayShowsTheStageAndDimsLostLives) {
  StartStage(2, 1);
  EXPECT_TRUE(match().obj_stage_survival->activeSelf());
  EXPECT_FALSE(match().obj_time->activeSelf());
  EXPECT_EQ(match().txt_stage->text, "3");
  ExpectColour(LifeColour(0), Color::White(), "life 1");
  ExpectColour(LifeColour(1), kLostLife, "life 2");
  ExpectColour(LifeColour(2), kLostLife, "life 3");
  // The clock never runs down: it reads "---" for the whole stage.
  for (int second = 0; second < 5; ++second) {
    game.RunFor(1);
    EXPECT_EQ(UIManager::Instance->timeText->text, "---");
  }
  EXPECT_EQ(state().clock, 5);  // the opponent sees the seconds played
  EXPECT_FALSE(match().EndMatch);
}

TEST_F(Survival, ConcedingCostsALifeAndNeverGoesBelowNone) {
  StartStage(0, 3);
  Concede();
  EXPECT_EQ(Lives(), 2);
  ExpectColour(LifeColour(1), Color::White(), "life 2");
  ExpectColour(LifeColour(2), kLostLife, "life 3");
  EXPECT_FALSE(match().EndMatch);
  EXPECT_FALSE(match().Scored);  // a normal kick-off followed

  // A goal against with no life left changes nothing in the store.
  game.prefs().SetInt(SU::life_player_survival, 0);
  match().ScoredAgainst(false);
  EXPECT_EQ(Lives(), 0);
}

// The last life lost: the save-me panel at the next whole second, the match frozen behind it;
// declining ends the run on the results screen.
TEST_F(Survival, LosingTheLastLifeOffersSaveMeAndDecliningEndsTheRun) {
  StartStage(1, 1);
  match().ScoredAgainst(false);
  EXPECT_EQ(Lives(), 0);
  ExpectColour(LifeColour(0), kLostLife, "life 1");
  ASSERT_TRUE(game.RunUntil([&] { return SaveMeOpen(); }, 1.02f));
  const uint32_t step = state().step;
  game.RunFor(5);  // nothing moves on while the offer is open: the match's clock stands
  EXPECT_TRUE(SaveMeOpen());
  EXPECT_EQ(state().step, step);
  EXPECT_TRUE(match().Scored);

  ASSERT_TRUE(game.Tap("btn_exit_saveme"));
  ASSERT_TRUE(game.RunUntil([&] { return In("FullTime"); }, 1));
  EXPECT_EQ(Time::timeScale(), 1);
}

// A watched video gives back one life and the stage carries on; the offer comes once per stage,
// so the next lost life ends the run at the next whole second.
TEST_F(Survival, SaveMeRestoresOneLifeOncePerStage) {
  StartStage(3, 1);
  match().ScoredAgainst(false);
  ASSERT_TRUE(game.RunUntil([&] { return SaveMeOpen(); }, 1.02f));

  // Without a video to show the offer stays open and says so.
  HouseAdProvider::Get().SetFill(false);
  ASSERT_TRUE(game.Tap("btn_watchvideo"));
  game.RunFrames(1);
  HouseAdProvider::Get().SetFill(true);
  EXPECT_TRUE(game.Find("cantLoadAds"));
  EXPECT_TRUE(SaveMeOpen());
  EXPECT_EQ(Lives(), 0);

  ASSERT_TRUE(game.Tap("btn_watchvideo"));
  ASSERT_TRUE(game.RunUntil([&] { return !SaveMeOpen(); }, 8)) << "the video never paid";
  EXPECT_FALSE(game.Find("cantLoadAds"));
  EXPECT_EQ(Lives(), 1);
  ExpectColour(LifeColour(0), Color::White(), "life 1");
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(game.RunUntil([&] { return !match().Scored; }, 4)) << "the kick-off never came";
  game.RunFor(2);
  EXPECT_FALSE(match().EndMatch);
  EXPECT_EQ(game.prefs().GetInt(SU::match_survival), 3);

  match().ScoredAgainst(false);
  EXPECT_EQ(Lives(), 0);
  ASSERT_TRUE(game.RunUntil([&] { return match().EndMatch; }, 1.02f));
  EXPECT_FALSE(SaveMeOpen());
  ASSERT_TRUE(game.RunUntil([&] { return In("FullTime"); }, 3.1f));
}

TEST_F(Survival, SurrenderLosesEveryLife) {
  StartStage(0, 3);
  match().Surrender();
  EXPECT_EQ(Lives(), 0);
  for (int i = 0; i < 3; ++i) ExpectColour(LifeColour(i), kLostLife, "life " + std::to_string(i + 1));
  EXPECT_FALSE(SaveMeOpen());
  ASSERT_TRUE(game.RunUntil([&] { return In("FullTime"); }, 3.1f));
}

// The first goal wins the stage at the next whole second and goes on to the next opponent without
// a kick-off; the 5th, 10th and 25th stage won mark their achievement, once.
TEST_F(Survival, TheFirstGoalWinsTheStageAndMilestonesMarkOnce) {
  struct Case {
    int won;          // stages won before this one
    int achievement;  // marked by winning it, or -1
    int flagBefore;   // its flag before: 0, or already raised (1) or claimed (2)
  };
  for (const Case c : {Case{3, -1, 0}, Case{4, 18, 0}, Case{4, 18, 2}, Case{9, 19, 0}, Case{24, 20, 0}}) {
    SCOPED_TRACE("stage " + std::to_string(c.won + 1) + ", flag " + std::to_string(c.flagBefore));
    for (int n = 18; n <= 20; ++n)
      game.prefs().SetInt(SU::Key(SU::str_is_achievement, n), n == c.achievement ? c.flagBefore : 0);
    StartStage(c.won, 2);
    match().ScoredAgainst(true);
    EXPECT_EQ(game.prefs().GetInt(SU::match_survival), c.won + 1);
    ASSERT_TRUE(game.RunUntil([&] { return match().EndMatch; }, 1.02f));
    for (int n = 18; n <= 20; ++n) {
      const int expected = n != c.achievement ? 0 : c.flagBefore == 0 ? 1 : c.flagBefore;
      EXPECT_EQ(game.prefs().GetInt(SU::Key(SU::str_is_achievement, n)), expected) << "achievement " << n;
    }
    game.RunFor(2.9f);
    EXPECT_TRUE(match().Scored) << "the stage's goal was kicked off";
    ASSERT_TRUE(game.RunUntil([&] { return In("Loading"); }, 0.2f));
  }
}

// A won stage is worth one or two experience points and one level at most.
TEST_F(Survival, AWonStageGivesExperience) {
  game.prefs().SetInt(SU::level_user, 1);
  game.prefs().SetInt(SU::kn_user, 100000);
  StartStage(0, 3);
  match().ScoredAgainst(true);
  game.RunFor(1.02f);
  EXPECT_EQ(game.prefs().GetInt(SU::level_user), 2);
  const int left = game.prefs().GetInt(SU::kn_user) + GameContent::Current().ExperienceToPass(1) - 100000;
  EXPECT_GE(left, 1);
  EXPECT_LE(left, 2);
}

// Items are counted for the whole run: after three ice uses the next stage has no ice button.
TEST_F(Survival, ThreeIceUsesHideTheIceButtonFromTheNextStage) {
  auto iceButton = [&] { return match().item->GetChild(1); };
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage + 1));
    StartStage(stage, 3);
    if (stage == 3) {
      EXPECT_FALSE(iceButton()->activeSelf());
      EXPECT_TRUE(match().item->GetChild(0)->activeSelf());  // the x2 was never used
      break;
    }
    auto filled = [&] { return iceButton()->GetChild(0)->GetComponent<Image>()->fillAmount >= 1; };
    ASSERT_TRUE(game.RunUntil(filled, 10));
    game.RunFrames(1);
    ASSERT_TRUE(game.Tap("btn_ice"));
    EXPECT_EQ(StringUtils::item_ice_survival, 2 - stage);
    match().ScoredAgainst(true);
    ASSERT_TRUE(game.RunUntil([&] { return In("Loading"); }, 4));
  }
}

// A run left through pause and home with its items used up takes nothing from other modes.
TEST_F(Survival, ItemsUsedUpInARunLeftHalfWayStayInOtherModes) {
  StartStage(0, 3);
  StringUtils::item_ice_survival = StringUtils::item_x2_survival = 0;  // used up in earlier stages
  ASSERT_TRUE(game.Tap("btnSetting"));
  ASSERT_TRUE(game.Tap("btn_Home"));
  ASSERT_TRUE(game.RunUntil([&] { return In("Menu"); }, 3));
  for (MODE mode : {MODE::FRIENDMATCH, MODE::LEAGUE, MODE::WORLDCUP}) {
    SCOPED_TRACE(int(mode));
    StartMatch({.mode = mode});
    EXPECT_TRUE(match().item->GetChild(0)->activeSelf()) << "x2";
    EXPECT_TRUE(match().item->GetChild(1)->activeSelf()) << "ice";
  }
}

class SurvivalResults : public ::testing::Test {
 protected:
  GameDriver game;
  bool Shown(const char* name) const {
    GameObject* obj = game.Find(name);
    return obj && obj->activeInHierarchy();
  }
};

// The run is paid from its own control, 150 and 50 per stage cleared, and a fresh run is set up;
// until then there is no way off the screen.
TEST_F(SurvivalResults, CollectPaysTheRunAndSetsUpAFreshOne) {
  struct Case {
    int stages, pays;
  };
  for (const Case c : {Case{0, 150}, Case{4, 350}, Case{12, 750}}) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages");
    Menu::mode = MODE::SIRVIVAL;
    game.prefs().SetInt(SU::id_player, 4);
    game.prefs().SetInt(SU::match_survival, c.stages);
    game.prefs().SetInt(SU::life_player_survival, 0);
    game.prefs().SetInt(SU::str_money, 1000);
    StringUtils::item_ice_survival = 0;
    StringUtils::item_x2_survival = 1;
    GameController::goals = 0;
    GameController::goalsConceded = 1;
    game.Load("FullTime");
    game.RunFrames(2);
    EXPECT_EQ(game.prefs().GetInt(SU::str_money), 1000);  // a lost match pays nothing itself
    EXPECT_EQ(game.LabelText("txt_survival_stages"), "STAGES CLEARED: " + std::to_string(c.stages));
    EXPECT_TRUE(Shown("txt_survival_stages"));
    EXPECT_FALSE(Shown("txt_full_time")) << "a survival stage has no clock";
    EXPECT_FALSE(Shown("btn_home"));
    EXPECT_FALSE(Shown("btn_continue"));
    EXPECT_FALSE(Shown("btn_replay"));
    EXPECT_FALSE(Shown("btnx2"));  // doubling waits for the run's coins

    ASSERT_TRUE(game.Tap("btn_collect_survival"));
    game.RunFrames(1);
    EXPECT_EQ(game.prefs().GetInt(SU::str_money), 1000 + c.pays);
    EXPECT_EQ(game.LabelText("text_AmoutMoneyMatch"), std::to_string(c.pays));
    EXPECT_EQ(game.prefs().GetInt(SU::life_player_survival), 3);
    EXPECT_EQ(game.prefs().GetInt(SU::match_survival), 0);
    EXPECT_EQ(StringUtils::item_ice_survival, 3);
    EXPECT_EQ(StringUtils::item_x2_survival, 3);
    EXPECT_EQ(std::count(SelectTeam::lst_id_ai.begin(), SelectTeam::lst_id_ai.end(), 4), 0);
    EXPECT_FALSE(Shown("btn_collect_survival"));
    EXPECT_TRUE(Shown("btn_home"));
    EXPECT_TRUE(Shown("btn_replay"));
    EXPECT_TRUE(Shown("btn_continue_survival"));
    EXPECT_TRUE(Shown("btnx2"));
  }
  // Play again starts the fresh run at once; a new head goes back to the head choice.
  ASSERT_TRUE(game.Tap("btn_replay"));
  game.RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "Loading");
  EXPECT_EQ(Menu::mode, MODE::SIRVIVAL);
}

}  // namespace
