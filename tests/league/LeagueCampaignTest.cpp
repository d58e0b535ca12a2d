// The amateur league played through, as a person plays it: the menu's league button, the league
// card, the open level's medal on the map, the head, ball and stadium, the versus screen, a short
// match won by one goal, the results screen and back through the menu, until league 1 opens.
#include <chrono>
#include <cstdio>

#include "competitions/FullTime.h"
#include "league/LeagueFixture.h"
#include "match/GameController.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"

namespace {

using SU = StringUtils;

class LeagueCampaign : public LeagueFixture {
 protected:
  bool In(const char* scene) const { return Scenes().activeScene() == scene; }

  void Reach(const char* scene, float timeout) {
    ASSERT_TRUE(game.RunUntil([&] { return In(scene); }, timeout)) << "never reached " << scene;
    game.RunFrames(1);
  }

  // From the level's medal to the results screen of a match won 1-0.
  void PlayLevel(int level) {
    DragTo(level);
    Tap("level_point" + std::to_string(level) + "/btn_level");
    Reach("SetupStadium", 2);
    Tap("Head1");
    Tap("btn_select");
    Tap("btn_next");
    Tap("btn_start");
    Reach("Game", 10);
    ASSERT_TRUE(GameController::Instance);
    GameController& match = *GameController::Instance;
    match.matchTime = 2;  // a short match: the clock has not started yet
    ASSERT_TRUE(game.RunUntil([&] { return match.start_game; }, 10));
    match.ScoredAgainst(true);
    Reach("FullTime", 30);
  }
};

TEST_F(LeagueCampaign, TheAmateurLeagueFromItsFirstLevelToTheNextLeague) {
  const auto start = std::chrono::steady_clock::now();
  // A returning player: the advert choice is made and today's daily reward taken, so the menu
  // opens on its mode buttons.
  game.prefs().SetInt("ads_consent", 1);
  game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Now()));
  game.Load("Menu");
  game.RunFor(6);  // the start-up loading bar
  ASSERT_TRUE(In("Menu"));
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Tap("btn_league");
    Reach("League", 5);
    game.CloseAdvert();  // every third press of a mode button shows one
    Tap("btn_league0");
    EXPECT_EQ(Picture(Level(level)), "level_unlock");
    const int before = game.prefs().GetInt(SU::str_money);
    PlayLevel(level);
    if (HasFatalFailure()) return;
    EXPECT_EQ(GameController::goals, 1);
    EXPECT_EQ(game.prefs().GetInt(SU::str_value_team_ai_league), (level - 1) % 10 + 1);
    const int reward = level == 20 ? LeagueController::kLeagueReward : 0;
    EXPECT_EQ(game.prefs().GetInt(SU::str_money), before + FullTime::instance->amountMoneyMatch + reward);
    EXPECT_EQ(game.prefs().GetInt(SU::Key(SU::str_level_open, 0)), level == 20 ? 21 : level + 1);
    if (game.Find("btn_rate_cancel")) Tap("btn_rate_cancel");  // the rate prompt of some visits
    Tap("btn_continue");
    Reach("Menu", 5);
  }
  EXPECT_EQ(game.prefs().GetInt(SU::str_mode_league), 1);
  EXPECT_EQ(game.prefs().GetInt(SU::Key(SU::str_is_achievement, 12)), 1);

  // The semi-pro league is open at its first level, numbered on from the amateur league.
  Tap("btn_league");
  Reach("League", 5);
  game.CloseAdvert();
  EXPECT_FALSE(Reacts(game.Find("btn_league2")));
  Tap("btn_league1");
  EXPECT_EQ(game.LabelText("txt_name_league"), "SEMI-PRO LEAGUE");
  EXPECT_EQ(Picture(Level(1)), "level_unlock");
  EXPECT_EQ(game.LabelText("level_point1/btn_level"), "21");
  EXPECT_FALSE(Reacts(Level(2)));
  // The amateur map shows every level won.
  Tap("btn_back_map");
  Tap("btn_league0");
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(Picture(Level(level)), "level_complete") << level;
  std::printf("20 league levels in %.1f s of wall time\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace
