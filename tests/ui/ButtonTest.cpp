// Buttons: which pointer presses, releases, leaves and clicks what, with several pointers at once,
// and listeners that change while an event fires.
#include <functional>
#include <vector>

#include "UITestFixture.h"
#include "engine/World.h"

namespace {

// kBeside sits level with kRun, 220 to its right. The tests need it outside the Run button's rect,
// and need kRun + {20, 10} still inside it, so a change to the default button size has to keep
// both true.
constexpr Vec2 kRun{200, 150}, kJump{1080, 150}, kBeside{420, 150};

class ButtonTest : public UITest {};

TEST_F(ButtonTest, EachPointerPressesReleasesAndLeavesItsOwnButton) {
  GameObject& canvas = MakeCanvas();
  Button& run = MakeButton("Run", canvas, kRun);
  Button& jump = MakeButton("Jump", canvas, kJump);
  ButtonEvents r(run), j(jump);

  // The first argument is the pointer's id. Pointer 1 stays down through the whole of pointer 2's
  // tap, so any state shared between pointers would show up as a stray count on the other button.
  Down(1, kRun);  // hold run with one finger
  RunFrames();
  EXPECT_EQ(r.press, 1);
  EXPECT_EQ(r.enter, 1);
  EXPECT_TRUE(run.pressed());

  Down(2, kJump);  // tap jump with another
  RunFrames();
  Up(2, kJump);
  RunFrames();
  EXPECT_EQ(j.press, 1);
  EXPECT_EQ(j.release, 1);
  EXPECT_EQ(j.click, 1);
  // Lifting the finger over the button is not counted as leaving it; exit is for a pointer that
  // moves off.
  EXPECT_EQ(j.exit, 0);
  EXPECT_EQ(r.release, 0) << "the run button is still held";
  EXPECT_TRUE(run.pressed());
  EXPECT_FALSE(jump.pressed());

  Move(1, kRun + Vec2{20, 10});  // wobbling on the button is not leaving it
  RunFrames();
  EXPECT_EQ(r.exit, 0);
  Move(1, kBeside);  // the run finger slides off
  RunFrames();
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.release, 0);
  EXPECT_FALSE(run.pressed()) << "no pressed look away from the button";

  // The release goes to the button that took the press, wherever the pointer is by then. Run
  // therefore gets its release at kBeside, while the click also needs the pointer to be over it.
  Up(1, kBeside);
  RunFrames();
  EXPECT_EQ(r.press, 1);
  EXPECT_EQ(r.release, 1);
  EXPECT_EQ(r.click, 0) << "released away from the button";
  EXPECT_EQ(j.press, 1);
  EXPECT_EQ(j.click, 1);
}

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverTheButtonThatWasPressed) {
  GameObject& canvas = MakeCanvas();
  Button& a = MakeButton("A", canvas, kRun);
  Button& b = MakeButton("B", canvas, kJump);
  ButtonEvents ea(a), eb(b);

  // No frame runs between these three calls, so the press, the crossing and the release must each
  // still be delivered rather than collapsed into the final position.
  Down(0, kRun);
  Move(0, kJump);
  Up(0, kJump);
  RunFrames();
  EXPECT_EQ(ea.release, 1);
  EXPECT_EQ(ea.click, 0);
  EXPECT_EQ(ea.exit, 1);
  EXPECT_EQ(eb.enter, 1);
  EXPECT_EQ(eb.press, 0);
  EXPECT_EQ(eb.click, 0) << "B was not pressed";

  Down(0, kRun);  // off and back on again still clicks
  Move(0, kBeside);
  Move(0, kRun);
  Up(0, kRun);
  RunFrames();
  // The counters add up over the whole test: the second press makes 2, while the click is the
  // first because the drag to B gave none.
  EXPECT_EQ(ea.press, 2);
  EXPECT_EQ(ea.click, 1);

  Down(-1, kRun);  // the mouse is a pointer like any other
  Up(-1, kRun);
  RunFrames();
  EXPECT_EQ(ea.click, 2);
}

