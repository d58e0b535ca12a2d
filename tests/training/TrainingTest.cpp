// The training course played through its own controls: each step's layout, the transition to the
// next step, a shot into the wrong net repeating its step, and the hand-over to the first friend
// match against head 2.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/Training.h"
#include "match/Ball.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

struct Layout {
  const char* instruction;
  float characterX;
  bool facingRight;
  Vec2 ball;
  bool left, right, jump, shoot;  // the controls shown
};

const Layout kLayouts[] = {
    {"Move to the ball.", 5, false, {0, -1}, true, false, false, false},
    {"Move to the ball.", 5, false, {-5, -1}, true, false, false, false},
    {"Move to the ball.", -5, true, {0, -1}, false, true, false, false},
    {"Move to the ball.", -5, true, {5, -1}, false, true, false, false},
    {"Shot on the goal.", 5, false, {3.5f, -1}, false, false, false, true},
    {"Shot on the goal.", 5, false, {0, -1}, true, true, false, true},
    {"Shot on the goal.", -5, true, {5, -1}, true, true, false, true},
    {"To head the ball.", -5, true, {-4.5f, 1}, false, false, true, false},
};

class TrainingCourse : public ::testing::Test {
 protected:
  GameDriver game;

  void SetUp() override {
    game.prefs().SetInt(SU::id_player, 4);
    Menu::mode = Menu::MODE::TRAINING;
    game.Load("Training");
    game.RunFrames(1);
    ASSERT_NE(Training::instance, nullptr);
  }

  Training& course() const { return *Training::instance; }
  bool Shown(const char* control) const { return game.Find(control) != nullptr; }
  Vec3 BallAt() const { return Ball::instance->transform().position(); }

  // The step has been laid out and the black panel has gone again.
  void ExpectLaidOut(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const Layout& l = kLayouts[step];
    EXPECT_EQ(course().level_training, step);
    EXPECT_FALSE(course().isPerfect);
    EXPECT_FALSE(Shown("load_panel_black"));
    EXPECT_EQ(game.LabelText("txt_training"), l.instruction);
    EXPECT_NEAR(course().transform().position().x, l.characterX, 0.3f);
    EXPECT_EQ(course().transform().localEulerAngles.y, l.facingRight ? 180.0f : 0.0f);
    EXPECT_EQ(Shown("btnLeft"), l.left);
    EXPECT_EQ(Shown("btnRight"), l.right);
    EXPECT_EQ(Shown("btnJump"), l.jump);
    EXPECT_EQ(Shown("btnShoot"), l.shoot);
    EXPECT_NEAR(BallAt().x, l.ball.x, 0.01f);
  }

  // The transition: 0.5 s, the black panel for 1.5 s, then the step `step` laid out.
  void ExpectTransitionTo(int step) {
    EXPECT_TRUE(course().isPerfect);
    game.RunFor(0.45f);
    EXPECT_FALSE(Shown("load_panel_black"));
    game.RunFor(0.1f);
    EXPECT_TRUE(Shown("load_panel_black"));
    game.RunFor(1.5f);
    ExpectLaidOut(step);
  }

  // Holds a control down until the course reports done, the pointer lifted again.
  void HoldUntil(const char* control, const std::function<bool()>& done, float timeout = 4) {
    ASSERT_TRUE(game.PointerDown(control, 1)) << control;
    EXPECT_TRUE(game.RunUntil(done, timeout)) << control;
    game.PointerUp(1);
    game.RunFrames(1);
  }

  void Shoot() {
    ASSERT_TRUE(game.RunUntil([&] { return course().canShoot; }, 3));
    ASSERT_TRUE(game.Tap("btnShoot"));
    ASSERT_TRUE(game.RunUntil([&] { return course().isPerfect; }, 3)) << "no goal";
  }

  // Puts the ball into a net, as a shot that went there would.
  void DropBallInto(float x) {
    course().drill().ThrowBall({x, -1.5f}, {0, 0});
    game.RunFrames(3);
  }

  float CharacterVelocityY() const { return course().state().character.velocity.y; }
};

TEST_F(TrainingCourse, EnteringMarksTheCourseOnceAndSetsTheTrainingFlag) {
  EXPECT_TRUE(Menu::isTraining);
  EXPECT_EQ(game.prefs().GetInt(SU::str_number_training), 1);
  ExpectLaidOut(0);
  game.Load("Menu");
  Menu::mode = Menu::MODE::TRAINING;
  game.Load("Training");
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt(SU::str_number_training), 1);
}

