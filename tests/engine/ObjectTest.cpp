/*
 * Drives the engine frame by frame and checks when objects and scenes are created, started, drawn
 * and destroyed. Test components append a word to one shared log from their callbacks, and the
 * tests compare that log, name lookups and weak references with what should hold after a chosen
 * number of frames. Some requests take effect at once and others only at a frame's end, so the
 * count of frames run between a request and its check is part of what is tested. The fixture
 * resets the engine and empties the log before each test, so no test sees another's callbacks.
 */
#include <string>
#include <vector>

#include "EngineTestFixture.h"

namespace {

// One list for all components, so the order of callbacks across different objects can be compared
// too. Tests clear it midway to look only at what follows.
std::vector<std::string> calls;

// Logs each callback as "id.callback", so a component made with id "a" writes "a.create" first.
struct Lifecycle : Component {
  std::string id;
  explicit Lifecycle(std::string i) : id(std::move(i)) {}
  void OnCreate() override { calls.push_back(id + ".create"); }
  void OnStart() override { calls.push_back(id + ".start"); }
  void OnFrame() override { calls.push_back(id + ".frame"); }
  void OnEnable() override { calls.push_back(id + ".enable"); }
  void OnDisable() override { calls.push_back(id + ".disable"); }
  void OnDestroy() override { calls.push_back(id + ".destroy"); }
};

// A run-long catalogue object: the first copy is kept, a later twin removes itself.
struct Catalogue : Component {
  static inline Catalogue* instance = nullptr;
  // KeepForRun tells the kept copy from a twin by its result, so a twin leaves the pointer to the
  // first copy as it is.
  void OnCreate() override {
    if (KeepForRun(gameObject(), "Catalogue")) instance = this;
  }
  // A twin is destroyed as well; without the check its end would clear the pointer to the copy
  // that lives on.
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace

class ObjectTest : public EngineTest {
 protected:
  // The log is cleared after the engine reset, so callbacks set off by the reset itself cannot
  // leak into the test.
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
  }
};

TEST_F(ObjectTest, CallbacksRunInOrderOfLife) {
  GameObject& obj = CreateObject("a");
  obj.AddComponent<Lifecycle>("a");
  // Outside a scene builder, AddComponent on an active object runs create and enable before it
  // returns; start waits for the first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable"}));
  RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.frame", "a.frame"}));
  calls.clear();
  // The frame run while hidden must log nothing, and showing the object again must not repeat
  // create or start.
  obj.Hide();
  RunFrames(1);
  obj.Show();
  Destroy(&obj);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.disable", "a.enable"}));  // destruction waits for the frame's end
  RunFrames(1);
  EXPECT_EQ(calls.back(), "a.destroy");
}

// The builder assigns value only after AddComponent has returned, so OnCreate can see 7 only if
// creation waits until the builder is done.
TEST_F(ObjectTest, BuilderFieldsAreSetBeforeOnCreate) {
  struct Configured : Component {
    int value = 0;
    // Starts at -1 so that an OnCreate that did not run differs from one that ran too early and
    // saw 0.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
  };
  Scenes().Register("S", [] { CreateObject("c").AddComponent<Configured>().value = 7; });
  Scenes().Load("S");
  RunFrames(1);
  EXPECT_EQ(FindByName("c")->GetComponent<Configured>()->seenAtCreate, 7);
}

// The panel is hidden before it gets its component, so even create is held back; the first showing
// then brings the whole sequence within one frame.
TEST_F(ObjectTest, HiddenObjectsAreCreatedWhenFirstShown) {
  GameObject& panel = CreateObject("panel");
  panel.Hide();
  panel.AddComponent<Lifecycle>("p");
  RunFrames(1);
  EXPECT_TRUE(calls.empty());
  panel.Show();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.create", "p.enable", "p.start", "p.frame"}));
}

// Only the parent is destroyed by name; its child and the child's component must go with it, and
// references to each of the three must read as empty instead of dangling.
TEST_F(ObjectTest, DestroyedObjectReadsAsGoneThroughWeakReferences) {
  GameObject& parent = CreateObject("parent");
  GameObject& child = CreateObject("child", &parent);
  auto& comp = child.AddComponent<Lifecycle>("c");
  ObjectRef parentRef(&parent), childRef(&child);
  Ref<Lifecycle> compRef(&comp);
  Destroy(&parent);
  EXPECT_TRUE(parentRef);  // still there until the end of the frame
  RunFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.get(), nullptr);
}

