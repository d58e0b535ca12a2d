// The match controller in the real match scene: opening, clock, goals, kick-off, golden goal,
// surrender, restart and the end of the match.
#include <cmath>
#include <string>

#include "competitions/FriendMatchController.h"
#include "competitions/WCController.h"
#include "engine/Engine.h"
#include "match/Pitch.h"
#include "match/UIManager.h"
#include "platform/UI.h"
#include "match/MatchFixture.h"

namespace {

// The tests read results from two places: labels in the scene for what the player sees, and the
// simulation's state for what the characters do. A test either calls LoadMatch and steps through
// the opening itself, or calls StartMatchOf and begins just after the clock has started. Times
// given to RunFor add up from there, so changing one wait shifts the checks that follow it.
class GameControllerTest : public MatchFixture {
 protected:
  std::string Clock() const { return game.LabelText("timeText"); }
  // Reads left to right, not human to computer: a single human goal is "1-0" with the human on the
  // left and "0-1" on the right.
  std::string Score() const { return game.LabelText("text_GoalsLeft") + "-" + game.LabelText("text_GoalsRight"); }

  // Loads a match of the given length and runs it to the moment the clock starts.
  // The opponent's own play is switched off so that only the test scores.
  void StartMatchOf(float seconds, MatchSetup setup = {}) {
    // The load comes first because match() must be the new scene's controller. The length is then
    // set before the clock starts, so the first second is already counted down from it.
    LoadMatch(setup);
    match().matchTime = seconds;
    match().computerStandsStill = true;
    // The opening lasts about 4 s. The extra 0.05 s puts the test just past the start of the
    // clock, so each later tick falls 0.05 s before a whole second of the test's own time.
    game.RunFor(4.05f);
  }

  // There are two players, so the opponent's index is 1 minus the human's: 0 gives 1 and 1 gives
  // 0.
  const sim::CharacterState& computer() const { return state().players[size_t(1 - match().personIndex())]; }
  bool HumanCelebrates() const { return person().celebrate; }
  bool OpponentCelebrates() const { return computer().celebrate; }

  // A stand-in results scene, so the hand-over can be observed.
  void RegisterResultsScene() { Scenes().Register("FullTime", [] {}); }
};

TEST_F(GameControllerTest, OpeningShowsCharactersFirstThenBallAndClock) {
  LoadMatch();
  game.RunFor(0.1f);
  EXPECT_TRUE(match().player->activeSelf());
  EXPECT_TRUE(match().playerComputer->activeSelf());
  EXPECT_FALSE(match().ball->activeSelf());
  EXPECT_FALSE(match().start_game);

  // Together with the 0.1 s above this makes 4.05 s, just past the opening.
  game.RunFor(3.95f);
  EXPECT_TRUE(match().ball->activeSelf());
  EXPECT_TRUE(match().start_game);
  EXPECT_FALSE(match().isMoveBoss);
  // At 6.15 s the clock has run for a little over 2 s, so two ticks have taken the default 90 down
  // to 88. The opponent is released in the same stretch, after the clock and not with it.
  game.RunFor(2.1f);
  EXPECT_TRUE(match().isMoveBoss);
  EXPECT_EQ(Clock(), "88");
}

TEST_F(GameControllerTest, KickOffSpotsFollowTheSides) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "human on the left" : "human on the right");
    LoadMatch({.humanOnLeft = left});
    game.RunFor(0.05f);
    const float humanX = match().player->transform.position().x;
    const float computerX = match().playerComputer->transform.position().x;
    EXPECT_NEAR(humanX, left ? -pitch::kCharacterX : pitch::kCharacterX, 1e-3);
    // The spots mirror each other about x = 0, so the computer's expected place is the human's
    // with the sign turned.
    EXPECT_NEAR(computerX, -humanX, 1e-3);
    // The characters face each other: a rig looks towards -x, turned about the vertical axis
    // towards +x.
    EXPECT_EQ(match().player->transform.localEulerAngles.y, left ? 180 : 0);
    EXPECT_EQ(match().playerComputer->transform.localEulerAngles.y, left ? 0 : 180);
  }
}

