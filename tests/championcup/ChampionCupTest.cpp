// The Champion Cup: a fresh ladder, one tie played through the screens, the second-leg rule of the
// results screen, renewing after a lost tie, and the cup's prize paid once per won ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/ChampionCup.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/WallClock.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;
using K = ChampionCup::Keys;

// Plays the cup through its screens and checks the ladder in the stored prefs, where its state
// lives: matchChampion is the index of the tie to play next, and each score list holds one entry
// per tie for one side and one leg.
class ChampionCupTest : public ::testing::Test {
 protected:
  GameDriver game;

  int Pref(const std::string& key, int i) const { return game.prefs().GetInt(SU::Key(key, i)); }
  int Pref(const std::string& key) const { return game.prefs().GetInt(key); }
  void SetPref(const std::string& key, int i, int v) { game.prefs().SetInt(SU::Key(key, i), v); }
  bool In(const char* scene) const { return Scenes().activeScene() == scene; }
  // False both for a missing object and for one hidden by itself or a parent, so a false answer
  // does not prove that the object exists.
  bool Shown(const std::string& name) const {
    const GameObject* obj = game.Find(name);
    return obj && obj->activeInHierarchy();
  }

  void Open() {
    // Set before the load, as no menu button is tapped on this path; OneTiePlayedThroughTheScreens
    // checks that the button sets the same mode.
    Menu::mode = Menu::MODE::CHAMPION_CUP;
    game.Load("ChampionCup");
    game.RunFrames(1);
  }

  // A failed assertion in here leaves only this helper, so the test itself goes on with its next
  // line.
  void Reach(const char* scene, float timeout) {
    ASSERT_TRUE(game.RunUntil([&] { return In(scene); }, timeout)) << "never reached " << scene;
    game.RunFrames(1);
  }

  void Tap(const std::string& control) {
    ASSERT_TRUE(game.Tap(control)) << "no " << control << " in " << Scenes().activeScene();
    game.RunFrames(1);
  }

  // Ties before `current` played with these second legs; the ladder stands at `current`.
  void PlayedUpTo(int current, int playerGoals, int aiGoals) {
    // First legs are left alone, so a test that depends on a total has to set them itself. The
    // bound keeps a full ladder of kTies within its lists.
    for (int i = 0; i < current && i < ChampionCup::kTies; ++i) {
      SetPref(K::listScorePlayer_2, i, playerGoals);
      SetPref(K::listScoreAI_2, i, aiGoals);
    }
    game.prefs().SetInt(K::matchChampion, current);
  }
};

TEST_F(ChampionCupTest, AFreshLadderDrawsEightDifferentOpponentsWithFirstLegsOfNoneToTwo) {
  Open();
  EXPECT_EQ(Pref(K::setupRoundChampionCup), 1);
  EXPECT_EQ(Pref(K::matchChampion), 0);
  std::set<int> opponents;
  for (int i = 0; i < ChampionCup::kTies; ++i) {
    SCOPED_TRACE("tie " + std::to_string(i));
    const int id = Pref(K::listAIRound, i);
    EXPECT_NE(std::find(ChampionCup::kOpponentPool.begin(), ChampionCup::kOpponentPool.end(), id),
              ChampionCup::kOpponentPool.end());
    opponents.insert(id);
    EXPECT_GE(Pref(K::listScoreAI_1, i), 0);
    EXPECT_LE(Pref(K::listScoreAI_1, i), 2);
    EXPECT_EQ(Pref(K::listScorePlayer_1, i), 0);
  }
  // Eight draws that make a set of eight hold no opponent twice.
  EXPECT_EQ(opponents.size(), 8u);
  // The first tie is open with its first leg shown, the others wait under their covers.
  EXPECT_FALSE(Shown("tie0/hidePlayer"));
  EXPECT_EQ(game.LabelText("tie0/ai_1"), std::to_string(Pref(K::listScoreAI_1, 0)));
  EXPECT_EQ(game.LabelText("tie0/caption_1"), "1ST LEG") << "a handed-over first leg is no lost tie";
  EXPECT_TRUE(Shown("tie1/hidePlayer"));
  EXPECT_FALSE(Shown("panelRenew"));
  EXPECT_FALSE(Shown("panelCup"));
}

