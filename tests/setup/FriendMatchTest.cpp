#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/SelectTeam.h"
#include "competitions/FriendMatchController.h"
#include "match/GameController.h"
#include "profile/StringUtils.h"
#include "SetupFixture.h"

using MODE = Menu::MODE;

namespace {

// Needs a loaded scene with a live SelectTeam, so it is called only after the screen is open. Ids
// count from 1, the list from 0.
std::string HeadName(int id) { return GameContent::DisplayName(SelectTeam::Instance->AI_Head[size_t(id - 1)].name); }

}  // namespace

class FriendMatch : public SetupFixture {
 protected:
  void OpenFriendMatch() { Open("FriendMatch", MODE::FRIENDMATCH); }

  // The state before any head is taken. It must hold on opening, after a tap on a locked head, and
  // again after the player's choice is cancelled.
  void ExpectChoosingThePlayer() {
    EXPECT_FALSE(Shown("btn_select_player"));
    EXPECT_FALSE(Shown("btn_select_com"));
    EXPECT_FALSE(Shown("btn_start"));
    EXPECT_FALSE(Shown("obj_player"));
    EXPECT_FALSE(Shown("obj_com"));
    EXPECT_TRUE(Shown("txt_waiting_player"));
    EXPECT_FALSE(Shown("txt_waiting_ai"));
    EXPECT_EQ(game.LabelText("txt_name_player"), "Select Player");
  }
};

TEST_F(FriendMatch, OpensOnTheStoredHeadWithNormalDifficulty) {
  game.prefs().SetInt(StringUtils::id_player, 4);
  // The difficulty is a static and outlives the scene, so opening the screen has to reset it.
  FriendMatchController::mode_friendmatch = "HARD";  // left from an earlier visit
  OpenFriendMatch();
  ExpectChoosingThePlayer();
  EXPECT_EQ(FriendMatchController::mode_friendmatch, "NORMAL");
  EXPECT_EQ(game.LabelText("btn_mode"), "NORMAL");
  EXPECT_EQ(FriendMatchController::id_head, 4);
  EXPECT_EQ(game.LabelText("txt_ready"), "Select Difficulty");
}

TEST_F(FriendMatch, LockedHeadsChangeNothingOnEitherSide) {
  OpenFriendMatch();
  Tap("Head6");  // not owned on a fresh profile
  ExpectChoosingThePlayer();
  EXPECT_EQ(FriendMatchController::id_head, 1);

  Tap("Head2");
  Tap("btn_select_player");
  Tap("Head7");
  EXPECT_FALSE(Shown("btn_select_com"));
  EXPECT_FALSE(Shown("obj_com"));
  EXPECT_TRUE(Shown("txt_waiting_ai"));
  // The player took head 2, yet the id is 1: after the confirmation the static stands for the
  // computer's side.
  EXPECT_EQ(FriendMatchController::id_head, 1);  // the stored computer head, not the locked one
}

TEST_F(FriendMatch, BothHeadsAreChosenInTurnAndStored) {
  OpenFriendMatch();
  Tap("Head3");
  EXPECT_TRUE(Shown("obj_player"));
  EXPECT_FALSE(Shown("txt_waiting_player"));
  EXPECT_EQ(game.LabelText("txt_name_player"), HeadName(3));
  Tap("btn_select_player");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_player, 1), 3);
  EXPECT_EQ(game.LabelText("txt_name_ai"), "Select Computer");
  EXPECT_TRUE(Shown("txt_waiting_ai"));

  // The same head may play on both sides; after the player's confirmation taps fill the computer side only.
  Tap("Head3");
  EXPECT_EQ(game.LabelText("txt_name_ai"), HeadName(3));
  Tap("Head5");
  EXPECT_EQ(game.LabelText("txt_name_ai"), HeadName(5));
  EXPECT_EQ(game.LabelText("txt_name_player"), HeadName(3));
  EXPECT_FALSE(Shown("btn_start"));

  Tap("btn_select_com");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::value_team_ai_friendmatch, 1), 5);
  EXPECT_TRUE(Shown("btn_start"));
  EXPECT_EQ(game.LabelText("btn_select_com"), "CANCEL");
  EXPECT_EQ(game.LabelText("txt_ready"), "Ready to match");
}

TEST_F(FriendMatch, CancellingStepsBackOneSideAtATime) {
  OpenFriendMatch();
  Tap("Head2");
  Tap("btn_select_player");
  Tap("Head4");
  Tap("btn_select_com");

  // The select button has turned into "CANCEL", so the same tap now undoes the choice.
  Tap("btn_select_com");  // cancel the computer
  EXPECT_FALSE(Shown("btn_start"));
  EXPECT_FALSE(Shown("btn_select_com"));
  EXPECT_FALSE(Shown("obj_com"));
  EXPECT_TRUE(Shown("txt_waiting_ai"));
  EXPECT_EQ(game.LabelText("txt_name_ai"), "Select Computer");
  Tap("Head5");
  EXPECT_EQ(game.LabelText("btn_select_com"), "SELECT");
  EXPECT_EQ(game.LabelText("txt_name_ai"), HeadName(5));

  Tap("btn_select_player");  // cancel the player
  ExpectChoosingThePlayer();
  EXPECT_FALSE(Shown("txt_name_ai"));
  // Back on the player's side, the id is the confirmed head 2 again and not the computer's 4 or 5.
  EXPECT_EQ(FriendMatchController::id_head, 2);
  Tap("Head1");
  EXPECT_EQ(game.LabelText("txt_name_player"), HeadName(1));
  EXPECT_EQ(game.LabelText("btn_select_player"), "SELECT");
}