TEST_F(GameControllerTest, CountdownPicturesFollowTheTimeSinceStart) {
  LoadMatch();
  const Image& image = *match().img_timeKeepBall;
  const struct {
    float at;
    const char* picture;
  } cases[] = {{0.5f, "countdown_3"}, {1.5f, "countdown_2"}, {2.5f, "countdown_1"}, {3.5f, "countdown_go"}};
  // The time already run since the load. The table holds absolute times, so each round runs just
  // the difference: 0.5 s first, then 1 s for each later picture.
  float now = 0;
  for (const auto& c : cases) {
    game.RunFor(c.at - now);
    now = c.at;
    EXPECT_EQ(image.sprite, c.picture) << "at " << c.at << " s";
    EXPECT_TRUE(image.gameObject().activeSelf());
  }
  // 3.5 s plus 0.6 s is 4.1 s, past the end of the opening, when the picture must be gone.
  game.RunFor(0.6f);
  EXPECT_FALSE(image.gameObject().activeSelf());
}

TEST_F(GameControllerTest, StartRepairsATimeScaleLeftAtZero) {
  // Set before the load, as a match left while paused would do. One frame of the new match must be
  // enough to bring it back to 1.
  Time::SetTimeScale(0);
  LoadMatch();
  game.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(GameController::int_SaveMe, 1);
}

TEST_F(GameControllerTest, ASecondControllerRemovesItself) {
  LoadMatch();
  // The address is kept before the twin exists, so a twin that took over Instance would show as a
  // different pointer.
  GameController* first = &match();
  GameObject& twin = CreateObject("twin");
  twin.AddComponent<GameController>();
  game.RunFrames(1);
  EXPECT_EQ(GameController::Instance, first);
  // The whole object has to go, not just its second controller component.
  EXPECT_EQ(game.Find("twin"), nullptr);
}

TEST_F(GameControllerTest, GoalsAndObstaclesByMode) {
  const struct {
    Menu::MODE mode;
    const char* difficulty;
    bool obstacle, goalCopy;
  } cases[] = {
      {Menu::MODE::FRIENDMATCH, "NORMAL", false, true},
      {Menu::MODE::FRIENDMATCH, "HARD", true, true},
      {Menu::MODE::WORLDCUP, "HARD", true, true},
      {Menu::MODE::LEAGUE, "HARD", false, true},
      {Menu::MODE::ONLINE_MODE, "NORMAL", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(int(c.mode)) + " " + c.difficulty);
    // Both difficulty settings are written in each round, whatever the mode. The LEAGUE row
    // therefore shows that HARD brings no obstacle there. They are set before the load so that the
    // new match finds them.
    FriendMatchController::mode_friendmatch = c.difficulty;
    WCController::str_difficul_wc = c.difficulty;
    LoadMatch({.mode = c.mode});
    EXPECT_EQ(game.Find("Obstacle") != nullptr, c.obstacle);
    EXPECT_EQ(match().staticGoal->activeSelf(), !c.goalCopy);
    // Two children are the scene's own goals and the copy, one is the own goals alone. The count
    // is 2 with and without an obstacle, so the obstacle is not a child of the stadium.
    EXPECT_EQ(match().stadium->childCount(), c.goalCopy ? 2 : 1);  // the scene's own goals stay, hidden
  }
}

TEST_F(GameControllerTest, EachWorldCupMatchAdvancesTheStage) {
  // The stored number is the stage played last. Loading a World Cup match adds one and writes it
  // back, so 3 becomes 4 both in the controller and in the settings.
  game.prefs().SetInt("isStage1", 3);
  LoadMatch({.mode = Menu::MODE::WORLDCUP});
  game.RunFrames(1);
  EXPECT_EQ(match().isMatchStage, 4);
  EXPECT_EQ(game.prefs().GetInt("isStage1", 0), 4);
}

// ---- Goals ----