TEST_F(ButtonTest, ListenersChangeAtRunTimeAndWhileFiring) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton("B", canvas, kRun);
  std::vector<std::string> calls;
  // Doubles as a guard: once Add has returned a non-zero id, later clicks do not add another
  // "late" listener.
  int late = 0;
  button.onClick.Add([&] {
    calls.push_back("first");
    if (late == 0) late = button.onClick.Add([&] { calls.push_back("late"); });
  });
  // Declared before Add so that the lambda can capture it by reference. It holds the real id only
  // after Add returns, which is before any click can fire.
  int once = 0;
  once = button.onClick.Add([&] {
    calls.push_back("once");
    // The listener removes itself in the middle of its own call, and "remover", which follows it,
    // must still be reached.
    button.onClick.Remove(once);
  });
  int skipped = 0;
  button.onClick.Add([&] {
    calls.push_back("remover");
    // Runs before "skipped" because listeners fire in the order they were added. On the second tap
    // the id is already gone, and removing it again must do no harm.
    button.onClick.Remove(skipped);
  });
  skipped = button.onClick.Add([&] { calls.push_back("skipped"); });

  Tap(0, kRun);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "remover"}))
      << "added during the click: from the next one; removed during it: not called";
  calls.clear();
  Tap(0, kRun);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "remover", "late"}));

  button.onClick.RemoveAll();
  calls.clear();
  Tap(0, kRun);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, HiddenDisabledOrNonInteractableButtonsGetNothing) {
  struct Case {
    const char* name;
    std::function<void(Button&)> makeUnusable;
    bool blocksBelow;  // whether what lies under it still misses the tap
  };
  const Case cases[] = {
      {"hidden", [](Button& b) { b.gameObject().Hide(); }, false},
      {"parent hidden", [](Button& b) { b.transform().parent()->Hide(); }, false},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }, true},
      {"not interactable", [](Button& b) { b.interactable = false; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's canvas, whose buttons lie at the same point and could take the
    // tap.
    Engine::Get().Reset();
    GameObject& canvas = MakeCanvas();
    Button& below = MakeButton("Below", canvas, kRun);
    // The panel covers the whole screen but carries no graphic, so it does not stop the tap
    // itself. It is there to give Top a parent that can be hidden without hiding Below.
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    Button& top = MakeButton("Top", panel, kRun);
    ButtonEvents eb(below), et(top);
    c.makeUnusable(top);
    Tap(0, kRun);
    EXPECT_EQ(et.press + et.release + et.click + et.enter + et.exit, 0);
    EXPECT_EQ(eb.click, c.blocksBelow ? 0 : 1);
  }
}

TEST_F(ButtonTest, AButtonHiddenWhileHeldIsReleasedButNotClicked) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton("B", canvas, kRun);
  ButtonEvents e(button);
  button.onPress.Add([&] { button.gameObject().Hide(); });
  Tap(0, kRun);
  EXPECT_EQ(e.press, 1);
  EXPECT_EQ(e.release, 1) << "every press is paired with a release";
  EXPECT_EQ(e.click, 0);
}

TEST_F(ButtonTest, PressedButtonIsTintedAndScaled) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton("B", canvas, kRun, {100, 100});
  button.pressedScale = 1.2f;
  EXPECT_EQ(button.tint(), button.normalColor);
  Down(0, kRun);
  RunFrames();
  EXPECT_EQ(button.tint(), button.pressedColor);
  // 100 wide times the pressed scale of 1.2 gives 120, so screenRect includes the press scaling.
  EXPECT_NEAR(button.gameObject().GetComponent<RectTransform>()->screenRect().w, 120, 0.01f);
  Up(0, kRun);
  RunFrames();
  EXPECT_NEAR(button.gameObject().GetComponent<RectTransform>()->screenRect().w, 100, 0.01f);
  button.interactable = false;
  // Read without running a frame: the tint has to follow the interactable flag at once.
  EXPECT_EQ(button.tint(), button.disabledColor);
}