// One end-of-frame batch naming a parent, then its own child, then an object whose OnDestroy
// looks back at the parent and changes the scene: the child is destroyed once, with its parent,
// and the parent already reads as gone.
TEST_F(ObjectTest, OneBatchDestroysAChildOnceAndTheGoneReadAsGoneAtOnce) {
  // Static because a member function of a local struct cannot reach the test's ordinary local
  // variables. It outlives the test, hence the assignment below that sets it back for a repeated
  // run.
  static bool parentSeenGone = false;
  struct Watcher : Component {
    ObjectRef watched;
    void OnDestroy() override {
      parentSeenGone = !watched;
      Scenes().Load("Next");
    }
  };
  parentSeenGone = false;
  Scenes().Register("Next", [] { CreateObject("next"); });
  GameObject& parent = CreateObject("parent");
  parent.AddComponent<Lifecycle>("p");
  GameObject& child = CreateObject("child", &parent);
  child.AddComponent<Lifecycle>("c");
  GameObject& watcher = CreateObject("watcher");
  watcher.AddComponent<Watcher>().watched = &parent;
  // Gets create, enable, start and a first frame out of the way, so the log cleared next holds
  // only the destruction.
  RunFrames(1);
  calls.clear();
  Destroy(&parent);
  Destroy(&child);
  Destroy(&watcher);
  // The first frame ends with the batch; the second gives the load requested from inside that
  // batch time to be carried out.
  RunFrames(2);
  // The child goes before its parent and each is disabled before it is destroyed. The child was
  // named twice, through its parent and by itself, yet appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
  EXPECT_TRUE(parentSeenGone);
  EXPECT_NE(FindByName("next"), nullptr);
  EXPECT_EQ(FindByName("parent"), nullptr);
}

// Scaled time adds up to 0.9 s, then nothing during the second at scale 0, then 0.2 s more: 1.1 s
// in total, past the 1 s delay. A delay counted in real time would have ended during the pause.
TEST_F(ObjectTest, DelayedDestroyFollowsScaledTime) {
  GameObject& obj = CreateObject("effect");
  ObjectRef ref(&obj);
  Destroy(&obj, 1.0f);
  RunFor(0.9f);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  RunFor(1);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1);
  RunFor(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, KeptObjectsSurviveALoadAndATwinDestroysItself) {
  Scenes().Register("Menu", [] {
    CreateObject("catalogue").AddComponent<Catalogue>();
    CreateObject("menu only");
  });
  Scenes().Register("Game", [] { CreateObject("game only"); });
  Scenes().Load("Menu");
  RunFrames(1);
  Catalogue* first = Catalogue::instance;
  ASSERT_NE(first, nullptr);
  Scenes().Load("Game");
  RunFrames(1);
  EXPECT_EQ(FindByName("menu only"), nullptr);
  EXPECT_NE(FindByName("game only"), nullptr);
  EXPECT_EQ(Catalogue::instance, first);
  Scenes().Load("Menu");  // builds a second catalogue, which must remove itself
  // One frame builds the twin; the other leaves room for its destruction to finish before the
  // objects are counted.
  RunFrames(2);
  EXPECT_EQ(Catalogue::instance, first);
  int catalogues = 0;
  // Each match adds 1. Counting by name catches a twin that left the instance pointer alone but
  // stayed in the scene.
  for (GameObject* o : AllObjects()) catalogues += o->name == "catalogue";
  EXPECT_EQ(catalogues, 1);
}

TEST_F(ObjectTest, BackgroundLoadHoldsAtNinetyPercentUntilReleased) {
  Scenes().Register("Loading", [] { CreateObject("versus screen"); });
  Scenes().Register("Game", [] { CreateObject("pitch").AddComponent<Lifecycle>("pitch"); });
  Scenes().Load("Loading");
  RunFrames(1);
  // The test does not touch allowSceneActivation until later, so this also shows that a background
  // load starts out held.
  auto op = Scenes().LoadAsync("Game");
  RunFrames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(FindByName("versus screen"), nullptr);
  EXPECT_EQ(FindByName("pitch"), nullptr);
  EXPECT_TRUE(calls.empty());  // nothing of the new scene runs before activation
  op->allowSceneActivation = true;
  RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(FindByName("versus screen"), nullptr);
  EXPECT_NE(FindByName("pitch"), nullptr);
  EXPECT_EQ(Scenes().activeScene(), "Game");
}

