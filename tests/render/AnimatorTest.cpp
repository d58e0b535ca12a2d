// The animator's parameters, how its pose function sees them, and stopping and restarting it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {

// Each test drives one Animator through whole engine frames. The fixture's pose callback picks
// Kick, Run or Idle from the parameters and logs its own state changes, while the tests set
// parameters, step frames and compare the state, its time and the callback's counters. A changed
// parameter shows in the state only after a frame has run the callback.
constexpr float kFrame = 1.0f / 60;

void RunFrames(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().Frame(kFrame);
}

// A character's animator with a small state machine like the match code's: "Shoot" plays a kick
// of 0.25 s, "Move" runs, otherwise it idles. It records every state it enters.
class AnimatorTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    obj = &CreateObject("Player");
    animator = &obj->AddComponent<Animator>();
    // The callback captures the fixture, which is still alive when RenderTest::TearDown resets the
    // engine.
    animator->pose = [this](Animator& a, float dt) {
      ++poseCalls;
      lastDt = dt;
      auto enter = [&](const char* state) {
        // Without this return, Play would be called and logged on every frame instead of once per
        // change of state.
        if (a.state() == state) return;
        a.Play(state);
        entered.push_back(state);
      };
      // The trigger is consumed before the kick's time is checked, so a "Shoot" set during a kick
      // is used up without starting another.
      if (a.ConsumeTrigger("Shoot"))
        enter("Kick");
      else if (a.state() == "Kick" && a.stateTime() < 0.25f)
        return;
      else
        enter(a.GetBool("Move") ? "Run" : "Idle");
    };
  }

  GameObject* obj = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> entered;
  int poseCalls = 0;
  float lastDt = -1;
};

TEST_F(AnimatorTest, BoolsReadBackAndDefaultToFalse) {
  EXPECT_FALSE(animator->GetBool("Celebrate"));
  animator->SetBool("Celebrate", true);
  animator->SetBool("HeadShoot", false);
  EXPECT_TRUE(animator->GetBool("Celebrate"));
  EXPECT_FALSE(animator->GetBool("HeadShoot"));
  animator->SetBool("Celebrate", false);
  EXPECT_FALSE(animator->GetBool("Celebrate"));
}

TEST_F(AnimatorTest, PoseFollowsBoolsAndStateTimeCounts) {
  RunFrames(1);
  EXPECT_EQ(animator->state(), "Idle");
  animator->SetBool("Move", true);
  RunFrames(30);
  EXPECT_EQ(animator->state(), "Run");
  EXPECT_NEAR(animator->stateTime(), 29 * kFrame, 1e-4);  // entered during the first of the 30
  // "Idle" is absent because the animator already starts in it, so enter returned early on the
  // first frame.
  EXPECT_EQ(entered, (std::vector<std::string>{"Run"}));
}

TEST_F(AnimatorTest, TriggerIsConsumedOnce) {
  RunFrames(1);
  animator->SetTrigger("Shoot");
  EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
  RunFrames(1);
  EXPECT_EQ(animator->state(), "Kick");
  EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
  // Thirty frames last 0.5 s, twice the kick's 0.25 s.
  RunFrames(30);  // the kick ends and nothing plays it again
  EXPECT_EQ(entered, (std::vector<std::string>{"Kick", "Idle"}));
  EXPECT_FALSE(animator->ConsumeTrigger("Shoot"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  animator->SetTrigger("Shoot");
  animator->ResetTrigger("Shoot");
  RunFrames(5);
  EXPECT_EQ(animator->state(), "Idle");
  EXPECT_TRUE(entered.empty());
}

TEST_F(AnimatorTest, StoppedAnimatorHoldsItsPoseAndRestartsFromEntry) {
  animator->SetBool("Move", true);
  RunFrames(10);
  ASSERT_EQ(animator->state(), "Run");
  animator->SetEnabled(false);
  // Both values are taken after disabling, so the checks cover only the frames run while stopped.
  const int calls = poseCalls;
  const float held = animator->stateTime();
  animator->SetTrigger("Shoot");  // set while stopped: dropped by the restart
  RunFrames(10);
  EXPECT_EQ(poseCalls, calls);
  EXPECT_EQ(animator->stateTime(), held);

  animator->SetEnabled(true);
  // Checked before another frame runs: SetEnabled(true) itself does the restart. The later frame
  // lets the callback read "Move" again and enter "Run".
  EXPECT_EQ(animator->state(), "Idle");
  EXPECT_EQ(animator->stateTime(), 0);
  EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
  EXPECT_TRUE(animator->GetBool("Move"));  // parameters survive the restart
  RunFrames(1);
  EXPECT_EQ(animator->state(), "Run");
}

TEST_F(AnimatorTest, HiddenObjectIsNotAnimated) {
  RunFrames(1);
  obj->Hide();
  const int calls = poseCalls;
  RunFrames(5);
  EXPECT_EQ(poseCalls, calls);
}

TEST_F(AnimatorTest, RunsOnGameTime) {
  RunFrames(1);
  Time::SetTimeScale(0);
  const float held = animator->stateTime();
  RunFrames(5);
  EXPECT_EQ(animator->stateTime(), held);
  // A step of 0 rather than kFrame shows that the callback still runs at time scale 0.
  EXPECT_EQ(lastDt, 0);
  Time::SetTimeScale(1);
  animator->speed = 2;
  RunFrames(3);
  // Three frames at speed 2 add 6 * kFrame, or 0.1 s.
  EXPECT_NEAR(animator->stateTime(), held + 6 * kFrame, 1e-4);
}

}  // namespace
