/*
 * Taps through the choice of head, ball and stadium, and checks what the screen shows, what it
 * stores in the preferences and which scene follows. Each test opens the scene in one mode,
 * because the mode decides whether there is a head step before the ball step and where back leads.
 * Results are read in two ways: by object name, which finds only active objects, and through the
 * statics of SetupStatium and SelectTeam, which the tests use once the scene is open.
 */
#include <algorithm>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/SelectTeam.h"
#include "competitions/SetupStatium.h"
#include "engine/AudioSystem.h"
#include "profile/StringUtils.h"
#include "SetupFixture.h"

using MODE = Menu::MODE;

namespace {

// Head ids start at 1 and AI_Head at 0, so id 3 reads entry 2. Id 0, which stands for no choice,
// must not be passed in.
std::string HeadName(int id) { return GameContent::DisplayName(SelectTeam::Instance->AI_Head[size_t(id - 1)].name); }

}  // namespace

class SetupStadium : public SetupFixture {
 protected:
  void OpenSetup(MODE mode) { Open("SetupStadium", mode); }

  // Taps a head, confirms it and goes on to the ball and stadium.
  void ChooseHead(int id) {
    // The order matters: btn_select appears only after a head is tapped, and btn_next only after
    // it is confirmed. A failed assertion in Tap leaves just that call, so the taps after it still
    // run.
    Tap("Head" + std::to_string(id));
    Tap("btn_select");
    Tap("btn_next");
  }

  // The state both before a head is chosen and after a cancel.
  void ExpectWaitingForAHead() {
    EXPECT_FALSE(Shown("btn_select"));
    EXPECT_FALSE(Shown("btn_next"));
    EXPECT_FALSE(Shown("obj_player"));
    EXPECT_TRUE(Shown("txt_waiting"));
    EXPECT_EQ(game.LabelText("txt_name_player"), "Select Player");
  }
};

TEST_F(SetupStadium, LockedHeadsAndHeadsAfterConfirmingChangeNothing) {
  OpenSetup(MODE::SIRVIVAL);
  Tap("Head6");  // not owned on a fresh profile
  ExpectWaitingForAHead();
  EXPECT_EQ(SetupStatium::id_head, 0);

  Tap("Head3");
  EXPECT_TRUE(Shown("btn_select"));
  EXPECT_TRUE(Shown("obj_player"));
  EXPECT_FALSE(Shown("txt_waiting"));
  EXPECT_EQ(game.LabelText("txt_name_player"), HeadName(3));
  // The tap alone already sets id_head; the stored id is checked once the choice is confirmed.
  EXPECT_EQ(SetupStatium::id_head, 3);

  Tap("btn_select");
  // The fallback 1 differs from the head tapped, so a missing write can't pass.
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_player, 1), 3);
  EXPECT_EQ(Picture("btn_select"), SetupStatium::instance->spr_cancel.art);
  EXPECT_EQ(game.LabelText("btn_select"), "CANCEL");
  EXPECT_TRUE(Shown("btn_next"));

  // Head2 can be chosen on a fresh profile and Head6 can't; once a head is confirmed, neither may
  // replace it.
  for (const char* head : {"Head2", "Head6"}) {
    Tap(head);
    EXPECT_EQ(game.LabelText("txt_name_player"), HeadName(3)) << head;
    EXPECT_EQ(SetupStatium::id_head, 3) << head;
  }
}

TEST_F(SetupStadium, CancelLetsAnotherHeadBeConfirmed) {
  OpenSetup(MODE::LEAGUE);
  Tap("Head3");
  Tap("btn_select");
  Tap("btn_select");  // cancel
  ExpectWaitingForAHead();
  const SetupStatium& setup = *SetupStatium::instance;
  // The button is hidden by now, so Picture would find nothing and return an empty string. The
  // image is reached through the screen's own pointer instead.
  EXPECT_EQ(setup.btn_select->gameObject().GetComponent<Image>()->sprite, setup.spr_select.art);

  Tap("Head2");
  Tap("btn_select");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_player, 1), 2);
}