TEST_F(ChampionCupTest, TheSecondLegEndsTheTieAndALostTotalEndsTheLadder) {
  struct Case {
    int firstLegAI, goals, conceded;
    bool through;  // false: the ladder is lost
  };
  // The player's first leg counts 0, so the tie is won when goals reach firstLegAI + conceded. In
  // the second case 1 is less than 2 + 0, and in the fourth 3 is more than 1 + 1.
  const Case cases[] = {
      {2, 2, 0, true},   // level on the total
      {2, 1, 0, false},  // a won second leg is not enough
      {0, 1, 1, true},   // goalless first leg, drawn second
      {1, 3, 1, true},
      {0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstLegAI) + " then " + std::to_string(c.goals) + "-" + std::to_string(c.conceded));
    // Put back for each case, because RecordSecondLeg moves the counter on to 4.
    game.prefs().SetInt(K::matchChampion, 3);
    SetPref(K::listScoreAI_1, 3, c.firstLegAI);
    ChampionCup::RecordSecondLeg(c.goals, c.conceded);
    EXPECT_EQ(Pref(K::listScorePlayer_2, 3), c.goals);
    EXPECT_EQ(Pref(K::listScoreAI_2, 3), c.conceded);
    EXPECT_EQ(Pref(K::matchChampion), 4) << "the tie is over either way";
    // Judges the tie just before the counter, here tie 3.
    EXPECT_EQ(ChampionCup::LadderLost(), !c.through);
  }
  // With the counter at the end there is no tie left to record.
  game.prefs().SetInt(K::matchChampion, ChampionCup::kTies);
  ChampionCup::RecordSecondLeg(5, 0);
  EXPECT_EQ(Pref(K::matchChampion), ChampionCup::kTies) << "a finished ladder stays finished";
}

TEST_F(ChampionCupTest, OneTiePlayedThroughTheScreens) {
  game.prefs().SetInt("ads_consent", 1);
  game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Now()));
  game.Load("Menu");
  game.RunFor(6);
  Tap("btn_championcup");
  Reach("ChampionCup", 2);
  EXPECT_EQ(Menu::mode, Menu::MODE::CHAMPION_CUP);
  // Both are drawn when the ladder is made, so they are read here and the later expectations
  // derived from them.
  const int opponent = Pref(K::listAIRound, 0), firstLeg = Pref(K::listScoreAI_1, 0);

  Tap("btn_start");
  Reach("SetupStadium", 2);
  Tap("Head1");
  Tap("btn_select");
  Tap("btn_next");
  Tap("btn_start");
  Reach("Loading", 2);
  EXPECT_EQ(Loadding::teamAI, opponent);
  Reach("Game", 10);
  GameController& match = *GameController::Instance;
  // One goal more than the first leg wins whatever was drawn: a first leg of 2 asks for 3 goals
  // and a match time of 14.
  const int goals = firstLeg + 1;
  match.matchTime = 2 + 4.0f * float(goals);  // time for every goal and its pause
  ASSERT_TRUE(game.RunUntil([&] { return match.start_game; }, 10));
  for (int g = 0; g < goals; ++g) {
    // The next goal waits until the pause after the last one is over, so that each call counts as
    // a goal of its own.
    ASSERT_TRUE(game.RunUntil([&] { return !match.Scored; }, 5));
    match.ScoredAgainst(true);
  }
  Reach("FullTime", 40);
  EXPECT_EQ(Pref(K::listScorePlayer_2, 0), goals);
  EXPECT_EQ(Pref(K::listScoreAI_2, 0), 0);
  EXPECT_EQ(Pref(K::matchChampion), 1);

  // The rating prompt does not have to appear, so it is closed only when it is there.
  if (game.Find("btn_rate_cancel")) Tap("btn_rate_cancel");
  Tap("btn_continue");
  Reach("ChampionCup", 2);
  EXPECT_EQ(game.LabelText("tie0/caption_2"), "Win: ");
  EXPECT_EQ(game.LabelText("tie0/textTotalPlayer"), std::to_string(goals));
  EXPECT_EQ(game.LabelText("tie0/textTotalAI"), std::to_string(firstLeg));
  EXPECT_FALSE(Shown("tie1/hidePlayer")) << "the next tie is open";
  EXPECT_TRUE(Shown("tie2/hidePlayer"));
  EXPECT_FALSE(Shown("panelRenew"));
}