TEST_F(GameControllerTest, ScoreLabelsFollowTheSides) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "human on the left" : "human on the right");
    StartMatchOf(90, {.humanOnLeft = left});
    // The argument says who scored, whatever the method's name suggests: true is a goal for the
    // human, false one for the computer.
    match().ScoredAgainst(true);
    EXPECT_EQ(Score(), left ? "1-0" : "0-1");
    EXPECT_TRUE(HumanCelebrates());
    EXPECT_TRUE(match().Scored);
    // Outlasts the 3 s goal pause, so the computer's goals fall in a new phase of play.
    game.RunFor(3.1f);
    match().ScoredAgainst(false);
    // The controller counts each call it gets during a running match, even within one pause, so
    // the two calls give the computer 2 goals. Whoever reports goals must report each one once.
    match().ScoredAgainst(false);  // a second call in the same pause is the ball's to filter
    EXPECT_EQ(Score(), left ? "1-2" : "2-1");
    EXPECT_TRUE(OpponentCelebrates());
  }
}

TEST_F(GameControllerTest, LifetimeGoalsMarkTheirAchievement) {
  // The mark is set when the new total lands exactly on a threshold: 9 + 1 = 10 marks number 0,
  // and 19, 49, 99 and 499 lead to 20, 50, 100 and 500. A total of 11 is past the first threshold
  // and marks nothing.
  const struct {
    int before;
    int achievement;  // -1: none
  } cases[] = {{9, 0}, {19, 1}, {49, 2}, {99, 3}, {499, 4}, {10, -1}, {0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("goals before: " + std::to_string(c.before));
    StartMatchOf(90);
    game.prefs().SetInt("goal", c.before);
    // The settings outlive a round, so flags set by an earlier row would still read 1 here.
    for (int n = 0; n < 5; ++n) game.prefs().SetInt("is_achievement" + std::to_string(n), 0);
    match().ScoredAgainst(true);
    EXPECT_EQ(game.prefs().GetInt("goal", 0), c.before + 1);
    for (int n = 0; n < 5; ++n)
      EXPECT_EQ(game.prefs().GetInt("is_achievement" + std::to_string(n), 0), n == c.achievement ? 1 : 0) << n;
  }
}

TEST_F(GameControllerTest, AnAchievementAlreadyMarkedKeepsItsValue) {
  StartMatchOf(90);
  game.prefs().SetInt("goal", 9);
  // The goal reaches 10 and would mark number 0 with a 1. Starting from 2 makes an overwrite
  // visible.
  game.prefs().SetInt("is_achievement0", 2);
  match().ScoredAgainst(true);
  EXPECT_EQ(game.prefs().GetInt("is_achievement0", 0), 2);
}

TEST_F(GameControllerTest, AComputerGoalCountsNoLifetimeGoal) {
  StartMatchOf(90);
  // One short of the first threshold, so a computer goal that was wrongly counted would change
  // both the total and the mark.
  game.prefs().SetInt("goal", 9);
  match().ScoredAgainst(false);
  EXPECT_EQ(game.prefs().GetInt("goal", 0), 9);
  EXPECT_EQ(game.prefs().GetInt("is_achievement0", 0), 0);
}

// The ball is pushed towards the half of the side that conceded, 50 + 1.5 x the time left, and 50 up.
TEST_F(GameControllerTest, KickOffForceGrowsWithTimeLeft) {
  const struct {
    bool humanOnLeft, humanScored;
    // The direction of the push along x. With the human on the left and scoring, the computer on
    // the right has conceded, so the ball goes towards +x; changing either the side or the scorer
    // turns it round.
    float sign;
  } cases[] = {{true, true, 1}, {true, false, -1}, {false, true, -1}, {false, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.humanOnLeft ? "left" : "right") + (c.humanScored ? ", human scored" : ", computer scored"));
    // The clock writes 60 s left during the fourth second after it starts, when the kick-off comes.
    StartMatchOf(63, {.humanOnLeft = c.humanOnLeft});
    // The goal falls about 0.55 s after the clock started and the kick-off 3 s later, at about
    // 3.55 s. Three ticks have passed by then: 63 - 3 = 60.
    game.RunFor(0.5f);
    match().ScoredAgainst(c.humanScored);
    // Stops as soon as the kick-off clears Scored, while the ball's velocity still comes from that
    // one push. Running on would mix in later movement.
    ASSERT_TRUE(game.RunUntil([&] { return !match().Scored; }, 3.1f));
    EXPECT_EQ(match().matchTime, 60);
    // The ball is put on the centre and the push acts over the kick-off's step.
    EXPECT_NEAR(state().ball.position.x, match().posCenter.x + state().ball.velocity.x * Time::kPhysicsStep, 1e-3);
    // A force acting for one step changes the velocity by force x step / mass. With 60 s left the
    // force is 50 + 1.5 x 60 = 140 along x. Upwards it is 50, less one step of gravity.
    const float perStep = Time::kPhysicsStep / pitch::kBallMass;
    EXPECT_NEAR(state().ball.velocity.x, c.sign * 140 * perStep, 0.02f);
    EXPECT_NEAR(state().ball.velocity.y, 50 * perStep - 9.81f * Time::kPhysicsStep, 0.02f);
  }
}