TEST_F(TrainingCourse, EveryStepPlayedThroughItsControlsLeadsToTheNextAndTheFriendMatch) {
  game.RunFor(2.5f);  // the ball's opening pop comes down first
  HoldUntil("btnLeft", [&] { return course().isPerfect; });
  ExpectTransitionTo(1);
  HoldUntil("btnLeft", [&] { return course().isPerfect; });
  ExpectTransitionTo(2);
  HoldUntil("btnRight", [&] { return course().isPerfect; });
  ExpectTransitionTo(3);
  HoldUntil("btnRight", [&] { return course().isPerfect; });
  ExpectTransitionTo(4);
  Shoot();  // into the left net
  ExpectTransitionTo(5);
  HoldUntil("btnLeft", [&] { return course().canShoot; });
  Shoot();
  ExpectTransitionTo(6);
  HoldUntil("btnRight", [&] { return course().canShoot; });
  Shoot();  // into the right net
  ExpectTransitionTo(7);
  EXPECT_EQ(course().state().hold, sim::BallHold::Fixed) << "the ball waits in the air";

  game.RunFor(0.3f);  // standing under it
  HoldUntil("btnJump", [&] { return course().is_headshot_training; }, 2);
  EXPECT_EQ(course().level_training, 8);
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Loading"; }, 3));
  game.RunFrames(1);
  EXPECT_EQ(Menu::mode, Menu::MODE::FRIENDMATCH);
  EXPECT_TRUE(Menu::isTraining) << "the opponent of the first friend match plays the training way";
  EXPECT_EQ(game.prefs().GetInt(SU::value_team_player_friendmatch), 1);
  EXPECT_EQ(game.prefs().GetInt(SU::value_team_ai_friendmatch), 2);
  EXPECT_EQ(Loadding::teamAI, 2);
  EXPECT_EQ(Loadding::teamPlayer, 4) << "the player's own head";
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 10));
}

// The first shot shows only the kick: from where the course puts the character, the kick must
// reach the ball the course lays out, or the course can never be finished. From there on the
// course plays through its controls to the friend match.
TEST_F(TrainingCourse, FromTheFirstShotTheKickReachesTheBallAndTheCourseEndsInTheFriendMatch) {
  course().level_training = 3;
  course().CompleteStep();
  game.RunFor(2.05f);
  ExpectLaidOut(4);
  ASSERT_TRUE(game.RunUntil([&] { return BallAt().y < -2.4f; }, 3)) << "the ball comes down";
  game.RunFor(0.5f);
  EXPECT_EQ(course().transform().position().x, 5) << "the character has not moved";
  ASSERT_TRUE(course().canShoot) << "the ball lies in reach of the kick";
  const float before = BallAt().x;
  ASSERT_TRUE(game.Tap("btnShoot"));
  game.RunFor(0.2f);
  EXPECT_LT(BallAt().x, before - 1) << "the kick sends the ball towards the left goal";
  ASSERT_TRUE(game.RunUntil([&] { return course().isPerfect; }, 3)) << "no goal";
  ExpectTransitionTo(5);

  HoldUntil("btnLeft", [&] { return course().canShoot; });
  Shoot();
  ExpectTransitionTo(6);
  HoldUntil("btnRight", [&] { return course().canShoot; });
  Shoot();
  ExpectTransitionTo(7);
  game.RunFor(0.3f);
  HoldUntil("btnJump", [&] { return course().is_headshot_training; }, 2);
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Loading"; }, 3));
  EXPECT_EQ(Menu::mode, Menu::MODE::FRIENDMATCH);
  EXPECT_EQ(game.prefs().GetInt(SU::value_team_ai_friendmatch), 2);
}

TEST_F(TrainingCourse, AShotIntoTheWrongNetRepeatsTheShootingStep) {
  struct Case {
    int step;
    float wrongNetX;
  };
  for (const Case c : {Case{4, 10}, Case{5, 10}, Case{6, -10}}) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    course().level_training = c.step;
    course().SetTraining();
    game.RunFrames(1);
    DropBallInto(c.wrongNetX);
    ExpectTransitionTo(c.step);
  }
}

TEST_F(TrainingCourse, ShootingOutsideTheKickZoneOnlyPlaysTheKick) {
  course().level_training = 5;
  course().SetTraining();
  game.RunFor(0.5f);
  ASSERT_FALSE(course().canShoot);
  const Vec3 before = BallAt();
  ASSERT_TRUE(game.Tap("btnShoot"));
  game.RunFor(0.5f);
  EXPECT_FALSE(course().isPerfect);
  EXPECT_NEAR(BallAt().x, before.x, 0.01f);
}