TEST_F(ChampionCupTest, ALostTieOffersANewLadderFromTheFirstTie) {
  Open();
  // Written after the first Open, because drawing the ladder sets the first legs itself. The
  // second Open then shows the result of what was stored.
  SetPref(K::listScoreAI_1, 3, 1);
  PlayedUpTo(4, 0, 0);  // the last past tie lost 0-1 on the total
  Open();
  ASSERT_TRUE(Shown("panelRenew"));
  Tap("btn_renew");
  Reach("ChampionCup", 1);
  EXPECT_EQ(Pref(K::matchChampion), 0);
  // The reloaded screen has already drawn the new ladder, so the flag is back at 1.
  EXPECT_EQ(Pref(K::setupRoundChampionCup), 1);
  EXPECT_FALSE(Shown("panelRenew"));
  EXPECT_FALSE(Shown("tie0/hidePlayer"));
}

TEST_F(ChampionCupTest, TheCupsPrizeIsPaidOncePerWonLadder) {
  const int prize = GameContent::Current().champion_cup_prize;
  ASSERT_GT(prize, 0);
  game.prefs().SetInt(SU::str_money, 100);
  // The second round shows that a new ladder can earn the prize again: the money goes from 100 to
  // 100 + prize, then to 100 + 2 * prize.
  for (int ladder = 0; ladder < 2; ++ladder) {
    SCOPED_TRACE("ladder " + std::to_string(ladder));
    Open();
    // Three goals to none beat any drawn first leg, as those are 2 at most.
    PlayedUpTo(ChampionCup::kTies, 3, 0);
    Open();
    ASSERT_TRUE(Shown("panelCup"));
    EXPECT_FALSE(Shown("btn_start"));
    // The effect is looked for a moment after the panel, not in its first frame.
    game.RunFor(0.3f);
    EXPECT_TRUE(Shown("effect_Fireword"));
    Tap("btn_get_prize");
    EXPECT_EQ(Pref(SU::str_money), 100 + (ladder + 1) * prize);
    EXPECT_TRUE(Shown("panelRenew"));

    Open();  // back on the same finished ladder: the cup again, but no second prize
    ASSERT_TRUE(Shown("panelCup"));
    Tap("btn_get_prize");
    EXPECT_EQ(Pref(SU::str_money), 100 + (ladder + 1) * prize);
    // Renewing is what makes the prize payable again; opening the finished ladder once more is
    // not.
    Tap("btn_renew");
    Reach("ChampionCup", 1);
    EXPECT_EQ(Pref(K::matchChampion), 0);
  }
}

}  // namespace

TEST_F(ChampionCupTest, ALostSecondLegShowsTheTieLostAndCannotBeReplayed) {
  Open();
  SetPref(K::listScoreAI_1, 2, 2);
  PlayedUpTo(2, 1, 0);  // ties 0 and 1 won
  // Recorded as after a match, which moves the counter from 2 to 3; the checks below depend on
  // that 3.
  ChampionCup::RecordSecondLeg(1, 0);  // tie 2: 1-0, but 1-2 on the total
  Open();
  EXPECT_TRUE(Shown("panelRenew"));
  EXPECT_FALSE(Shown("btn_start")) << "the lost tie cannot be played again";
  EXPECT_EQ(game.LabelText("tie2/caption_2"), "Win: ");
  EXPECT_EQ(game.LabelText("tie2/textTotalPlayer"), "1");
  EXPECT_EQ(game.LabelText("tie2/textTotalAI"), "2");
  EXPECT_TRUE(Shown("tie3/hidePlayer")) << "the ladder ended at the lost tie";
  // Looks up the icon of a tie. The played tie 2 is checked off although it was lost, the close
  // icon stands on tie 3, where the counter is, and the tie after it is locked.
  const auto marker = [&](int i) { return game.Find("img_target" + std::to_string(i))->GetComponent<Image>()->sprite; };
  EXPECT_EQ(marker(2), "icon_check");
  EXPECT_EQ(marker(3), "icon_close");
  EXPECT_EQ(marker(4), "icon_lock");
  // Called directly because the hidden button cannot be tapped: the handler itself must refuse to
  // start, leaving both the scene and the counter as they were.
  ChampionCup::instance->ButtonStart();
  game.RunFrames(2);
  EXPECT_TRUE(In("ChampionCup"));
  EXPECT_EQ(Pref(K::matchChampion), 3);
}