TEST_F(GameControllerTest, TheOpponentStandsStillThroughTheGoalPause) {
  StartMatchOf(90);
  game.RunFor(2);
  // The switch in StartMatchOf that keeps the opponent from playing does not set its pace to 0, so
  // the pace can still show the effect of the goal pause.
  EXPECT_GT(computer().computer.pace, 0);
  match().ScoredAgainst(true);
  EXPECT_EQ(computer().computer.pace, 0);
  // At 3.3 s the kick-off has been taken but the opponent still waits. By 3.6 s it runs again, so
  // its release comes a little after the kick-off.
  game.RunFor(3.3f);
  EXPECT_FALSE(match().Scored);
  EXPECT_EQ(computer().computer.pace, 0);
  game.RunFor(0.3f);
  // Back to its running speed, as the last re-tune set it.
  EXPECT_EQ(computer().computer.pace, computer().computer.adjustedVelocity);
}

TEST_F(GameControllerTest, KickOffIsSkippedWhenTheMatchEndedDuringThePause) {
  StartMatchOf(2);
  // The goal comes 0.05 s into a 2 s match. The clock runs on through the goal pause and ends the
  // match before the kick-off, due 3 s after the goal.
  match().ScoredAgainst(true);
  game.RunFor(3.5f);
  EXPECT_TRUE(match().EndMatch);
  EXPECT_TRUE(match().Scored);  // no kick-off cleared it
  EXPECT_EQ(Score(), "1-0");
}

TEST_F(GameControllerTest, AGoalAfterTheEndChangesNothing) {
  StartMatchOf(1);
  // The single second has run out, so the match is over before the goal is reported.
  game.RunFor(1.1f);
  ASSERT_TRUE(match().EndMatch);
  match().ScoredAgainst(true);
  EXPECT_EQ(GameController::goals, 0);
  EXPECT_FALSE(match().Scored);
  EXPECT_EQ(Score(), "0-0");
}

// ---- The end ----

TEST_F(GameControllerTest, ALevelScoreAtZeroIsADrawExceptInAKnockOutMatch) {
  // Stored stages 1 and 3 play stages 2 and 4, where a level score is a draw. Stored 4 and 6 play
  // 5 and 7, which go to a golden goal. The friendly and league rows also store 6 and still end in
  // a draw, so the stage counts in the World Cup alone.
  const struct {
    Menu::MODE mode;
    int storedStage;  // the match plays stage + 1
    bool goldenGoal;
  } cases[] = {
      {Menu::MODE::WORLDCUP, 1, false},     {Menu::MODE::WORLDCUP, 3, false}, {Menu::MODE::WORLDCUP, 4, true},
      {Menu::MODE::WORLDCUP, 6, true},      {Menu::MODE::FRIENDMATCH, 6, false},
      {Menu::MODE::LEAGUE, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + ", stored stage " + std::to_string(c.storedStage));
    // Stored before the load, because the match reads and advances it while starting.
    game.prefs().SetInt("isStage1", c.storedStage);
    StartMatchOf(2, {.mode = c.mode});
    game.RunFor(2.1f);
    EXPECT_EQ(Clock(), "0");
    EXPECT_EQ(match().panelGoldGoal->activeSelf(), c.goldenGoal);
    EXPECT_EQ(match().EndMatch, !c.goldenGoal);
    if (!c.goldenGoal) {
      EXPECT_TRUE(HumanCelebrates());  // a draw: both celebrate
      EXPECT_TRUE(OpponentCelebrates());
    }
    // The next row begins at normal speed, whatever this one left behind.
    Time::SetTimeScale(1);
  }
}