TEST_F(FriendMatch, HomeLoadsTheMenu) {
  OpenFriendMatch();
  Tap("btn_home");
  EXPECT_EQ(Scene(), "Menu");
}

// The whole way from this screen into the match: the difficulty decides whether obstacles stand on the pitch.
class FriendMatchDifficulty : public FriendMatch, public ::testing::WithParamInterface<const char*> {};

TEST_P(FriendMatchDifficulty, ReachesTheMatchWithTheChosenDifficulty) {
  const std::string difficulty = GetParam();
  OpenFriendMatch();
  Tap("btn_mode");
  EXPECT_TRUE(Shown("obj_mode"));
  Tap("btn_mode_" + difficulty);
  EXPECT_FALSE(Shown("obj_mode"));
  EXPECT_EQ(FriendMatchController::mode_friendmatch, difficulty);
  EXPECT_EQ(game.LabelText("btn_mode"), difficulty);

  Tap("Head2");
  Tap("btn_select_player");
  Tap("Head3");
  Tap("btn_select_com");
  Tap("btn_start");
  // The friend match passes through the stadium setup, which has a start button with the same
  // name.
  ASSERT_EQ(Scene(), "SetupStadium");
  Tap("btn_start");
  ASSERT_EQ(Scene(), "Loading");
  // The loading scene moves on by itself, so the test runs frames until the match is active, up to
  // the limit of 6.
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 6));
  game.RunFrames(2);
  // Checked in both directions: obstacles must stand on HARD and must be absent on NORMAL.
  EXPECT_EQ(FindByName("Obstacle") != nullptr, difficulty == "HARD");
}

INSTANTIATE_TEST_SUITE_P(Difficulties, FriendMatchDifficulty, ::testing::Values("NORMAL", "HARD"));

// "2 players": the second side is player 2's, kept apart from the computer's head, and the way
// into the match opens a match for two with player 1 on the left.
TEST_F(FriendMatch, TwoPlayersPickTheirHeadsAndPlayEachOther) {
  game.prefs().SetInt(StringUtils::value_team_ai_friendmatch, 4);  // the computer's, from an earlier match
  game.prefs().SetInt(StringUtils::id_player2, 3);
  OpenFriendMatch();
  EXPECT_FALSE(FriendMatchController::twoPlayers);
  EXPECT_EQ(Picture("btn_one_player"), "button_green");
  Tap("btn_two_players");
  EXPECT_TRUE(FriendMatchController::twoPlayers);
  EXPECT_EQ(Picture("btn_two_players"), "button_green");
  EXPECT_EQ(Picture("btn_one_player"), "button_blue");
  EXPECT_EQ(game.LabelText("txt_name_player"), "Select Player 1");

  Tap("Head2");
  Tap("btn_select_player");
  EXPECT_EQ(game.LabelText("txt_name_ai"), "Select Player 2");
  EXPECT_EQ(FriendMatchController::id_head, 3);  // player 2's stored head is offered first
  Tap("Head7");  // not owned: player 2 plays an owned head
  EXPECT_FALSE(Shown("btn_select_com"));
  Tap("Head5");
  EXPECT_EQ(game.LabelText("txt_name_ai"), HeadName(5));
  Tap("btn_select_com");
  EXPECT_EQ(game.prefs().GetInt(StringUtils::id_player2), 5);
  EXPECT_EQ(game.prefs().GetInt(StringUtils::value_team_ai_friendmatch), 4);  // the computer's is kept

  // Back to one player: player 2's confirmation is undone and the computer's side waits again.
  Tap("btn_one_player");
  EXPECT_FALSE(FriendMatchController::twoPlayers);
  EXPECT_FALSE(Shown("btn_start"));
  EXPECT_EQ(game.LabelText("txt_name_ai"), "Select Computer");
  Tap("btn_two_players");
  Tap("Head5");
  Tap("btn_select_com");

  Tap("btn_start");
  ASSERT_EQ(Scene(), "SetupStadium");
  Tap("btn_start");
  ASSERT_EQ(Scene(), "Loading");
  EXPECT_EQ(Loadding::leftOrRight, 1);
  EXPECT_EQ(Loadding::teamPlayer, 2);
  EXPECT_EQ(Loadding::teamAI, 5);
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 6));
  game.RunFrames(2);
  GameController& match = *GameController::Instance;
  ASSERT_TRUE(match.twoPlayers());
  for (const sim::PlayerConfig& p : match.sim()->config().players) EXPECT_EQ(p.kind, sim::PlayerKind::Person);
  EXPECT_EQ(match.sim()->config().players[1].head, 5);
  // The score board names player 2's head on the right, not the computer's.
  EXPECT_EQ(game.LabelText("nameTeamAI"), HeadName(2));
  EXPECT_EQ(game.LabelText("nameTeamPlayer"), HeadName(5));

  // Reopening the screen starts again with one person.
  game.Load("FriendMatch");
  game.RunFrames(2);
  EXPECT_FALSE(FriendMatchController::twoPlayers);
  EXPECT_EQ(game.LabelText("txt_name_player"), "Select Player");
}
