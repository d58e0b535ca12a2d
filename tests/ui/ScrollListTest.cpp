// Scrolling lists: a tap still clicks the child under it, a drag scrolls instead, with inertia,
// clamping, the wheel and clipping.
#include <vector>

#include "UITestFixture.h"

namespace {

// A 400x300 list centred at (640, 360): its top edge is at y 510. Ten 100x100 cells in rows of
// three make four rows: 12 + 4 * 100 + 3 * 12 + 12 = 460 units, so it scrolls by 160.
class ScrollListTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    GameObject& canvas = MakeCanvas();
    MakeButton("Behind", canvas, {640, 120}, {1280, 240});  // under the list's lower edge
    GameObject& obj = MakeRect("Roster", canvas, {640, 360}, {400, 300});
    list = &obj.AddComponent<ScrollList>();
    list->cellSize = {100, 100};
    list->lineCount = 3;
    for (int i = 0; i < 10; ++i) {
      Button& b = MakeButton("Head" + std::to_string(i + 1), list->content(), {}, {100, 100});
      b.onClick.Add([this, i] { clicks.push_back(i + 1); });
      b.onRelease.Add([this] { ++releases; });
    }
    RunFrames();
  }
  // Centre of cell `index` (0-based) on the canvas at the current scroll offset.
  Vec2 Cell(int index) const {
    return {640 - 112 + float(index % 3) * 112, 510 - 12 - 50 - float(index / 3) * 112 + list->scrollOffset()};
  }
  // Drags pointer 0 from `from` by `by` in `steps` moves, one frame each, then lets go.
  static void Drag(Vec2 from, Vec2 by, int steps) {
    Down(0, from);
    RunFrames();
    for (int i = 1; i <= steps; ++i) {
      Move(0, from + by * (float(i) / float(steps)));
      RunFrames();
    }
    Up(0, from + by);
    RunFrames();
  }

  ScrollList* list = nullptr;
  std::vector<int> clicks;
  int releases = 0;
};

TEST_F(ScrollListTest, ChildrenAreLaidOutInAGrid) {
  EXPECT_NEAR(list->maxScrollOffset(), 160, 0.01f);
  for (int i : {0, 2, 4, 9}) {
    SCOPED_TRACE(i);
    const UIRect r = list->content().GetChild(i)->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.center().x, Cell(i).x, 0.01f);
    EXPECT_NEAR(r.center().y, Screen(Cell(i)).y, 0.01f);
  }
}

TEST_F(ScrollListTest, ATapClicksTheChildButADragScrollsWithoutClicking) {
  Down(0, Cell(4));
  Move(0, Cell(4) + Vec2{4, 6});  // a wobble under the drag threshold
  Up(0, Cell(4) + Vec2{4, 6});
  RunFrames();
  EXPECT_EQ(clicks, (std::vector<int>{5}));

  list->inertia = false;
  Drag(Cell(4), {0, 100}, 5);
  EXPECT_EQ(clicks, (std::vector<int>{5})) << "a drag clicks nothing";
  EXPECT_EQ(releases, 2) << "the pressed child is still released";
  // The drag starts once the pointer has moved past the threshold, from there on 1:1.
  EXPECT_NEAR(list->scrollOffset(), 80, 0.01f);
  EXPECT_FALSE(list->dragging());
}

TEST_F(ScrollListTest, DraggingIsClampedToTheContent) {
  list->inertia = false;
  Drag({640, 260}, {0, 400}, 8);  // the pointer may leave the list while dragging
  EXPECT_NEAR(list->scrollOffset(), 160, 0.01f);
  Drag({640, 460}, {0, -400}, 8);
  EXPECT_NEAR(list->scrollOffset(), 0, 0.01f);
}

TEST_F(ScrollListTest, AFlingCoastsAndStops) {
  Drag({640, 260}, {0, 60}, 3);
  const float released = list->scrollOffset();
  RunFrames(5);
  const float coasted = list->scrollOffset();
  EXPECT_GT(coasted, released);
  RunFrames(600);
  const float rest = list->scrollOffset();
  RunFrames(10);
  EXPECT_EQ(list->scrollOffset(), rest) << "stopped";
  EXPECT_LE(rest, 160);

  Drag({640, 400}, {0, -30}, 3);  // a new touch takes over from any coasting
  Down(0, {640, 400});
  RunFrames();
  const float held = list->scrollOffset();
  RunFrames(5);
  EXPECT_EQ(list->scrollOffset(), held);
}

TEST_F(ScrollListTest, TheWheelScrollsTheListUnderThePointer) {
  Input::InjectPointer({-1, PointerPhase::Scroll, Screen({640, 360}), {0, -1}});
  RunFrames();
  EXPECT_NEAR(list->scrollOffset(), list->wheelStep, 0.01f);
  Input::InjectPointer({-1, PointerPhase::Scroll, Screen({640, 360}), {0, 10}});
  RunFrames();
  EXPECT_NEAR(list->scrollOffset(), 0, 0.01f);
  Input::InjectPointer({-1, PointerPhase::Scroll, Screen({640, 60}), {0, -1}});  // not over it
  RunFrames();
  EXPECT_NEAR(list->scrollOffset(), 0, 0.01f);
}

TEST_F(ScrollListTest, ChildrenOutsideTheListAreClippedAway) {
  // Row four (Head10) hangs below the list's lower edge (y 210) until the list scrolls.
  const Vec2 head10 = Cell(9);
  ASSERT_LT(head10.y, 210);
  EXPECT_EQ(PickedName(head10), "Behind");
  list->SetScrollOffset(160);
  EXPECT_EQ(PickedName(Cell(9)), "Head10");
}

}  // namespace