TEST_F(GameControllerTest, AGoalInTheLastSecondCounts) {
  game.prefs().SetInt("isStage1", 5);  // a knock-out match: a draw would go to a golden goal
  StartMatchOf(2, {.mode = Menu::MODE::WORLDCUP});
  // 1.95 s after the clock started one tick has passed, so it shows 1. The goal is scored with
  // 0.05 s to go, and its pause is still running when the end compares the scores.
  game.RunFor(1.9f);
  ASSERT_EQ(Clock(), "1");
  match().ScoredAgainst(true);
  game.RunFor(0.2f);
  EXPECT_EQ(Clock(), "0");
  EXPECT_TRUE(match().EndMatch);
  EXPECT_FALSE(match().panelGoldGoal->activeSelf());
  EXPECT_EQ(GameController::goals, 1);
  EXPECT_TRUE(HumanCelebrates());
  EXPECT_FALSE(OpponentCelebrates());
}

TEST_F(GameControllerTest, GoldenGoalDecidesADrawnKnockOutMatch) {
  RegisterResultsScene();
  game.prefs().SetInt("isStage1", 5);
  StartMatchOf(2, {.mode = Menu::MODE::WORLDCUP});
  game.RunFor(2.1f);

  // The offer: the panel over a frozen pitch (the match's clock stands).
  ASSERT_TRUE(match().panelGoldGoal->activeSelf());
  EXPECT_FALSE(match().ball->activeSelf());
  EXPECT_FALSE(match().player->activeSelf());
  EXPECT_FALSE(match().playerController->shadow->activeSelf());
  // The simulation's step counter. If it is unchanged after 5 s, no physics ran behind the panel.
  const uint32_t step = state().step;
  game.RunFor(5);
  EXPECT_TRUE(match().panelGoldGoal->activeSelf());
  EXPECT_FALSE(match().EndMatch);
  EXPECT_EQ(state().step, step);

  // The button: the countdown again, then players and ball back on their spots.
  ASSERT_TRUE(game.Tap("btn_YesGoldGoal"));
  EXPECT_FALSE(match().panelGoldGoal->activeSelf());
  EXPECT_TRUE(match().img_timeKeepBall->gameObject().activeSelf());
  // The second countdown lasts about 4 s like the first: nothing is back at 3.9 s, and all of it
  // is there at 4.1 s.
  game.RunFor(3.9f);
  EXPECT_FALSE(match().ball->activeSelf());
  game.RunFor(0.2f);
  EXPECT_TRUE(match().ball->activeSelf());
  EXPECT_TRUE(match().player->activeSelf());
  EXPECT_FALSE(match().img_timeKeepBall->gameObject().activeSelf());
  EXPECT_NEAR(state().ball.position.x, match().posCenter.x, 0.05f);  // no kick-off force
  EXPECT_EQ(Clock(), "0");

  // Level for a while: the clock stays at 0; then the deciding goal ends it within a second.
  game.RunFor(1.5f);
  EXPECT_FALSE(match().EndMatch);
  EXPECT_EQ(Clock(), "0");
  match().ScoredAgainst(false);
  // With the clock at 0 the score is looked at again at each tick, so the end may come up to a
  // second after the goal.
  ASSERT_TRUE(game.RunUntil([&] { return match().EndMatch; }, 1.0f));
  EXPECT_EQ(state().ball.velocity.x, 0) << "the deciding goal stops the ball";
  EXPECT_LE(state().ball.velocity.y, 0);
  EXPECT_FALSE(match().panelGoldGoal->activeSelf());
  EXPECT_TRUE(OpponentCelebrates());
  // The goal's kick-off, due 3 s after it, never comes before the results scene takes over.
  bool scored = false;
  // The results scene follows the end by about 3 s and so cannot come before the kick-off's due
  // time. The run therefore covers the moment at which a kick-off would have cleared Scored.
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (Scenes().activeScene() != "Game") return true;
        // Read only while the match scene is active, because the controller goes away with it. The
        // variable keeps the last value seen before the change.
        scored = match().Scored;
        return false;
      },
      4));
  EXPECT_TRUE(scored);
}