TEST_F(ButtonTest, PointerEventsGoToTheTopMostTarget) {
  struct Case {
    const char* name;
    std::function<void()> build;
    const char* expected;  // name of the object picked at the centre of the screen
  };
  const Vec2 centre{640, 360};
  const Case cases[] = {
      {"later sibling on top",
       [&] {
         GameObject& c = MakeCanvas();
         MakeButton("First", c, centre);
         MakeButton("Second", c, centre);
       },
       "Second"},
      {"child over its parent",
       [&] {
         GameObject& c = MakeCanvas();
         // The child's position is measured from the parent's corner, so {200, 200} in a 400 x 400
         // parent is the parent's middle, which is the screen centre.
         MakeButton("Child", MakeButton("Parent", c, centre, {400, 400}).gameObject(), {200, 200});
       },
       "Child"},
      {"higher canvas order wins whatever the creation order",
       [&] {
         // The higher canvas is built first, so picking by creation order alone would give "Low".
         MakeButton("High", MakeCanvas("Top", 5), centre);
         MakeButton("Low", MakeCanvas("Bottom", 0), centre);
       },
       "High"},
      {"a picture that is no raycast target lets pointers through",
       [&] {
         GameObject& c = MakeCanvas();
         MakeButton("Under", c, centre);
         // Glass is the later sibling and covers the button, so only the cleared flag keeps it
         // from being picked.
         MakeRect("Glass", c, centre, {300, 300}).AddComponent<Image>().raycastTarget = false;
       },
       "Under"},
      {"a label over a button passes the pointer on",
       [&] {
         GameObject& c = MakeCanvas();
         MakeButton("Under", c, centre);
         MakeRect("Caption", c, centre, {300, 300}).AddComponent<Label>().text = "Go";
       },
       "Under"},
      {"hidden canvases take nothing",
       [&] {
         MakeButton("Low", MakeCanvas("Bottom", 0), centre);
         GameObject& top = MakeCanvas("Top", 5);
         MakeButton("High", top, centre);
         top.Hide();
       },
       "Low"},
      {"turned and scaled around the pivot",
       [&] {
         GameObject& c = MakeCanvas();
         GameObject& bar = MakeButton("Bar", c, {640, 200}, {40, 400}).gameObject();
         // Around (640, 200) the turned bar spans x 440 to 840 and y 140 to 260. Unturned and
         // unscaled it would span x 620 to 660 and y 0 to 400 and so contain the screen centre,
         // which the turned one misses.
         bar.transform.localScale = {3, 1, 1};   // 120 x 400 around its centre
         bar.transform.localEulerAngles.z = 90;  // then turned: 400 wide, 120 high
         MakeButton("Plain", c, {2000, 2000});
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting before each build, not after, leaves the last scene standing when the loop ends.
    // The picks below the loop use it, so the bar's case must stay last in the table.
    Engine::Get().Reset();
    c.build();
    EXPECT_EQ(PickedName(centre), c.expected);
  }
  // The turned bar of the last case: inside its turned rect, not inside its original one.
  EXPECT_EQ(PickedName({800, 250}), "Bar");
  // y 380 is within the unturned bar's 0 to 400 but above the turned bar's upper edge at 260.
  EXPECT_EQ(PickedName({640, 380}), "");
}

}  // namespace

// The root canvases are remembered between frames: a canvas turned off, added, hidden, destroyed
// or joined from a background build changes what is picked at once, with no frame between.
TEST_F(UITest, PickingFollowsCanvasesAsTheyChange) {
  GameObject& low = MakeCanvas("Low", 0);
  MakeButton("LowButton", low, {200, 200});
  // A frame has to run first so that the canvases are already remembered; otherwise the changes
  // below would have nothing stale to expose.
  RunFrames();
  EXPECT_EQ(PickedName({200, 200}), "LowButton");

  Canvas* lowCanvas = low.GetComponent<Canvas>();
  lowCanvas->SetEnabled(false);
  EXPECT_EQ(PickedName({200, 200}), "");
  lowCanvas->SetEnabled(true);
  EXPECT_EQ(PickedName({200, 200}), "LowButton");

  GameObject& high = MakeCanvas("High", 5);
  MakeButton("HighButton", high, {200, 200});
  EXPECT_EQ(PickedName({200, 200}), "HighButton");
  high.Hide();
  EXPECT_EQ(PickedName({200, 200}), "LowButton");
  high.Show();
  EXPECT_EQ(PickedName({200, 200}), "HighButton");
  // The pick straight after this comes before the frame ends, and the one after RunFrames checks
  // that the actual removal changes nothing more.
  Destroy(&high);  // takes effect at the end of the frame; already out of the UI
  EXPECT_EQ(PickedName({200, 200}), "LowButton");
  RunFrames();
  EXPECT_EQ(PickedName({200, 200}), "LowButton");

  World::Get().BeginStaging();
  // Order 9 is above both other canvases, so the staged button would win the pick as soon as it
  // joined. Still getting LowButton after EndStaging shows that only ActivateStaged brings it in.
  GameObject& staged = MakeCanvas("Staged", 9);
  MakeButton("StagedButton", staged, {200, 200});
  World::Get().EndStaging();
  EXPECT_EQ(PickedName({200, 200}), "LowButton");
  World::Get().ActivateStaged();
  EXPECT_EQ(PickedName({200, 200}), "StagedButton");
}
