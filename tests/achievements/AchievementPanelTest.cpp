// The menu's achievement panel: rows from the content, the collected and waiting counters with the
// badge, and collecting a prize.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "platform/Device.h"
#include "platform/UI.h"
#include "profile/AchiElement.h"
#include "profile/AchiManager.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

class AchievementPanel : public ::testing::Test {
 protected:
  GameDriver game;

  void SetState(int n, int state) { game.prefs().SetInt(SU::Key(SU::str_is_achievement, n), state); }
  int State(int n) const { return game.prefs().GetInt(SU::Key(SU::str_is_achievement, n)); }
  int Coins() const { return game.prefs().GetInt(SU::str_money); }

  // The menu after its start-up screen, with the panels the menu may open by itself put away, so
  // the achievement controls take the taps.
  void OpenMenu() {
    Menu::isLoadding = true;
    game.Load("Menu");
    game.RunFrames(2);
    for (const char* panel : {"obj_daily_bonus", "panelAdsPrefs", "obj_daily_challenge"})
      if (GameObject* obj = game.Find(panel)) obj->Hide();
  }
  void OpenPanel() {
    OpenMenu();
    ASSERT_TRUE(game.Tap("btn_achievement"));
    ASSERT_TRUE(Menu::instance->pn_achievement->activeSelf());
  }

  // Taps a row's prize button, scrolling the list to bring the row into view first.
  bool TapPrize(int n) {
    ScrollList& list = *game.Find("content_achi")->GetComponent<ScrollList>();
    list.SetScrollOffset(list.cellSize.y * float(n));
    game.RunFrames(1);
    return game.Tap("achi" + std::to_string(n) + "/btn_getprize");
  }

  AchiElement& Row(int n) const {
    GameObject* row = game.Find("achi" + std::to_string(n));
    EXPECT_NE(row, nullptr) << n;
    return *row->GetComponent<AchiElement>();
  }
  bool BadgeShown() const {
    return AchiManager::instance->txt_number_open_get_achi->transform().parent()->activeSelf();
  }
  bool PrizeTappable(int n) const {
    const AchiElement& row = Row(n);
    return row.obj_getprize->activeSelf() && row.obj_getprize->GetComponent<Button>()->interactable;
  }
};

TEST_F(AchievementPanel, FreshProfileListsEveryRowLocked) {
  OpenPanel();
  const auto& achievements = GameContent::Current().achievements;
  ASSERT_EQ(achievements.size(), 35u);
  for (int n = 0; n < 35; ++n) {
    SCOPED_TRACE(n);
    const AchiElement& row = Row(n);
    EXPECT_EQ(row.id, n);
    EXPECT_EQ(row.txt_index->text, std::to_string(n + 1) + ". ");
    EXPECT_EQ(row.txt_mission->text, achievements[size_t(n)].mission);
    EXPECT_EQ(row.txt_coin->text, std::to_string(achievements[size_t(n)].reward));
    EXPECT_EQ(row.img_tab->sprite, AchiManager::instance->spr_tab_gray);
    EXPECT_FALSE(PrizeTappable(n));
    EXPECT_FALSE(row.obj_ok->activeSelf());
  }
  EXPECT_EQ(game.LabelText("txt_number_achieved"), "0");
  EXPECT_FALSE(BadgeShown());
}

// The missions against named heads follow those heads' names, so renaming a head in the content
// cannot leave its achievements naming someone else.
TEST_F(AchievementPanel, RivalMissionsNameTheirHeads) {
  const GameContent& content = GameContent::Current();
  for (auto [head, first, fifth] : {std::tuple{29, 28, 29}, std::tuple{30, 30, 31}, std::tuple{45, 32, 33}}) {
    const std::string& name = content.Head(head).name;
    for (int n : {first, fifth})
      EXPECT_NE(content.achievements[size_t(n)].mission.find(name), std::string::npos) << n << " " << name;
  }
}

