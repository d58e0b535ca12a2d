// The rate prompt on the results screen: the visits it opens on, the stars and the store page.
#include <gtest/gtest.h>

#include <string>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "platform/Device.h"
#include "profile/StringUtils.h"
#include "profile/menuRate.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

class RatePrompt : public ::testing::Test {
 protected:
  // Lives for one test, so the visit count and the rating carry over from one Visit to the next
  // until a test clears them.
  GameDriver game;

  // One more visit of the results screen, after a lost friend match.
  void Visit() {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = 1;
    Loadding::teamPlayer = 1;
    Loadding::teamAI = 2;
    GameController::goals = 0;
    GameController::goalsConceded = 1;
    game.Load("FullTime");
    game.RunFrames(2);
  }
  // The 4th visit, where the prompt first opens.
  void FourthVisit() {
    // The stored number counts visits already made, and loading the screen adds one: 3 here makes
    // the next visit the 4th.
    game.prefs().SetInt(SU::str_show_rate, 3);
    Visit();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(PromptShown());
  }

  // Goes through the instance of the loaded results screen, so call it only after a Visit.
  bool PromptShown() const { return menuRate::instance->panelRate->activeSelf(); }
  bool ResultShown() const { return FullTime::instance->obj_result->activeSelf(); }
  int RateOk() const { return game.prefs().GetInt(menuRate::kRateOk); }
  int StoreVisits() const {
    int n = 0;
    // Adds 1 for each opened address equal to the store page. Tests compare with a count taken
    // beforehand, so earlier openings do not matter.
    for (const std::string& url : Device::openedUrls()) n += url == GameContent::Current().store_url;
    return n;
  }
};

TEST_F(RatePrompt, OpensOnTheFourthFourteenthSixteenthAndEighteenthVisitOnly) {
  for (int visit = 1; visit <= 20; ++visit) {
    Visit();
    const bool expected = visit == 4 || visit == 14 || visit == 16 || visit == 18;
    EXPECT_EQ(PromptShown(), expected) << "visit " << visit;
    EXPECT_EQ(ResultShown(), !expected) << "visit " << visit;
  }
  // Visits without a prompt are counted as well.
  EXPECT_EQ(game.prefs().GetInt(SU::str_show_rate), 20);
}

TEST_F(RatePrompt, AStarRatesForGoodAndOnlyHighRatingsOpenTheStore) {
  for (int stars = 1; stars <= 5; ++stars) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    // Clears the rating left by the previous round, which would keep the prompt from opening on
    // the 4th visit.
    game.prefs().DeleteAll();
    const int before = StoreVisits();
    FourthVisit();
    ASSERT_TRUE(game.Tap("btn_star" + std::to_string(stars)));
    EXPECT_EQ(RateOk(), menuRate::kRated);
    // Stars fill from the left: with 3 stars, indexes 0 to 2 are lit and 3 and 4 are not.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menuRate::instance->starYellow[size_t(i)]->activeSelf(), i < stars) << i;

    game.RunFor(0.4f);
    EXPECT_TRUE(PromptShown()) << "the panel stays for half a second";
    EXPECT_EQ(StoreVisits(), before);
    // Now 0.6 s after the tap, past the half second.
    game.RunFor(0.2f);
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(StoreVisits(), before + (stars > 3 ? 1 : 0));

    // This range takes in visits 14, 16 and 18, where an unrated profile would see the prompt
    // again.
    for (int visit = 5; visit <= 20; ++visit) {
      Visit();
      EXPECT_FALSE(PromptShown()) << "visit " << visit;
    }
  }
}

// Declining, or rating without choosing stars, does not count as rated: the prompt comes back.
TEST_F(RatePrompt, TheButtonsLeaveThePromptScheduled) {
  struct Case {
    const char* button;
    int storeVisits;
  } cases[] = {{"btn_rate_cancel", 0}, {"btn_rate_ok", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    game.prefs().DeleteAll();
    const int before = StoreVisits();
    FourthVisit();
    ASSERT_TRUE(game.Tap(c.button));
    game.RunFor(0.6f);
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(RateOk(), 0);
    EXPECT_EQ(StoreVisits(), before + c.storeVisits);
    // Jumps ahead to the next scheduled opening instead of playing through visits 5 to 13.
    game.prefs().SetInt(SU::str_show_rate, 13);
    Visit();
    EXPECT_TRUE(PromptShown()) << "the 14th visit";
  }
}

TEST_F(RatePrompt, TheCoinIconGivesWayWhileThePromptIsOpen) {
  FourthVisit();
  // The icon is found by its place, as the first child of the money object's parent, so reordering
  // those children would make this test look at another object.
  GameObject& icon = *FullTime::instance->money->transform().parent()->transform.GetChild(0);
  EXPECT_FALSE(icon.activeSelf());
  ASSERT_TRUE(game.Tap("btn_rate_cancel"));
  game.RunFrames(1);
  EXPECT_TRUE(icon.activeSelf());
}

}  // namespace