// A screen hides its panels in OnStart; drawn before that, it would show them all for a frame.
TEST_F(ObjectTest, WhatAFrameMakesStartsBeforeThatFrameIsDrawn) {
  // Writes to the same log as the components, which makes the moment of drawing comparable with
  // their callbacks.
  struct Drawing : EngineSystem {
    void Render() override { calls.push_back("render"); }
  } drawing;
  // Spawns an object from its first frame, as a screen spawns a notice or an effect.
  struct Spawner : Component {
    // The flag limits this to one spawn; otherwise each further frame would add another object and
    // more log entries.
    void OnFrame() override {
      if (!done) CreateObject("spawned").AddComponent<Lifecycle>("spawned");
      done = true;
    }
    bool done = false;
  };
  Scenes().Register("Menu", [] { CreateObject("menu"); });
  Scenes().Register("Lobby", [] { CreateObject("lobby").AddComponent<Lifecycle>("lobby"); });
  Scenes().Register("Game", [] {
    CreateObject("pitch").AddComponent<Lifecycle>("pitch");
    CreateObject("spawner").AddComponent<Spawner>();
  });
  Engine::Get().AddSystem(&drawing);
  Scenes().Load("Menu");
  RunFrames(1);

  calls.clear();
  Scenes().Load("Lobby");  // as a button does, during a frame: shown at that frame's end
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby.create", "lobby.enable", "lobby.start", "render"}));

  auto op = Scenes().LoadAsync("Game");
  // Lets the background load get going while it is still held; the log is cleared afterwards, so
  // these frames do not count.
  RunFrames(2);
  op->allowSceneActivation = true;
  calls.clear();
  // In the first frame the lobby still has its turn, then is torn down, and the pitch is started
  // before drawing. In the second the spawner makes its object, which is started before that
  // drawing but gets no frame callback yet.
  RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby.frame", "lobby.disable", "lobby.destroy", "pitch.create",
                                             "pitch.enable", "pitch.start", "render", "pitch.frame",
                                             "spawned.create", "spawned.enable", "spawned.start", "render"}));
  // The engine was given the address of a local variable, so it must let go of it before the test
  // returns; the fixture's own reset comes only after that.
  Engine::Get().RemoveSystem(&drawing);
}

// Checked only with NDEBUG defined, since a failed assert would end the whole test program and not
// just this test.
TEST_F(ObjectTest, UnknownSceneKeepsTheCurrentOne) {
#ifdef NDEBUG
  Scenes().Register("Menu", [] { CreateObject("menu"); });
  Scenes().Load("Menu");
  RunFrames(1);
  Scenes().Load("NoSuchScene");
  RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_NE(FindByName("menu"), nullptr);
#else
  GTEST_SKIP() << "asserts in debug builds";
#endif
}

TEST_F(ObjectTest, TemplatesSpawnAtAPositionAsChildren) {
  GameObject& parent = CreateObject("parent");
  parent.transform.localPosition = {10, 0, 0};
  // The builder makes a whole small tree and returns its root, which is the object that Spawn
  // places and hands to the parent.
  Template effect = []() -> GameObject& {
    GameObject& root = CreateObject("effect");
    CreateObject("spark", &root).transform.localPosition = {1, 0, 0};
    root.AddComponent<Lifecycle>("fx");
    return root;
  };
  GameObject& copy = Spawn(effect, {12, 3, 0}, {}, &parent);
  EXPECT_EQ(copy.transform.parent(), &parent);
  // The spawn position is in world space: 12 under a parent at 10 leaves a local x of 2. The spark
  // sits 1 further, at 10 + 2 + 1 = 13.
  EXPECT_FLOAT_EQ(copy.transform.localPosition.x, 2);
  EXPECT_FLOAT_EQ(copy.Find("spark")->transform.position().x, 13);
  EXPECT_EQ(calls, (std::vector<std::string>{"fx.create", "fx.enable"}));
}

TEST_F(ObjectTest, MirroringByRotationOrNegativeScale) {
  struct Case {
    Vec3 euler, scale;
    float expectedX;
  };
  // The hand is 2 along x. A half turn about y or a scale of -1 flips it to -2, both together
  // cancel out, and a quarter turn about z moves it onto the y axis, leaving x at 0.
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, 2},
      {{0, 180, 0}, {1, 1, 1}, -2},
      {{0, 0, 0}, {-1, 1, 1}, -2},
      {{0, 180, 0}, {-1, 1, 1}, 2},
      {{0, 0, 90}, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    // Removes the body and hand of the previous case.
    Engine::Get().Reset();
    GameObject& body = CreateObject("body");
    body.transform.localEulerAngles = c.euler;
    body.transform.localScale = c.scale;
    GameObject& hand = CreateObject("hand", &body);
    hand.transform.localPosition = {2, 0, 0};
    EXPECT_NEAR(hand.transform.position().x, c.expectedX, 1e-5);
  }
}

