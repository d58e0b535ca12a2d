// Keyboard state across frames, as game code reads it in OnFrame.
#include "UITestFixture.h"

namespace {

// Injected key events are pushed through whole engine frames, and the three reads that game code
// gets are checked: held, pressed this frame and released this frame. The frame tests queue events
// with InjectKey, run frames and compare what Input then reports. Injecting changes nothing
// readable by itself, so a RunFrames call has to stand between an injection and the check of its
// effect. The fixture resets the engine around those tests, while the name lookup at the end needs
// no engine and does without it.
class KeyboardTest : public UITest {};

struct KeyReads {
  bool held, down, up;
  // EXPECT_EQ needs this operator; the defaulted form compares all three flags, so one check
  // covers the whole state.
  bool operator==(const KeyReads&) const = default;
};
KeyReads Read(Key k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

TEST_F(KeyboardTest, HeldPressedAndReleasedAcrossFrames) {
  Input::InjectKey(Key::L, true);
  RunFrames();
  EXPECT_EQ(Read(Key::L), (KeyReads{true, true, false}));
  Input::InjectKey(Key::L, true);  // an auto-repeat is not a new press
  RunFrames();
  EXPECT_EQ(Read(Key::L), (KeyReads{true, false, false}));
  Input::InjectKey(Key::L, false);
  RunFrames();
  EXPECT_EQ(Read(Key::L), (KeyReads{false, false, true}));
  RunFrames();
  EXPECT_EQ(Read(Key::L), (KeyReads{false, false, false}));
  EXPECT_EQ(Read(Key::K), (KeyReads{false, false, false}));
}

TEST_F(KeyboardTest, APressAndReleaseWithinOneFrameIsSeenAsDownThenUp) {
  Input::InjectKey(Key::Space, true);
  Input::InjectKey(Key::Space, false);
  Input::InjectKey(Key::J, true);  // other keys are not held back
  RunFrames();
  EXPECT_EQ(Read(Key::Space), (KeyReads{true, true, false}));
  EXPECT_EQ(Read(Key::J), (KeyReads{true, true, false}));
  RunFrames();
  EXPECT_EQ(Read(Key::Space), (KeyReads{false, false, true}));
  RunFrames();
  EXPECT_EQ(Read(Key::Space), (KeyReads{false, false, false}));
}

TEST_F(KeyboardTest, KeysTakeEffectAtTheInputPhaseOfTheNextFrame) {
  struct Reader : Component {
    int downs = 0, heldFrames = 0;
    void OnFrame() override {
      downs += Input::GetKeyDown(Key::A);
      heldFrames += Input::GetKey(Key::A);
    }
  };
  Reader& reader = CreateObject("Reader").AddComponent<Reader>();
  RunFrames();
  Input::InjectKey(Key::A, true);
  EXPECT_FALSE(Input::GetKey(Key::A)) << "not before the frame runs";
  // Press and release are queued together, so of the three frames below the first sees A down and
  // held and the second sees it released: one down, one held frame.
  Input::InjectKey(Key::A, false);
  RunFrames(3);
  EXPECT_EQ(reader.downs, 1);
  EXPECT_EQ(reader.heldFrames, 1);
}

TEST_F(KeyboardTest, ResetForgetsHeldAndQueuedKeys) {
  Input::InjectKey(Key::D, true);
  RunFrames();
  Input::InjectKey(Key::W, true);
  // D is already held and W only queued at this point; the frame after the reset would give a
  // surviving W its chance to show.
  Engine::Get().Reset();
  RunFrames();
  EXPECT_FALSE(Input::GetKey(Key::D));
  EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST(KeyFromName, NamesAreCaseInsensitive) {
  // Names must match whole: "ab" is not A, and f0 and f13 lie just outside the function keys.
  const std::pair<const char*, Key> cases[] = {
      {"a", Key::A},          {"L", Key::L},           {"space", Key::Space},   {"Space", Key::Space},
      {"left", Key::Left},    {"return", Key::Return}, {"enter", Key::Return},  {"escape", Key::Escape},
      {"0", Key::Num0},       {"9", Key::Num9},        {"f1", Key::F1},         {"F12", Key::F12},
      {"left shift", Key::LeftShift}, {"backspace", Key::Backspace},
      {"", Key::Unknown},     {"f13", Key::Unknown},   {"f0", Key::Unknown},    {"spacebar", Key::Unknown},
      {"ab", Key::Unknown},   {"fx", Key::Unknown},
  };
  for (auto& [name, key] : cases) EXPECT_EQ(Input::KeyFromName(name), key) << "'" << name << "'";
}

}  // namespace
