// The versus screen: the sides and heads of the coming match by mode, the spinning ball, and the
// background load of the match.
#include <gtest/gtest.h>

#include <string>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "platform/SceneManager.h"
#include "support/GameDriver.h"

namespace {

using MODE = Menu::MODE;

std::string NameOf(int headId) { return GameContent::Current().Head(headId).name; }
// Head ids count from 1 and AI_Head from 0, so head 7 reads entry 6. An id of 0 would wrap round
// to a huge index.
std::string HeadPicture(int headId) { return SelectTeam::Instance->AI_Head[size_t(headId - 1)].art; }

}  // namespace

// Stores a mode's preferences, starts the versus screen and compares its teams with the table.
// Names and pictures are then looked up by the side drawn for the player, so one row checks both
// layouts.
TEST(Versus, SidesAndHeadsFollowTheMode) {
  struct Case {
    MODE mode;
    std::vector<std::pair<const char*, int>> stored;
    int player, opponent;
    int idPlayerAfter;
  };
  // The head fielded is not always the number stored. In the world cup row IDPlayer 2 gives way to
  // wcPlayer 3 and becomes 3; in the daily challenge row a stored 6 gives opponent 5, and in the
  // survival row a stored 4 gives 5.
  const Case cases[] = {
      {MODE::FRIENDMATCH, {{"IDPlayer", 7}, {"open_head6", 7}, {"team_AI_friendMatch", 12}}, 7, 12, 7},
      {MODE::WORLDCUP, {{"IDPlayer", 2}, {"wcPlayer", 3}, {"wcAI", 20}}, 3, 20, 3},
      {MODE::TRAINING, {{"IDPlayer", 2}, {"team_player_friendMatch", 4}, {"team_AI_friendMatch", 9}}, 4, 9, 4},
      {MODE::LEAGUE, {{"IDPlayer", 5}, {"str_value_team_ai_league", 15}}, 5, 15, 5},
      {MODE::DAILY_CHALLENGE, {{"IDPlayer", 1}, {"nunber_daily_challenge", 6}}, 1, 5, 1},
      {MODE::SIRVIVAL, {{"IDPlayer", 3}, {"match_survival", 4}}, 3, 5, 3},
  };
  // One driver serves the whole table, so keys from earlier rows stay stored. A row must set what
  // its own mode reads, starting with IDPlayer, which an earlier row may have rewritten.
  GameDriver game;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    for (const auto& [key, value] : c.stored) game.prefs().SetInt(key, value);
    Menu::mode = c.mode;
    // If both sides are equally likely, twenty starts miss one of them about once in 500,000
    // tries.
    bool sawLeft = false, sawRight = false;
    // The side is drawn anew at every start; look until both have come up.
    for (int start = 0; start < 20 && !(sawLeft && sawRight); ++start) {
      game.Load("Loading");
      game.RunFrames(1);
      EXPECT_EQ(Loadding::teamPlayer, c.player);
      EXPECT_EQ(Loadding::teamAI, c.opponent);
      // From the second start on, IDPlayer already holds the fielded head, so this also checks
      // that starting again changes nothing.
      EXPECT_EQ(game.prefs().GetInt("IDPlayer"), c.idPlayerAfter);
      const bool playerLeft = Loadding::leftOrRight == 1;
      (playerLeft ? sawLeft : sawRight) = true;
      const int left = playerLeft ? c.player : c.opponent, right = playerLeft ? c.opponent : c.player;
      EXPECT_EQ(game.LabelText("teamLeft"), NameOf(left));
      EXPECT_EQ(game.LabelText("teamRight"), NameOf(right));
      EXPECT_EQ(FindByName("img_HeadLeft")->GetComponent<Image>()->sprite, HeadPicture(left));
      EXPECT_EQ(FindByName("img_HeadRight")->GetComponent<Image>()->sprite, HeadPicture(right));
      EXPECT_EQ(FindComponent<Loadding>()->txt_stage->gameObject().activeSelf(), c.mode == MODE::SIRVIVAL);
    }
    EXPECT_TRUE(sawLeft && sawRight);
  }
}

// A locked head made current in the menu (to see its price) is never fielded: the strongest head
// the player owns plays instead and becomes the current head.
TEST(Versus, ALockedCurrentHeadGivesWayToTheBestOwnedHead) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    int fielded;
  };
  // The key's number is one below the head and the value is the head itself: open_head11 = 12
  // makes head 12 owned. With no such key stored, head 5 is fielded.
  const Case cases[] = {
      {"fresh profile", {{"IDPlayer", 30}}, 5},
      {"a bought head", {{"IDPlayer", 30}, {"open_head11", 12}}, 12},
      {"the locked head itself bought", {{"IDPlayer", 30}, {"open_head29", 30}}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver game;
    for (const auto& [key, value] : c.stored) game.prefs().SetInt(key, value);
    game.prefs().SetInt("team_AI_friendMatch", 2);
    Menu::mode = MODE::FRIENDMATCH;  // as after the training course
    game.Load("Loading");
    game.RunFrames(1);
    EXPECT_EQ(Loadding::teamPlayer, c.fielded);
    EXPECT_EQ(game.prefs().GetInt("IDPlayer"), c.fielded);
    ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 6));
    // The match runs for a moment first, so that a write to IDPlayer during its opening would show
    // in the check below.
    game.RunFor(0.2f);
    EXPECT_EQ(game.prefs().GetInt("IDPlayer"), c.fielded) << "the match reads the fielded head's values";
  }
}

TEST(Versus, SurvivalStageLabelCountsFromOne) {
  GameDriver game;
  // A stored 0 is stage 1 on the label but entry 0 in the list of opponents.
  game.prefs().SetInt("match_survival", 0);
  Menu::mode = MODE::SIRVIVAL;
  game.Load("Loading");
  game.RunFrames(1);
  EXPECT_EQ(game.LabelText("txt_stage"), "Stage:  1");
  EXPECT_EQ(Loadding::teamAI, SelectTeam::lst_id_ai[0]);
}

TEST(Versus, DamagedStoredHeadsStayInsideTheRoster) {
  GameDriver game;
  game.prefs().SetInt("IDPlayer", 99);
  game.prefs().SetInt("open_head45", 46);  // owned, so the clamped head is the one fielded
  game.prefs().SetInt("team_AI_friendMatch", -3);
  Menu::mode = MODE::FRIENDMATCH;
  game.Load("Loading");
  game.RunFrames(1);
  EXPECT_EQ(Loadding::teamPlayer, 46);
  EXPECT_EQ(Loadding::teamAI, 1);
}

TEST(Versus, BallSpinsAndTheMatchStartsAfterThreeSeconds) {
  GameDriver game;
  Menu::mode = MODE::FRIENDMATCH;
  game.Load("Loading");
  game.RunFrames(1);
  Image* ball = FindByName("img_BallRotation")->GetComponent<Image>();
  const int before = Loadding::rotation_z;
  game.RunFrames(10);
  // Ten frames take off 50, five a frame. In C++ the remainder keeps its sign, so a start of -5
  // gives -55 and one of -355 gives -45, not 315.
  EXPECT_EQ(Loadding::rotation_z, (before - 50) % 360);
  EXPECT_FLOAT_EQ(ball->transform().localEulerAngles.z, float(Loadding::rotation_z));

  // The eleven frames already run count towards the wait too, so 2.8 s more must still fall short
  // of it and the next 0.3 s must bring the match.
  game.RunFor(2.8f);
  EXPECT_EQ(Scenes().activeScene(), "Loading");
  EXPECT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 0.3f));
}