TEST_F(ObjectTest, FindsByTagAndPath) {
  GameObject& player = CreateObject("Player");
  player.tag = "Player";
  GameObject& root = CreateObject("Root", &player);
  CreateObject("Head", &root).tag = "Head";
  EXPECT_EQ(FindWithTag("Player"), &player);
  // The path starts below the object that is asked, so it does not contain "Player".
  EXPECT_EQ(player.Find("Root/Head")->tag, "Head");
  EXPECT_EQ(player.Find("Root/Nope"), nullptr);
  // Head itself is not hidden, only its grandparent, so the tag search has to take the ancestors
  // into account.
  player.Hide();
  EXPECT_EQ(FindWithTag("Head"), nullptr);  // only active objects are found
}

TEST_F(ObjectTest, ProcessStaticsResetTogether) {
  // Starts at 5 and is later set to 9, so the final 0 can come only from the registered function,
  // not from a return to the initial value.
  static int counter = 5;
  static StaticReset reset([] { counter = 0; });
  counter = 9;
  ResetProcessStatics();
  EXPECT_EQ(counter, 0);
}

namespace {

// Each frame shows or hides another object, before that object's turn in the frame.
struct Toggler : Component {
  // Must be set before the first frame, because OnFrame uses it without a check.
  GameObject* target = nullptr;
  bool show = false;
  void OnFrame() override { target->SetActive(show); }
};

}  // namespace

// The per-frame pass keeps its list between frames: whether an object is active is asked as the
// pass reaches it, so one hidden or shown earlier in the same frame is left out or run at once.
TEST_F(ObjectTest, AnObjectHiddenOrShownMidFrameIsSkippedOrRunThatFrame) {
  // Created before the object it toggles, so that its turn in the frame comes first.
  GameObject& toggler = CreateObject("toggler");
  Toggler& t = toggler.AddComponent<Toggler>();
  GameObject& later = CreateObject("later");
  later.AddComponent<Lifecycle>("later");
  t.target = &later;
  t.show = true;
  RunFrames(2);
  calls.clear();

  t.show = false;
  RunFrames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"later.disable"});
  calls.clear();
  // Hiding an object that is already hidden must not log a second disable.
  RunFrames(1);
  EXPECT_TRUE(calls.empty());

  t.show = true;
  RunFrames(1);
  // It had started before it was hidden, so no second start appears.
  EXPECT_EQ(calls, (std::vector<std::string>{"later.enable", "later.frame"}));
}

// World matrices follow a parent that moves, turns or scales after the child's was read.
TEST_F(ObjectTest, AChildFollowsItsParentAfterItsMatrixWasRead) {
  GameObject& parent = CreateObject("parent");
  GameObject& child = CreateObject("child", &parent);
  child.transform.localPosition = {2, 0, 0};
  // This read matters: it gives the child a world matrix that could go stale when the parent
  // changes below.
  EXPECT_NEAR(child.transform.position().x, 2, 1e-5);

  struct Case {
    const char* change;
    Vec3 position, angles;
    Vec3 scale;
    Vec2 expected;  // the child's world position
  };
  // With the parent at (10, 5), the child's offset (2, 0) becomes (0, 2) after a quarter turn,
  // giving (10, 7); scaled by 3 it becomes (0, 6), giving (10, 11). The same two objects serve
  // each case, so every change follows a read.
  const Case cases[] = {
      {"moved", {10, 5, 0}, {0, 0, 0}, {1, 1, 1}, {12, 5}},
      {"turned a quarter", {10, 5, 0}, {0, 0, 90}, {1, 1, 1}, {10, 7}},
      {"scaled", {10, 5, 0}, {0, 0, 90}, {3, 3, 1}, {10, 11}},
      {"mirrored", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {-2, 0}},
      {"back home", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0}},
  };
  for (const Case& c : cases) {
    parent.transform.localPosition = c.position;
    parent.transform.localEulerAngles = c.angles;
    parent.transform.localScale = c.scale;
    // The child's own origin taken through its matrix must agree with position(), so both ways of
    // reading are checked.
    const Vec2 at = child.transform.TransformPoint({0, 0});
    EXPECT_NEAR(at.x, c.expected.x, 1e-4) << c.change;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4) << c.change;
    EXPECT_NEAR(child.transform.position().x, c.expected.x, 1e-4) << c.change;
  }
}
