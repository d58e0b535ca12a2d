// A profile file edited by hand (or by an attacker) with numbers no game ever stores: the game
// starts, reads each into its range, and a match is settled without dividing by zero or wrapping
// the coins round.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "profile/ProfileRanges.h"
#include "profile/StringUtils.h"
#include "services/SqliteSettingsStore.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

// A folder with a profile holding the given values, written the way the game writes them.
class HostileProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so folder_ holds the name of the created
    // folder from then on.
    folder_ = (std::filesystem::temp_directory_path() / "brovanta-hostile-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes the profile first and starts a game on it second. The inner block destroys the store,
  // closing the file before the driver gets the folder. The caller owns the returned game and can
  // end it with reset() before deleting the file.
  template <class Fill>
  std::unique_ptr<GameDriver> StartWith(Fill fill) {
    {
      auto opened = SqliteSettingsStore::Open(folder_ + "/profile.db");
      // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
      // function that returns one.
      EXPECT_TRUE(opened.store) << opened.error;
      fill(*opened.store);
    }
    GameDriver::Options options;
    options.folder = folder_;
    return std::make_unique<GameDriver>(options);
  }

  std::string folder_;
};

// A won friend match ends on the results screen.
void FinishAWin(GameDriver& game) {
  // Mode, teams and score are globals and preferences that have to be in place before FullTime
  // loads; 2 goals against 0 make it a win.
  Menu::mode = Menu::MODE::FRIENDMATCH;
  Loadding::leftOrRight = 1;
  Loadding::teamPlayer = 1;
  Loadding::teamAI = 2;
  game.prefs().SetInt(SU::value_team_ai_friendmatch, 2);
  GameController::goals = 2;
  GameController::goalsConceded = 0;
  game.Load("FullTime");
  game.RunFrames(2);
}

}  // namespace

// The values go straight into the store, past the running game, and are then read back through the
// game's own preferences. Two profiles are needed because a key holds one value at a time:
// IDPlayer is tried above its range (INT_MAX gives 46) and below it (-7 gives 1).
TEST_F(HostileProfile, EveryStoredNumberIsReadIntoItsRange) {
  struct Case {
    std::string key;
    int stored, read;
  };
  // The table is built before a game has run, so the index is written out here and compared with
  // the loaded content once the game is up.
  const int lastBall = 7;  // checked against the content below
  const std::vector<std::vector<Case>> profiles{
      {
          {"money", -5000, 0},
          {"show_rate", -11, 0},
          {"win", INT_MAX, ProfileRanges::kCounterMax},
          {"kn_user", -3, 0},
          {"level_user", 0, 1},
          {"watchads_daily", INT_MAX, ProfileRanges::kCounterMax},
          {"IDPlayer", INT_MAX, 46},
          {"point_speed3", INT_MAX, 100},
          {"point_jump45", -1, 0},
          {"level_head0", 99, 10},
          {"number_daily", 20, 13},
          {"is_achievement5", 7, 2},
          {"match_survival", 1000, 45},
          {"life_player_survival", -2, 0},
          {"indexBall", 500, lastBall},
          {"win_ai28", INT_MIN, 0},
          {"draw", 12, 12},  // in range: left alone
      },
      {
          {"money", INT_MAX, INT_MAX},
          {"level_user", INT_MAX, ProfileRanges::kCounterMax},
          {"IDPlayer", -7, 1},
          {"nunber_daily_challenge", 0, 1},
      },
  };
  for (const std::vector<Case>& cases : profiles) {
    auto game = StartWith([&](SettingsStore& p) {
      for (const Case& c : cases) p.SetInt(c.key, c.stored);
      p.SetFloat("speed0", NAN);
      // Unlike the NaN, this is an ordinary finite number, so it is brought down to the top of the
      // range, 90, and not dropped.
      p.SetFloat("angle_shoot1", 1e30f);
      p.SetString("goal", "not a number");
    });
    // Stops the test if the number of balls changes, since the indexBall row would then expect the
    // wrong limit.
    ASSERT_EQ(int(GameContent::Current().balls.size()) - 1, lastBall);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key + " stored as " + std::to_string(c.stored));
      // No row expects -999, so a key that went missing shows up as such and is not mistaken for a
      // value limited to 0.
      EXPECT_EQ(game->prefs().GetInt(c.key, -999), c.read);
    }
    EXPECT_FALSE(game->prefs().HasKey("speed0")) << "a NaN is no value; the base value comes back";
    EXPECT_FLOAT_EQ(game->prefs().GetFloat("angle_shoot1"), 90);
    EXPECT_EQ(game->prefs().GetString("goal"), "not a number") << "a text is left for its reader's default";
    // The game ends before its file is deleted. The next profile then starts empty; otherwise keys
    // it does not set, such as win or draw, would carry over.
    game.reset();
    std::filesystem::remove(folder_ + "/profile.db");
  }
}

TEST_F(HostileProfile, AMatchIsSettledWithAnyStoredVisitCountAndCoinsStopAtTheTop) {
  // Three neighbouring negative counts and the largest int are tried, as the results screen works
  // with this count while settling the match.
  for (int visits : {-10, -11, -12, INT_MAX}) {
    SCOPED_TRACE("show_rate " + std::to_string(visits));
    auto game = StartWith([&](SettingsStore& p) {
      p.SetInt("show_rate", visits);
      // Leaves room for 100 more coins, so a win paying more than that has to stop at INT_MAX.
      p.SetInt("money", INT_MAX - 100);
      p.SetInt("win", INT_MAX);
      p.SetInt("kn_user", INT_MAX);
      p.SetInt("IDPlayer", 1);
    });
    FinishAWin(*game);
    ASSERT_NE(FullTime::instance, nullptr);
    EXPECT_EQ(game->prefs().GetInt("money"), INT_MAX) << "coins stop at the top, never wrap";
    // The stored INT_MAX was cut to kCounterMax at start-up and the win added one. The limit
    // belongs to reading the profile, so a count may pass it during play.
    EXPECT_EQ(game->prefs().GetInt("win"), ProfileRanges::kCounterMax + 1);
    // A sum that had wrapped round would be negative here.
    EXPECT_GT(game->prefs().GetInt("kn_user"), 0);
    EXPECT_GT(game->prefs().GetInt("show_rate"), 0);
    game.reset();
    std::filesystem::remove(folder_ + "/profile.db");
  }
}
