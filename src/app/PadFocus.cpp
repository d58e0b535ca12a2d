/*
 * Lets a game controller work the menus by keeping one button ringed and invoking its click on A.
 * Each frame, unless no pad is connected or a match is being played, OnFrame drops a ring whose
 * button can no longer be pressed, then turns d-pad presses into Move, which picks a neighbour and
 * passes it to Focus. The ring is a child of its button, so it follows the button about. Both are
 * held as ObjectRefs and looked up again at each use.
 */
#include "app/PadFocus.h"

#include <cmath>
#include <limits>

#include "app/UIBuilder.h"
#include "match/GameController.h"
#include "platform/InputMap.h"
#include "platform/Time.h"

static StaticReset resetPadFocus([] { PadFocus::Instance = nullptr; });

namespace {

bool Pressable(GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  Button* b = obj->GetComponent<Button>();
  return b && b->interactable && b->isActiveAndEnabled();
}

Vec2 Centre(GameObject& obj) {
  auto* rect = obj.GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vec2{};
}

// A match being played: the pad's buttons are the game's, not the menus'. A paused match (or the
// training course, paused by the game's time) leaves them to the pause panel.
bool MatchPlaying() {
  if (Time::timeScale() <= 0) return false;
  if (GameController::Instance && GameController::Instance->MatchPaused()) return false;
  // The visible jump button is the sign that a match is on; screens without one belong to the
  // menus.
  GameObject* jump = FindWithTag("ControlButtonJump");
  return jump && jump->activeInHierarchy();
}

}  // namespace

PadFocus& PadFocus::Create() { return CreateObject("PadFocus").AddComponent<PadFocus>(); }

void PadFocus::OnCreate() {
  // When KeepForRun refuses this object, Instance is left as it is.
  if (!KeepForRun(gameObject(), "PadFocus")) return;
  Instance = this;
}

void PadFocus::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Checked afresh at each call, so a button that was hidden or disabled counts as not ringed even
// while focused_ still refers to it.
Button* PadFocus::focused() const {
  GameObject* obj = focused_.get();
  return Pressable(obj) ? obj->GetComponent<Button>() : nullptr;
}

void PadFocus::Focus(Button* button) {
  // The old ring goes first, so there is one ring at most, and a null button simply removes it.
  if (GameObject* old = ring_.get()) Destroy(old);
  ring_ = {};
  focused_ = {};
  if (!button) return;
  GameObject& target = button->gameObject();
  focused_ = &target;
  // Four yellow bars just outside the button's edges.
  GameObject& ring = CreateObject("img_focus", &target);
  RectTransform::Of(ring).Stretch(-8, -8, -8, -8);
  const Color yellow = Color::FromHex("#ffd43b");
  struct Bar {
    const char* name;
    Vec2 anchorMin, anchorMax, size;
  };
  for (const Bar& b : {Bar{"top", {0, 1}, {1, 1}, {0, 6}}, Bar{"bottom", {0, 0}, {1, 0}, {0, 6}},
                       Bar{"left", {0, 0}, {0, 1}, {6, 0}}, Bar{"right", {1, 0}, {1, 1}, {6, 0}}}) {
    GameObject& bar = CreateObject(b.name, &ring);
    RectTransform& r = RectTransform::Of(bar);
    r.anchorMin = b.anchorMin;
    r.anchorMax = b.anchorMax;
    r.anchoredPosition = {};
    // The anchors already span a full edge, so a size of 0 along it adds nothing and 6 is the
    // bar's thickness.
    r.sizeDelta = b.size;
    Image& img = bar.AddComponent<Image>();
    img.color = yellow;
    img.raycastTarget = false;
  }
  ring_ = &ring;
}

// Scores each button by its distance along the direction plus twice its distance to the side.
// Moving right, a button 100 away in line scores 100, while one 60 along and 40 aside scores 60 +
// 80 = 140 and loses. If nothing lies that way, the ring stays put.
void PadFocus::Move(Vec2 direction) {
  Button* current = focused();
  const Vec2 from = current ? Centre(current->gameObject()) : Vec2{};
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (GameObject* obj : AllObjects()) {
    if (!Pressable(obj) || (current && obj == &current->gameObject())) continue;
    if (!current) {  // nothing ringed yet: the first button of the screen
      best = obj;
      break;
    }
    const Vec2 to = Centre(*obj);
    const float dx = to.x - from.x, dy = to.y - from.y;  // screen y grows downwards
    const float along = dx * direction.x + dy * direction.y;
    // Skips buttons behind the current one or level with it.
    if (along <= 1) continue;
    const float across = std::fabs(dx * direction.y - dy * direction.x);
    const float score = along + 2 * across;  // the nearest in line first
    if (score < bestScore) {
      bestScore = score;
      best = obj;
    }
  }
  if (best) Focus(best->GetComponent<Button>());
}

void PadFocus::OnFrame() {
  if (InputMap::padCount() == 0 || MatchPlaying()) return;
  if (!focused() && ring_.get()) Focus(nullptr);  // the ringed button went away
  const struct {
    PadButton button;
    Vec2 direction;
  } moves[] = {{PadButton::DpadUp, {0, -1}}, {PadButton::DpadDown, {0, 1}}, {PadButton::DpadLeft, {-1, 0}},
               {PadButton::DpadRight, {1, 0}}};
  for (const auto& m : moves)
    if (InputMap::MenuPressed(m.button)) Move(m.direction);
  if (InputMap::MenuPressed(PadButton::A)) {
    // With nothing ringed, Move takes the first pressable button whatever the direction, so the
    // first A only shows the ring.
    if (Button* b = focused())
      b->onClick.Invoke();
    else
      Move({0, 1});
  }
}