TEST_F(SetupStadium, WaitingTextCyclesUntilAHeadIsTappedAndRestartsOnCancel) {
  OpenSetup(MODE::SIRVIVAL);
  std::vector<std::string> seen;
  // Samples 0.35 s apart catch one, two and three dots, then one again: the fourth sample shows
  // the wrap.
  for (int i = 0; i < 4; ++i) {
    game.RunFor(0.35f);
    seen.push_back(game.LabelText("txt_waiting"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Select below.", "Select below..", "Select below...", "Select below."}));

  Tap("Head1");
  game.RunFor(1.2f);
  EXPECT_EQ(SetupStatium::instance->runningSequenceCount(), 0);

  Tap("btn_select");
  Tap("btn_select");
  // Exactly one: cancelling has to restart the text without leaving a second sequence running
  // beside it.
  EXPECT_EQ(SetupStatium::instance->runningSequenceCount(), 1);
}

TEST_F(SetupStadium, BallAndStadiumChoicesAreStoredAndMarked) {
  OpenSetup(MODE::FRIENDMATCH);  // the head comes from the friend-match screen
  EXPECT_FALSE(Shown("obj_select_player"));
  EXPECT_TRUE(Shown("obj_select_ball"));

  // Compares positions exactly, with i counted from 0 as in the button names.
  auto markerAt = [](GameObject* marker, const std::vector<GameObject*>& choices, int i) {
    return RectTransform::Of(*marker).anchoredPosition == RectTransform::Of(*choices[size_t(i)]).anchoredPosition;
  };
  SetupStatium& setup = *SetupStatium::instance;
  // The button of the ball in use is hidden and the marker takes its place. With nothing stored,
  // that is ball 0.
  EXPECT_FALSE(Shown("btn_ball0"));
  EXPECT_TRUE(markerAt(setup.usedBall, setup.listBalls, 0));

  Tap("btn_ball3");
  Tap("btn_stadium4");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_ball, 0), 3);
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_stadium, 0), 4);
  EXPECT_TRUE(Shown("btn_ball0"));
  EXPECT_FALSE(Shown("btn_ball3"));
  EXPECT_FALSE(Shown("btn_stadium4"));
  EXPECT_TRUE(markerAt(setup.usedBall, setup.listBalls, 3));
  EXPECT_TRUE(markerAt(setup.usedStadium, setup.listStadiums, 4));

  const std::string clip = SelectTeam::Instance->allStadiumAudios[4];
  const auto& log = AudioSystem::Get().playLog();
  // Searches the whole log, so other sounds played before or after the click don't matter.
  EXPECT_TRUE(std::ranges::any_of(log, [&](const auto& p) { return p.source == "stadiumClick" && p.clip == clip; }));

  // The choice holds for the next visit.
  OpenSetup(MODE::FRIENDMATCH);
  EXPECT_FALSE(Shown("btn_ball3"));
  EXPECT_TRUE(markerAt(SetupStatium::instance->usedStadium, SetupStatium::instance->listStadiums, 4));
}

TEST_F(SetupStadium, AStoredBallBeyondTheListMarksNothing) {
  game.prefs().SetInt(StringUtils::id_ball, 99);  // a profile edited by hand
  OpenSetup(MODE::FRIENDMATCH);
  // No button is hidden, so an index outside the list counts as no choice, and the tap below can
  // still replace it.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Shown("btn_ball" + std::to_string(i))) << i;
  Tap("btn_ball2");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_ball, 0), 2);
}

TEST_F(SetupStadium, StartLoadsTheVersusScreen) {
  OpenSetup(MODE::FRIENDMATCH);
  Tap("btn_start");
  EXPECT_EQ(Scene(), "Loading");
}

// One press of back: the mode, the step it is pressed on and where it leads.
struct BackCase {
  MODE mode;
  bool fromBallStep;
  const char* scene;  // the scene left for, or "SetupStadium" for a step back to the heads
};

