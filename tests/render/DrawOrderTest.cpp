// The world is drawn by layer, then sorting order, then creation order; hidden objects and
// disabled renderers are left out.
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/Rendering.h"

namespace {

// Checks the list from WorldRenderSystem::CollectDrawItems by joining its one-letter object names
// into a string. Each case gives objects in creation order; the test builds them as sprites or
// one-particle emitters, hides or disables some, and compares the string with the expected one
// without running a frame.
struct Drawn {
  char name;
  int layer, order;
  bool particles = false;
  bool hidden = false;
  bool disabled = false;
};

struct DrawOrderCase {
  const char* what;
  std::vector<Drawn> created;  // in creation order
  std::string expected;        // names, back to front
};

// gtest finds this overload by argument type and prints the description when a case fails.
void PrintTo(const DrawOrderCase& c, std::ostream* os) { *os << c.what; }

class DrawOrderTest : public RenderTest, public ::testing::WithParamInterface<DrawOrderCase> {};

std::string DrawnNames() {
  std::string names;
  for (const auto& item : WorldRenderSystem::CollectDrawItems()) {
    // An item without a sprite is taken to be particles; the cast gives both branches a common
    // pointer type.
    const Component* c = item.sprite ? static_cast<const Component*>(item.sprite) : item.particles;
    names += c->gameObject().name;
  }
  return names;
}

TEST_P(DrawOrderTest, SortsByLayerThenOrderThenCreation) {
  for (const Drawn& d : GetParam().created) {
    GameObject& obj = CreateObject(std::string(1, d.name));
    Component* c;
    if (d.particles) {
      auto& p = obj.AddComponent<ParticleSystem>();
      p.burstCount = 1;  // something to draw
      // Play follows the setting of burstCount because it emits the burst at once, and no frame
      // runs here to emit anything later.
      p.Play();
      p.sortingLayer = d.layer, p.sortingOrder = d.order;
      c = &p;
    } else {
      auto& s = obj.AddComponent<SpriteRenderer>();
      s.sprite = "anything";
      s.sortingLayer = d.layer, s.sortingOrder = d.order;
      c = &s;
    }
    if (d.disabled) c->SetEnabled(false);
    if (d.hidden) obj.Hide();
  }
  EXPECT_EQ(DrawnNames(), GetParam().expected);
}

// In the second case orders 5, -1 and 2 sort to -1, 2, 5, which gives "bca". In the third, order
// 99 does not lift 'b' above 'e' at -50, because layers are compared first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrderTest,
    ::testing::Values(
        DrawOrderCase{"creation order breaks ties", {{'a', 0, 0}, {'b', 0, 0}, {'c', 0, 0}}, "abc"},
        DrawOrderCase{"higher sorting order on top", {{'a', 0, 5}, {'b', 0, -1}, {'c', 0, 2}}, "bca"},
        DrawOrderCase{"layer beats sorting order",
                      {{'e', SortingLayer::Effects, -50}, {'b', SortingLayer::Background, 99}, {'p', SortingLayer::Pitch, 0}},
                      "bpe"},
        DrawOrderCase{"particles sort with sprites",
                      {{'x', SortingLayer::Effects, 0, true}, {'c', SortingLayer::Characters, 3}, {'y', SortingLayer::Characters, 3, true}},
                      "cyx"},
        DrawOrderCase{"hidden and disabled are not drawn",
                      {{'a', 0, 0}, {'h', 0, 0, false, true}, {'d', 0, 0, false, false, true}, {'q', 0, 0, true, true}, {'b', 0, 0}},
                      "ab"}),
    [](const auto& info) {
      // gtest test names may hold only letters, digits and underscores, and must be unique, so
      // descriptions must still differ after this replacement.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });


// What is drawn is remembered between frames: each change shows in the very next list.
using DrawListTest = RenderTest;

TEST_F(DrawListTest, FollowsTheSceneAsItChanges) {
  GameObject& a = CreateObject("a");
  a.AddComponent<SpriteRenderer>().sprite = "anything";
  GameObject& b = CreateObject("b");
  EXPECT_EQ(DrawnNames(), "a");

  SpriteRenderer& bs = b.AddComponent<SpriteRenderer>();  // a renderer added to a drawn scene
  bs.sprite = "anything";
  EXPECT_EQ(DrawnNames(), "ab");
  bs.SetEnabled(false);
  EXPECT_EQ(DrawnNames(), "a");
  bs.SetEnabled(true);
  a.Hide();
  EXPECT_EQ(DrawnNames(), "b");
  a.Show();
  GameObject& child = CreateObject("c", &b);
  child.AddComponent<SpriteRenderer>().sprite = "anything";
  EXPECT_EQ(DrawnNames(), "abc");
  b.Hide();  // hides its child too
  EXPECT_EQ(DrawnNames(), "a");
  b.Show();
  Destroy(&b);
  Engine::Get().Frame(1.0f / 60);  // gone at the end of the frame, child and all
  EXPECT_EQ(DrawnNames(), "a");
}

}  // namespace