TEST_F(GameControllerTest, SurrenderIsANilThreeDefeat) {
  RegisterResultsScene();
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "human on the left" : "human on the right");
    StartMatchOf(90, {.humanOnLeft = left});
    match().ScoredAgainst(true);
    // Still inside the goal pause, so the surrender has to replace the human's goal with 0-3 and
    // also clear the pause.
    game.RunFor(1);
    match().Surrender();
    EXPECT_EQ(Score(), left ? "0-3" : "3-0");
    EXPECT_EQ(GameController::goals, 0);
    EXPECT_EQ(GameController::goalsConceded, 3);
    EXPECT_TRUE(match().EndMatch);
    EXPECT_FALSE(match().Scored);
    EXPECT_TRUE(match().img_whistle->activeSelf());
    EXPECT_TRUE(OpponentCelebrates());
    const std::string clock = Clock();
    // Long enough for two ticks, yet short of the 3 s hand-over, after which the label would be
    // gone.
    game.RunFor(2.5f);
    EXPECT_EQ(Clock(), clock);  // the clock stopped
    game.RunFor(0.6f);
    EXPECT_EQ(Scenes().activeScene(), "FullTime");
  }
}

TEST_F(GameControllerTest, TheEndRequestsTheResultsScene) {
  RegisterResultsScene();
  StartMatchOf(1);
  game.RunFor(1.05f);
  ASSERT_TRUE(match().EndMatch);
  EXPECT_TRUE(match().img_whistle->activeSelf());
  // About 2.2 s after the end: the whistle is hidden but the match scene is still there. One more
  // second passes the 3 s mark.
  game.RunFor(2.1f);
  EXPECT_FALSE(match().img_whistle->activeSelf());
  EXPECT_EQ(Scenes().activeScene(), "Game");
  game.RunFor(1);
  EXPECT_EQ(Scenes().activeScene(), "FullTime");
  EXPECT_EQ(GameController::Instance, nullptr);
}

TEST_F(GameControllerTest, RestartContinuesFromTheTimeLeftWithOneClock) {
  StartMatchOf(90);
  game.RunFor(53);
  ASSERT_EQ(Clock(), "37");
  match().ScoredAgainst(false);
  // The restart comes in the middle of a goal pause, with 37 s on the clock.
  game.RunFor(0.5f);
  match().RestartMatch();
  EXPECT_EQ(Score(), "0-0");
  EXPECT_EQ(GameController::goalsConceded, 0);
  EXPECT_FALSE(match().Scored);
  EXPECT_FALSE(OpponentCelebrates());
  // Five whole seconds after the restart: 37 - 5 = 32. The time left is kept and not set back to
  // 90.
  game.RunFor(5.5f);
  EXPECT_EQ(Clock(), "32");  // two clocks would have counted twice as fast
  match().RestartMatch();
  // Called twice without a frame between, so the second call must also stop the clock the first
  // has just started. Four ticks then give 32 - 4 = 28.
  match().RestartMatch();
  game.RunFor(4.5f);
  EXPECT_EQ(Clock(), "28");
}

// ---- Abandoned-match flag ----

TEST_F(GameControllerTest, LifecycleNotificationsMarkAnAbandonedWorldCupMatch) {
  const struct {
    Menu::MODE mode;
    bool pausedLast;
    int stored;
  } cases[] = {{Menu::MODE::WORLDCUP, true, 1},
               {Menu::MODE::WORLDCUP, false, 0},
               {Menu::MODE::FRIENDMATCH, true, 5}};
  for (const auto& c : cases) {
    // A value that neither notification writes, so the friendly match can show that it leaves the
    // setting alone.
    game.prefs().SetInt("disMatch", 5);
    LoadMatch({.mode = c.mode});
    game.RunFrames(1);
    // Both notifications are sent in each round and the later one decides: pause last stores 1,
    // focus last stores 0. NotifyFocus(false) also stores 0, so here too the argument has no
    // effect.
    if (c.pausedLast) {
      Engine::Get().NotifyFocus(true);
      Engine::Get().NotifyPause(false);  // the argument does not matter
    } else {
      Engine::Get().NotifyPause(true);
      Engine::Get().NotifyFocus(false);
    }
    EXPECT_EQ(game.prefs().GetInt("disMatch", -1), c.stored);
  }
}

}  // namespace
