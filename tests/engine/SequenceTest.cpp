/*
 * Checks when sequences, the coroutines a component runs, start, wait, resume and end. Scripted
 * writes a mark at each step, and the tests step the engine in frames of 1/60 s and compare the
 * marks. A sequence runs up to its first wait as soon as it is started; after that only frames
 * move it on.
 */
#include <string>
#include <vector>

#include "EngineTestFixture.h"

namespace {

// Records what its sequences did, with the game time at each step.
struct Scripted : Component {
  std::vector<std::string> log;
  int frames = 0;
  float lastDelta = -1;

  // Counts frames apart from the sequences, so a test can tell halted game time from an engine
  // that no longer runs frames.
  void OnFrame() override {
    ++frames;
    lastDelta = Time::deltaTime();
  }

  // The mark is taken by value because the coroutine goes on after the call has returned; a
  // reference to a temporary string would dangle by the time it is logged.
  Sequence WaitThenMark(float seconds, std::string mark) {
    co_await Wait(seconds);
    log.push_back(mark);
  }
  Sequence Steps() {
    log.push_back("start");
    co_await Wait(1);
    log.push_back("after 1");
    co_await NextFrame();
    log.push_back("next frame");
    co_await WaitRealtime(0.5f);
    log.push_back("after real 0.5");
  }
  Sequence Outer() {
    log.push_back("outer begins");
    co_await WaitThenMark(0.5f, "inner done");
    log.push_back("outer ends");
  }
  // The stop comes from inside the running sequence, which must then not be resumed after its next
  // wait, so the last mark stays unwritten.
  Sequence StopsItself() {
    log.push_back("before stop");
    StopAllSequences();
    co_await NextFrame();
    log.push_back("never");
  }
};

Scripted& MakeScripted(std::string name = "scripted") {
  return CreateObject(std::move(name)).AddComponent<Scripted>();
}

}  // namespace

class SequenceTest : public EngineTest {};

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenFollowsGameTime) {
  Scripted& s = MakeScripted();
  s.StartSequence(s.Steps());
  EXPECT_EQ(s.log, std::vector<std::string>{"start"});
  RunFor(0.95f);
  EXPECT_EQ(s.log.size(), 1u);
  RunFrames(4);  // reaches the 1 s mark on frame 60, then the next frame
  EXPECT_EQ(s.log, (std::vector<std::string>{"start", "after 1", "next frame"}));
  // The realtime wait of 0.5 s needs 30 frames and 36 are run, after which the finished sequence
  // must no longer be counted as running.
  RunFor(0.6f);
  EXPECT_EQ(s.log.back(), "after real 0.5");
  EXPECT_EQ(s.runningSequenceCount(), 0);
}

TEST_F(SequenceTest, WaitEndsOnTheFrameTheTimeIsReached) {
  Scripted& s = MakeScripted();
  s.StartSequence(s.WaitThenMark(3, "done"));
  RunFrames(179);
  EXPECT_TRUE(s.log.empty());
  RunFrames(1);  // 180 frames of 1/60 s is exactly 3 s
  EXPECT_EQ(s.log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, HaltsAtTimeScaleZeroWhileFramesKeepRunning) {
  Scripted& s = MakeScripted();
  s.StartSequence(s.WaitThenMark(0.5f, "done"));
  Time::SetTimeScale(0);
  int before = s.frames;
  // RunFor derives its frame count from the unscaled step, so 5 s still means 300 frames. Each has
  // a delta of 0, and the half-second wait makes no progress.
  RunFor(5);
  EXPECT_TRUE(s.log.empty());
  EXPECT_EQ(s.frames - before, 300);
  EXPECT_EQ(s.lastDelta, 0.0f);
  Time::SetTimeScale(1);
  RunFor(0.6f);
  EXPECT_EQ(s.log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, AwaitsAnotherSequenceToItsEnd) {
  Scripted& s = MakeScripted();
  s.StartSequence(s.Outer());
  EXPECT_EQ(s.log, std::vector<std::string>{"outer begins"});
  RunFor(0.6f);
  EXPECT_EQ(s.log, (std::vector<std::string>{"outer begins", "inner done", "outer ends"}));
}

TEST_F(SequenceTest, EndsWhenStoppedHiddenDestroyedOrTheSceneChanges) {
  Scenes().Register("Other", [] {});
  // Each case ends the sequence during its 0.5 s wait, and the test then runs a full second, long
  // enough for the mark to appear if the sequence had lived on.
  struct Case {
    const char* what;
    std::function<void(Scripted&)> end;
  };
  const Case cases[] = {
      {"stopped", [](Scripted& s) { s.StopAllSequences(); }},
      {"owner hidden", [](Scripted& s) { s.gameObject().Hide(); }},
      {"parent hidden", [](Scripted& s) { s.transform().parent()->Hide(); }},
      {"owner destroyed", [](Scripted& s) { Destroy(&s.gameObject()); }},
      {"scene left", [](Scripted&) { Scenes().Load("Other"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Get().Reset();
    Scenes().Register("Other", [] {});
    GameObject& parent = CreateObject("parent");
    Scripted& s = CreateObject("child", &parent).AddComponent<Scripted>();
    Ref<Scripted> ref(&s);
    s.StartSequence(s.WaitThenMark(0.5f, "done"));
    c.end(s);
    RunFor(1);
    // In the cases that destroy the owner or leave the scene the component is gone by now, so it
    // may be read only while the weak reference holds.
    if (ref) {
      EXPECT_TRUE(ref->log.empty());
      EXPECT_EQ(ref->runningSequenceCount(), 0);
    }
  }
}

TEST_F(SequenceTest, ASequenceMayStopItsOwnerSequences) {
  Scripted& s = MakeScripted();
  s.StartSequence(s.StopsItself());
  RunFrames(3);
  EXPECT_EQ(s.log, std::vector<std::string>{"before stop"});
  EXPECT_EQ(s.runningSequenceCount(), 0);
}
