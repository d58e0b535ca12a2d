/*
 * Runs tweens frame by frame on the engine fixture and reads the animated values back from the
 * objects. A table of eases is crossed with a table of properties, so each property is tried with
 * each ease; the later tests take up delays, loops, callbacks, cancelling, destroyed objects and
 * the time scale. The expected numbers rest on 30 frames being half of a one-second tween. Tests
 * that build objects for several cases reset the engine before each one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/EngineTestFixture.h"
#include "engine/TweenSystem.h"
#include "platform/Graphic.h"
#include "platform/Tween.h"

namespace {

using TweenTest = EngineTest;

struct EaseCase {
  Ease ease;
  float half;  // the eased fraction halfway through
};
// OutCubic, for example, gives 1 - 0.5^3 = 0.875. The back eases leave the range 0 to 1, so a
// tween that clamps the eased fraction fails with them.
const EaseCase kEases[] = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::OutCubic, 0.875f},   {Ease::InOutSine, 0.5f},
    {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f},
};

// One animated property: where it starts on Subject(), how to start a tween of it towards 10 and
// how to read it back.
struct PropertyCase {
  const char* name;
  float from;
  // Takes the options by value, because each entry moves them into its tween call and may set more
  // of them first.
  std::function<void(GameObject&, TweenOptions)> start;
  std::function<float(GameObject&)> read;
};
// Every target is 10 on the axis that is read, opacity included, so one formula serves all the
// rows; a fade therefore must not be clamped at 1.
const PropertyCase kProperties[] = {
    {"world position", 0,
     [](GameObject& o, TweenOptions opt) { MoveTo(o, {10, -10, 0}, 1, std::move(opt)); },
     [](GameObject& o) { return o.transform.position().x; }},
    {"local position", -3,
     [](GameObject& o, TweenOptions opt) {
       opt.local = true;
       MoveTo(o, {10, 0, 0}, 1, std::move(opt));
     },
     [](GameObject& o) { return o.transform.localPosition.x; }},
    {"scale", 0,
     [](GameObject& o, TweenOptions opt) { ScaleTo(o, {10, 10, 1}, 1, std::move(opt)); },
     [](GameObject& o) { return o.transform.localScale.y; }},
    {"rotation", 0,
     [](GameObject& o, TweenOptions opt) { RotateTo(o, 10, 1, std::move(opt)); },
     [](GameObject& o) { return o.transform.localEulerAngles.z; }},
    {"opacity", 0,
     [](GameObject& o, TweenOptions opt) { FadeTo(o, 10, 1, std::move(opt)); },
     [](GameObject& o) { return o.GetComponent<Graphic>()->color.a; }},
};

// An object at the world origin under a moved parent, so world and local positions differ; its
// scale, rotation and opacity read 0.
GameObject& Subject() {
  GameObject& parent = CreateObject("parent");
  parent.transform.localPosition = {3, 2, 0};
  GameObject& o = CreateObject("subject", &parent);
  o.transform.localScale = {0, 0, 1};
  // Set in world space once the parent is in place, so the local position becomes (-3, -2, 0);
  // that is the -3 the local row starts from.
  o.transform.SetPosition({0, 0, 0});
  o.AddComponent<Graphic>().color.a = 0;
  return o;
}

}  // namespace

TEST_F(TweenTest, EveryPropertyFollowsTheEaseAndEndsOnTarget) {
  for (const PropertyCase& p : kProperties)
    for (const EaseCase& e : kEases) {
      SCOPED_TRACE(std::string(p.name) + ", ease " + std::to_string(int(e.ease)));
      Engine::Get().Reset();
      GameObject& o = Subject();
      p.start(o, {.ease = e.ease});
      RunFrames(30);
      // Local position with InQuad, for example: -3 + 13 * 0.25 = 0.25.
      EXPECT_NEAR(p.read(o), p.from + (10 - p.from) * e.half, 1e-3);
      RunFrames(30);
      // Back eases and rounding must leave no trace at the end, and a finished tween must leave
      // the system's list.
      EXPECT_FLOAT_EQ(p.read(o), 10);
      EXPECT_EQ(TweenSystem::Get().activeCount(), 0u);
    }
}

TEST_F(TweenTest, EasesRunFromZeroToOne) {
  for (const EaseCase& e : kEases) {
    EXPECT_NEAR(Evaluate(e.ease, 0), 0, 1e-6) << int(e.ease);
    EXPECT_NEAR(Evaluate(e.ease, 1), 1, 1e-6) << int(e.ease);
  }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartIsTakenWhenItEnds) {
  GameObject& o = CreateObject("coin");
  MoveTo(o, {10, 0, 0}, 1, {.delay = 0.5f});
  RunFor(0.25f);
  EXPECT_FLOAT_EQ(o.transform.position().x, 0);
  // The start is read when the delay ends, so half a second later x is 2 + (10 - 2) / 2 = 6; a
  // start taken at the MoveTo call would give 5.
  o.transform.localPosition.x = 2;  // moved by something else during the delay
  RunFor(0.25f);
  RunFor(0.5f);
  EXPECT_NEAR(o.transform.position().x, 6, 1e-3);
}

TEST_F(TweenTest, FromTweensJumpAtOnceAndReturn) {
  GameObject& o = CreateObject("reward");
  o.transform.localPosition = {1, 1, 0};
  Graphic& g = o.AddComponent<Graphic>();
  g.color.a = 0.8f;
  // A from-tween takes the current value as its target and the given one as its start. The jump
  // must happen inside the call, before any frame runs, or the object would first be seen at its
  // final place.
  MoveFrom(o, {1, -9, 0}, 1);
  FadeFrom(o, 0, 1);
  EXPECT_FLOAT_EQ(o.transform.localPosition.y, -9);
  EXPECT_FLOAT_EQ(g.color.a, 0);
  RunFrames(30);
  // Halfway from -9 to 1 is -4, and halfway from 0 to 0.8 is 0.4.
  EXPECT_NEAR(o.transform.localPosition.y, -4, 1e-3);
  EXPECT_NEAR(g.color.a, 0.4f, 1e-4);
  RunFrames(30);
  EXPECT_FLOAT_EQ(o.transform.localPosition.y, 1);
  EXPECT_FLOAT_EQ(g.color.a, 0.8f);
}

TEST_F(TweenTest, FadeReachesChildrenOnlyWhenAsked) {
  for (bool children : {false, true}) {
    SCOPED_TRACE(children ? "with children" : "object only");
    Engine::Get().Reset();
    GameObject& panel = CreateObject("panel");
    Graphic& own = panel.AddComponent<Graphic>();
    Graphic& label = CreateObject("label", &panel).AddComponent<Graphic>();
    label.color.a = 0.5f;
    FadeTo(panel, 0, 0.5f, {.includeChildren = children});
    // Half of the fade: the panel's graphic goes from 1 to 0.5, and the label from 0.5 to 0.25 if
    // it is included.
    RunFor(0.25f);
    EXPECT_NEAR(own.color.a, 0.5f, 1e-4);
    EXPECT_NEAR(label.color.a, children ? 0.25f : 0.5f, 1e-4) << "each graphic fades from its own opacity";
  }
}

TEST_F(TweenTest, PassesAndPingPongEndWhereTheyShouldWithOneCompletion) {
  struct Case {
    int passes;
    TweenLoop loop;
    // The scale at 1.5 s and at 4 s, when every finite case has ended.
    float atHalfOfPassTwo, end;
    int completions;
  };
  // A single pass already rests at 10 by 1.5 s. Ping-pong passes alternate between 0 to 10 and 10
  // to 0, so an even number of them ends at 0 and an odd number at 10.
  const Case cases[] = {
      {1, TweenLoop::Restart, 10, 10, 1},
      {3, TweenLoop::Restart, 5, 10, 1},
      {2, TweenLoop::PingPong, 5, 0, 1},
      {3, TweenLoop::PingPong, 5, 10, 1},
      {0, TweenLoop::PingPong, 5, 0, 0},  // endless: at 4 s it is back at the start of a pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("passes " + std::to_string(c.passes) + (c.loop == TweenLoop::PingPong ? " ping-pong" : " restart"));
    Engine::Get().Reset();
    GameObject& o = CreateObject("arrow");
    o.transform.localScale = {0, 0, 1};
    int completions = 0;
    TweenHandle h = ScaleTo(o, {10, 10, 1}, 1, {.passes = c.passes, .loop = c.loop, .onComplete = [&] { ++completions; }});
    RunFor(1.5f);
    EXPECT_NEAR(o.transform.localScale.x, c.atHalfOfPassTwo, 1e-3);
    RunFor(2.5f);
    EXPECT_NEAR(o.transform.localScale.x, c.end, 1e-3);
    // One more second shows that the completion does not fire again after the end.
    RunFor(1);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(h.active(), c.completions == 0);
  }
}

TEST_F(TweenTest, OnCompleteMayChainTheNextTween) {
  GameObject& o = CreateObject("star");
  // The callback starts a tween while the system is stepping through its own, so adding one at
  // that moment must work. The second tween starts at 0.5 s from 2 and is halfway to 1 at 0.75 s.
  ScaleTo(o, {2, 2, 1}, 0.5f, {.onComplete = [&] { ScaleTo(o, {1, 1, 1}, 0.5f); }});
  RunFor(0.75f);
  EXPECT_NEAR(o.transform.localScale.x, 1.5f, 0.02f);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(o.transform.localScale.x, 1);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompletion) {
  GameObject& o = CreateObject("button");
  GameObject& other = CreateObject("other");
  bool completed = false;
  TweenHandle h = RotateTo(o, 90, 1, {.onComplete = [&] { completed = true; }});
  ScaleTo(o, {3, 3, 1}, 1);
  ScaleTo(other, {3, 3, 1}, 1);
  RunFor(0.5f);
  // The handle stops only the rotation, at 45 degrees. The scale runs on for a quarter second, to
  // 1 + 2 * 0.75 = 2.5, until CancelTweens stops the rest of this object's tweens.
  h.Cancel();
  EXPECT_FALSE(h.active());
  RunFor(0.25f);
  CancelTweens(o);
  RunFor(1);
  EXPECT_NEAR(o.transform.localEulerAngles.z, 45, 1e-3);
  EXPECT_NEAR(o.transform.localScale.x, 2.5f, 1e-3);
  EXPECT_FLOAT_EQ(other.transform.localScale.x, 3) << "another object's tween goes on";
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DestroyedObjectsAndGraphicsAreDroppedSafely) {
  GameObject& panel = CreateObject("panel");
  panel.AddComponent<Graphic>();
  GameObject& child = CreateObject("child", &panel);
  child.AddComponent<Graphic>();
  GameObject& doomed = CreateObject("doomed");
  bool completed = false;
  TweenHandle h = MoveTo(doomed, {5, 0, 0}, 1, {.onComplete = [&] { completed = true; }});
  FadeTo(panel, 0, 1, {.includeChildren = true});
  RunFor(0.25f);
  // Both go while their tweens run: the move loses its only object and ends without completing,
  // while the fade loses one of its two graphics and has to finish the other.
  Destroy(&doomed);
  Destroy(&child);
  RunFor(1);
  EXPECT_FALSE(h.active());
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(panel.GetComponent<Graphic>()->color.a, 0) << "the rest of the fade goes on";
  EXPECT_EQ(TweenSystem::Get().activeCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroHaltsScaledTweensOnly) {
  GameObject& world = CreateObject("ball");
  GameObject& menu = CreateObject("pausePanel");
  MoveTo(world, {10, 0, 0}, 1);
  MoveTo(menu, {10, 0, 0}, 1, {.unscaledTime = true});
  Time::SetTimeScale(0);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(world.transform.position().x, 0);
  EXPECT_NEAR(menu.transform.position().x, 5, 1e-3);
  // The halted tween resumes from where it stood and does not catch up on the stopped half second,
  // so it reaches 5 and not 10.
  Time::SetTimeScale(1);
  RunFor(0.5f);
  EXPECT_NEAR(world.transform.position().x, 5, 1e-3);
}
