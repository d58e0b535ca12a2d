// The whole offline loop as a person plays it: the menu's friend match button, both heads on the
// friend match screen, a ball and a stadium, the versus screen, a whole match played by the
// automatic player, the results screen's Continue and back in the menu, until the player has
// played from both halves of the pitch. The profile is checked after every match.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "match/AutoPlayer.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "ScreenFlowTest.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

struct Record {
  int money, win, draw, lose, level, experience;

  static Record Of(const SettingsStore& p) {
    return {p.GetInt(SU::str_money), p.GetInt(SU::win),       p.GetInt(SU::draw),
            p.GetInt(SU::lose),      p.GetInt(SU::level_user, 1), p.GetInt(SU::kn_user)};
  }
};

class FullLoop : public ScreenFlowTest {
 protected:
  // From the menu to the results screen of a friend match between two owned heads.
  void PlayFriendMatch(int player, int opponent, int ball, int stadium) {
    Tap("btn_friendmatch");
    ReachScene("FriendMatch", 2);
    game.CloseAdvert();  // every third press of a mode button shows one
    Tap(("Head" + std::to_string(player)).c_str());
    Tap("btn_select_player");
    Tap(("Head" + std::to_string(opponent)).c_str());
    Tap("btn_select_com");
    Tap("btn_start");
    ReachScene("SetupStadium", 2);
    Tap(("btn_ball" + std::to_string(ball)).c_str());
    Tap(("btn_stadium" + std::to_string(stadium)).c_str());
    Tap("btn_start");
    ReachScene("Loading", 2);
    ReachScene("Game", 10);
    FindWithTag("Player")->AddComponent<AutoPlayer>();
    // The match length, the end whistle and the wait before the results.
    ReachScene("FullTime", GameController::Instance->matchTime + 30);
    // The rating prompt opens on the 4th results screen: a player who meets it says "later".
    GameObject* later = game.Find("btn_rate_cancel");
    if (later && later->activeInHierarchy()) {
      Tap("btn_rate_cancel");
      game.RunFrames(1);
    }
  }
};

TEST_F(FullLoop, FriendMatchesFromBothHalvesSettleOnceEach) {
  const auto start = std::chrono::steady_clock::now();
  game.Load("Menu");
  game.RunFor(6);  // the start-up loading bar
  ASSERT_TRUE(In("Menu"));
  // Enough experience for many levels, so every match and every menu start must raise exactly one.
  game.prefs().SetInt(SU::kn_user, 100000);

  const int heads[][2] = {{2, 5}, {5, 1}, {3, 4}, {1, 2}, {4, 3}, {2, 4}};
  std::set<int> sides;
  int played = 0;
  for (const auto& [player, opponent] : heads) {
    if (sides.size() == 2) break;
    SCOPED_TRACE("match " + std::to_string(played) + ": head " + std::to_string(player) + " v " +
                 std::to_string(opponent));
    const Record before = Record::Of(game.prefs());
    // A ball and a stadium other than the ones in use, whose select controls are hidden.
    const int ball = (played + 1) % 8, stadium = (played + 1) % 6;
    PlayFriendMatch(player, opponent, ball, stadium);
    if (HasFatalFailure()) return;
    ++played;
    sides.insert(Loadding::leftOrRight);
    EXPECT_EQ(Loadding::teamPlayer, player);
    EXPECT_EQ(Loadding::teamAI, opponent);
    EXPECT_EQ(game.prefs().GetInt(SU::id_ball), ball);
    EXPECT_EQ(game.prefs().GetInt(SU::id_stadium), stadium);

    const int goals = GameController::goals, conceded = GameController::goalsConceded;
    const bool left = Loadding::leftOrRight == 1;
    EXPECT_EQ(game.LabelText("text_resultGoal"), left ? std::to_string(goals) + " - " + std::to_string(conceded)
                                                      : std::to_string(conceded) + " - " + std::to_string(goals));
    const int coins = goals > conceded ? std::max(300, 300 + 30 * (opponent - player)) : goals == conceded ? 150 : 0;

    // The results screen settles the match: coins, record, experience and exactly one level.
    const Record results = Record::Of(game.prefs());
    EXPECT_EQ(results.money, before.money + coins);
    EXPECT_EQ(results.win, before.win + (goals > conceded));
    EXPECT_EQ(results.draw, before.draw + (goals == conceded));
    EXPECT_EQ(results.lose, before.lose + (goals < conceded));
    EXPECT_EQ(results.level, before.level + 1);
    const int gained = results.experience + GameContent::Current().ExperienceToPass(before.level) - before.experience;
    if (goals > conceded) {
      EXPECT_GE(gained, 3);
      EXPECT_LE(gained, 5);
    } else {
      EXPECT_EQ(gained, goals == conceded ? 1 : 0);
    }

    // Continue back to the menu settles nothing more; the menu's own start raises one level.
    Tap("btn_continue");
    ReachScene("Menu", 2);
    const Record menu = Record::Of(game.prefs());
    EXPECT_EQ(menu.money, results.money);
    EXPECT_EQ(menu.win + menu.draw + menu.lose, results.win + results.draw + results.lose);
    EXPECT_EQ(menu.level, results.level + 1);
    EXPECT_EQ(game.LabelText("textMoney"), std::to_string(menu.money));
    EXPECT_EQ(game.LabelText("txt_level_user"), std::to_string(menu.level));
    std::printf("match %d: head %d v %d from the %s: %d-%d, %d coins\n", played, player, opponent,
                left ? "left" : "right", goals, conceded, coins);
  }
  EXPECT_EQ(sides.size(), 2u) << "every match was played from the same half";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d whole loops in %.1f s of wall time\n", played, seconds);
}

}  // namespace