TEST_F(AchievementPanel, CountersAndBadgeFollowTheStoredStates) {
  struct Case {
    const char* what;
    std::map<int, int> states;
    const char* collected;
    const char* waiting;
    bool badge;
  } cases[] = {
      {"one waiting", {{5, 1}}, "0", "1", true},
      {"only collected", {{0, 2}, {21, 2}}, "2", "0", false},
      {"both", {{0, 2}, {5, 1}, {21, 1}, {34, 1}, {12, 2}}, "2", "3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.prefs().DeleteAll();
    for (auto [n, state] : c.states) SetState(n, state);
    OpenPanel();
    EXPECT_EQ(game.LabelText("txt_number_achieved"), c.collected);
    EXPECT_EQ(AchiManager::instance->txt_number_open_get_achi->text, c.waiting);
    EXPECT_EQ(BadgeShown(), c.badge);
    for (int n = 0; n < 35; ++n) {
      const int state = c.states.contains(n) ? c.states.at(n) : 0;
      EXPECT_EQ(PrizeTappable(n), state == 1) << n;
      EXPECT_EQ(Row(n).obj_ok->activeSelf(), state == 2) << n;
    }
  }
}

TEST_F(AchievementPanel, CollectingPaysThePrizeOnce) {
  game.prefs().SetInt(SU::str_money, 100);
  SetState(5, 1);
  SetState(7, 1);
  OpenPanel();
  const int prize = GameContent::Current().achievements[5].reward;

  ASSERT_TRUE(TapPrize(5));
  EXPECT_EQ(State(5), 2);
  EXPECT_TRUE(Row(5).obj_ok->activeSelf());
  EXPECT_FALSE(Row(5).obj_getprize->activeSelf());
  EXPECT_EQ(game.LabelText("txt_number_achieved"), "1");
  EXPECT_EQ(AchiManager::instance->txt_number_open_get_achi->text, "1");
  EXPECT_TRUE(BadgeShown());
  EXPECT_EQ(Coins(), 100 + prize) << "paid with the tap; the flight only shows it";
  game.RunFor(1.2f);
  EXPECT_EQ(Coins(), 100 + prize);

  TapPrize(5);  // its button is hidden now: no second payment
  game.RunFor(1.5f);
  EXPECT_EQ(Coins(), 100 + prize);

  // The last waiting prize hides the badge.
  ASSERT_TRUE(TapPrize(7));
  EXPECT_FALSE(BadgeShown());
  EXPECT_EQ(game.LabelText("txt_number_achieved"), "2");

  // A locked row's button takes no tap.
  TapPrize(6);
  EXPECT_EQ(State(6), 0);

  // The next menu shows both as collected.
  game.RunFor(1.5f);
  OpenPanel();
  EXPECT_TRUE(Row(5).obj_ok->activeSelf());
  EXPECT_TRUE(Row(7).obj_ok->activeSelf());
  EXPECT_EQ(game.LabelText("txt_number_achieved"), "2");
  EXPECT_EQ(Coins(), 100 + prize + GameContent::Current().achievements[7].reward);
}

// The prize is marked collected at the tap, so the coins must follow however soon the player moves on.
TEST_F(AchievementPanel, LeavingDuringTheFlightStillPays) {
  const int prize = GameContent::Current().achievements[9].reward;
  for (bool leaveMenu : {false, true}) {
    SCOPED_TRACE(leaveMenu ? "menu left" : "panel closed");
    game.prefs().DeleteAll();
    SetState(9, 1);
    OpenPanel();
    ASSERT_TRUE(TapPrize(9));
    ASSERT_TRUE(game.Tap("btn_close_achievement"));
    EXPECT_FALSE(Menu::instance->pn_achievement->activeSelf());
    if (leaveMenu) {
      game.Load("Gallery");
      game.RunFrames(2);
    } else {
      game.RunFor(1.2f);
    }
    EXPECT_EQ(Coins(), prize);
  }
  // Killed or quit at once, the game keeps both the collected mark and the coins.
  game.prefs().DeleteAll();
  SetState(9, 1);
  OpenPanel();
  ASSERT_TRUE(TapPrize(9));
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "after quitting" : "killed at once");
    if (quit) game.Relaunch();
    const std::unique_ptr<SettingsStore> saved = game.SavedProfile();
    EXPECT_EQ(saved->GetInt(SU::Key(SU::str_is_achievement, 9)), 2);
    EXPECT_EQ(saved->GetInt(SU::str_money), prize);
  }
}

TEST_F(AchievementPanel, TheCoinDisplayStepsDownWhileThePanelIsOpen) {
  OpenMenu();
  GameObject& money = *Menu::instance->money;
  const float y = money.transform.localPosition.y;
  ASSERT_TRUE(game.Tap("btn_achievement"));
  EXPECT_FLOAT_EQ(money.transform.localPosition.y, y - 10);
  ASSERT_TRUE(game.Tap("btn_close_achievement"));
  EXPECT_FLOAT_EQ(money.transform.localPosition.y, y);
}

}  // namespace