class SetupStadiumBack : public SetupStadium, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SetupStadiumBack, StepsBackByMode) {
  const BackCase c = GetParam();
  OpenSetup(c.mode);
  // A friend match opens straight on the ball step, where there is no head to tap, so ChooseHead
  // is left out.
  if (c.fromBallStep && Shown("obj_select_player")) ChooseHead(2);
  Tap("btn_back");
  EXPECT_EQ(Scene(), c.scene);
  // A step back stays in the same scene, so the scene name alone can't prove it; the two panels
  // do.
  if (std::string(c.scene) == "SetupStadium") {
    EXPECT_TRUE(Shown("obj_select_player"));
    EXPECT_FALSE(Shown("obj_select_ball"));
  }
}

// The daily challenge has no case from the head step, because back is hidden there.
INSTANTIATE_TEST_SUITE_P(Modes, SetupStadiumBack,
                         ::testing::Values(BackCase{MODE::WORLDCUP, true, "WorldCup"},
                                           BackCase{MODE::FRIENDMATCH, true, "FriendMatch"},
                                           BackCase{MODE::TRAINING, false, "Menu"},
                                           BackCase{MODE::TRAINING, true, "SetupStadium"},
                                           BackCase{MODE::SIRVIVAL, false, "Menu"},
                                           BackCase{MODE::SIRVIVAL, true, "SetupStadium"},
                                           BackCase{MODE::LEAGUE, false, "League"},
                                           BackCase{MODE::LEAGUE, true, "SetupStadium"},
                                           BackCase{MODE::DAILY_CHALLENGE, true, "SetupStadium"}));

TEST_F(SetupStadium, DailyChallengeShowsBackOnlyOnTheBallStep) {
  OpenSetup(MODE::DAILY_CHALLENGE);
  EXPECT_FALSE(Shown("btn_back"));
  ChooseHead(1);
  EXPECT_TRUE(Shown("btn_back"));
  Tap("btn_back");
  EXPECT_TRUE(Shown("obj_select_player"));
  EXPECT_FALSE(Shown("btn_back"));
}

TEST_F(SetupStadium, PretendOnlineDrawsTheOpponentAndHidesBack) {
  // 0 lies outside the range checked below, so the test fails if no opponent is drawn.
  Loadding::teamAI = 0;
  OpenSetup(MODE::FAKE_ONLINE_MODE);
  EXPECT_GE(Loadding::teamAI, 1);
  EXPECT_LE(Loadding::teamAI, 44);
  EXPECT_FALSE(Shown("btn_back"));
}

TEST_F(SetupStadium, BackAndHomeCloseTheCoinPanelFirst) {
  // Each pass opens the scene afresh. The first press only closes the panel; after the last pass
  // the screen is still open without it, so the next press of home leaves.
  for (const char* control : {"btn_back", "btn_home"}) {
    OpenSetup(MODE::SIRVIVAL);
    Tap("btn_add_coins");
    EXPECT_TRUE(Shown("panelShop"));
    Tap(control);
    EXPECT_FALSE(Shown("panelShop")) << control;
    EXPECT_EQ(Scene(), "SetupStadium") << control;
  }
  Tap("btn_home");
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(SetupStadium, NextStartsANewSurvivalRun) {
  // What an unfinished run left behind.
  game.prefs().SetInt(StringUtils::life_player_survival, 1);
  // The leftovers all differ from the values a new run starts with, so one that isn't reset shows
  // up.
  game.prefs().SetInt(StringUtils::match_survival, 7);
  StringUtils::item_x2_survival = 0;
  StringUtils::item_ice_survival = 1;

  OpenSetup(MODE::SIRVIVAL);
  ChooseHead(4);
  EXPECT_TRUE(Shown("obj_select_ball"));
  EXPECT_EQ(game.prefs().GetInt(StringUtils::life_player_survival, 0), 3);
  // The fallback -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(game.prefs().GetInt(StringUtils::match_survival, -1), 0);
  EXPECT_EQ(StringUtils::item_x2_survival, 3);
  EXPECT_EQ(StringUtils::item_ice_survival, 3);
  const std::vector<int>& opponents = SelectTeam::lst_id_ai;
  // Without the size check, an empty list would pass the search for the chosen head.
  EXPECT_EQ(opponents.size(), 45u);
  EXPECT_EQ(std::ranges::find(opponents, 4), opponents.end());
}