TEST_F(TrainingCourse, AJumpInTheAirDoesNotJumpAgain) {
  game.RunFor(0.3f);
  course().Jump();
  game.RunFor(0.1f);
  ASSERT_FALSE(course().grounded);
  const float rising = CharacterVelocityY();
  course().Jump();
  EXPECT_LE(CharacterVelocityY(), rising);
  game.RunFrames(1);
  EXPECT_LT(CharacterVelocityY(), rising);
}

// The keyboard plays the course as it plays a match, one control of the step at a time.
TEST_F(TrainingCourse, TheKeyboardRunsKicksAndJumpsWhereTheStepShowsTheControl) {
  game.RunFor(2.5f);  // the ball's opening pop comes down first
  game.HoldKey(Key::Right);  // step 0 shows only the left arrow
  game.RunFor(0.3f);
  EXPECT_EQ(course().horizontalAxis, 0);
  game.ReleaseKey(Key::Right);
  game.HoldKey(Key::Left);
  EXPECT_TRUE(game.RunUntil([&] { return course().isPerfect; }, 4)) << "the left arrow runs to the ball";
  game.ReleaseKey(Key::Left);
  EXPECT_EQ(course().horizontalAxis, 0);
  ExpectTransitionTo(1);

  course().level_training = 5;
  course().SetTraining();
  game.RunFrames(1);
  game.HoldKey(Key::A);
  ASSERT_TRUE(game.RunUntil([&] { return course().canShoot; }, 4));
  game.ReleaseKey(Key::A);
  game.PressKey(Key::K);
  EXPECT_TRUE(game.RunUntil([&] { return course().isPerfect; }, 3)) << "K kicks into the left net";
  ExpectTransitionTo(6);

  course().level_training = 7;
  course().SetTraining();
  game.RunFor(0.3f);
  game.HoldKey(Key::L);
  EXPECT_TRUE(game.RunUntil([&] { return course().is_headshot_training; }, 2)) << "L jumps into the header";
  game.ReleaseKey(Key::L);
}

// The change of step is one movement: the panel fades in over the pitch with what comes next,
// and fades off the new step again, instead of a second and a half of plain black.
TEST_F(TrainingCourse, TheStepTransitionFadesAndSaysWhatComesNext) {
  course().CompleteStep();
  game.RunFor(0.55f);
  ASSERT_TRUE(Shown("load_panel_black"));
  const auto alpha = [&](const char* name) { return game.Find(name)->GetComponent<Image>()->color.a; };
  EXPECT_LT(alpha("load_panel_black"), 0.9f) << "fading in, not cut to black";
  EXPECT_EQ(game.LabelText("txt_transition"), "Well done!\nStep 2 of 8: Move to the ball.");
  game.RunFor(0.5f);
  EXPECT_LT(alpha("load_panel_black"), 1.0f) << "the pitch still shows through";
  game.RunFor(1.05f);
  ASSERT_FALSE(Shown("load_panel_black"));
  ASSERT_TRUE(Shown("load_panel_fade")) << "the new step fades in";
  EXPECT_FALSE(game.Find("load_panel_fade")->GetComponent<Image>()->raycastTarget);
  game.RunFor(0.4f);
  EXPECT_FALSE(Shown("load_panel_fade"));
  ExpectLaidOut(1);

  DropBallInto(10);  // step 1 shoots nowhere; a repeat reads as one
  course().RepeatStep();
  game.RunFor(0.55f);
  EXPECT_EQ(game.LabelText("txt_transition"), "Try again!\nStep 2 of 8: Move to the ball.");
}

TEST_F(TrainingCourse, BothExitsLeaveForTheMenuWhichEndsTheCourse) {
  for (const char* exit : {"btn_Home", "btnExit"}) {
    SCOPED_TRACE(exit);
    Menu::mode = Menu::MODE::TRAINING;
    game.Load("Training");
    game.RunFrames(1);
    if (std::string(exit) == "btn_Home") {
      ASSERT_TRUE(game.Tap("btnSetting"));
      EXPECT_EQ(Time::timeScale(), 0) << "the pause panel stops the course";
    }
    ASSERT_TRUE(game.Tap(exit));
    game.RunFrames(1);
    EXPECT_EQ(Scenes().activeScene(), "Menu");
    EXPECT_FALSE(Menu::isTraining);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
