/*
 * Draws a name and an arrow for a character and keeps them over its head or at the top of the
 * screen. A scene builder calls Add or AddForTwo, which build both pictures hidden and fill in the
 * component. Its frames then run the remaining time down, and Place picks which picture to show.
 * Place also turns the character's world position into canvas units measured from the bottom left.
 */
#include "match/PlayerMarker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/UIBuilder.h"
#include "match/GameController.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

using namespace ui;

const Color PlayerMarker::kYouColour = Color::FromHex("#ffd43b");
const Color PlayerMarker::kSecondColour = Color::FromHex("#74c0fc");

namespace {

constexpr Vec2 kMarkerSize{120, 96};

// "YOU" over an arrow pointing down at the character (or up, out of the screen).
GameObject& BuildPointer(GameObject& canvas, const std::string& name, bool up, const std::string& text = "YOU",
                         Color colour = PlayerMarker::kYouColour) {
  GameObject& group = MakeGroup(canvas, name, kBottomLeft, {}, kMarkerSize);
  // The pivot sits on the side the arrow is on, so positions set in Place are those of the arrow's
  // end: the bottom edge for the marker, the top edge for the edge arrow.
  RectTransform::Of(group).pivot = {0.5f, up ? 1.0f : 0.0f};
  Label& you = MakeLabel(group, "txt_you", text, up ? kBottom : kTop, {}, {kMarkerSize.x, 44}, 40, TextFont::Display);
  you.color = colour;
  you.outlineWidth = 3;
  you.outlineColor = Color::FromHex("#23304f");
  Image& arrow = MakeImage(group, "img_arrow", "icon_back", up ? kTop : kBottom, {}, {46, 46});
  arrow.transform().localEulerAngles.z = up ? -90.0f : 90.0f;  // the back arrow points left
  RectTransform& turn = RectTransform::Of(arrow.gameObject());  // turned about its own centre
  // Half of the arrow's 46 units makes up for moving the pivot from the edge to the centre, so the
  // picture stays where it was.
  turn.anchoredPosition.y += up ? -23.0f : 23.0f;
  turn.pivot = {0.5f, 0.5f};
  arrow.color = colour;
  arrow.raycastTarget = false;
  group.Hide();
  return group;
}

}  // namespace

PlayerMarker& PlayerMarker::Add(GameObject& player, GameObject& opponent, Label* nameLeft, Label* nameRight) {
  GameObject& canvas = MakeCanvas("CanvasYou", -1);  // over the pitch, under the controls and panels
  PlayerMarker& m = canvas.AddComponent<PlayerMarker>();
  m.target = &player;
  m.other = &opponent;
  m.nameLeft = nameLeft;
  m.nameRight = nameRight;
  m.marker = &BuildPointer(canvas, "obj_you", false);
  m.edgeArrow = &BuildPointer(canvas, "obj_you_above", true);
  m.onLeft = GameController::HumanOnLeft();
  return m;
}

// Each character gets a component and a canvas of its own and has the other as its other, so both
// marks appear when the two overlap.
void PlayerMarker::AddForTwo(GameObject& first, GameObject& second, Label* nameLeft, Label* nameRight) {
  struct Mark {
    GameObject &target, &other;
    const char* text;
    Color colour;
    std::string suffix;
    bool onLeft;
  };
  for (const Mark& k : {Mark{first, second, "P1", kYouColour, "", true},
                        Mark{second, first, "P2", kSecondColour, "_P2", false}}) {
    GameObject& canvas = MakeCanvas("CanvasYou" + k.suffix, -1);
    PlayerMarker& m = canvas.AddComponent<PlayerMarker>();
    m.target = &k.target;
    m.other = &k.other;
    m.nameLeft = nameLeft;
    m.nameRight = nameRight;
    m.colour = k.colour;
    m.onLeft = k.onLeft;
    m.marker = &BuildPointer(canvas, "obj_you" + k.suffix, false, k.text, k.colour);
    m.edgeArrow = &BuildPointer(canvas, "obj_you_above" + k.suffix, true, k.text, k.colour);
  }
}

void PlayerMarker::OnStart() {
  shownFor_ = kShowAtStart;
  // The player's side name in the marker's colour; the computer's keeps the board's white.
  Label* mine = onLeft ? nameLeft : nameRight;
  if (mine) mine->color = colour;
  if (target && marker && edgeArrow) Place();  // the first frame drawn shows the marker already
}

void PlayerMarker::OnFrame() {
  if (!target || !marker || !edgeArrow) return;
  // A goal's pause ends with a kick-off: show the marker again as play restarts.
  const bool scored = GameController::Instance && GameController::Instance->Scored;
  // max keeps a longer remainder: with 5 seconds left, the 3 of a goal change nothing.
  if (wasScored_ && !scored) shownFor_ = std::max(shownFor_, kShowAfterGoal);
  wasScored_ = scored;
  const float dt = GameController::Instance ? GameController::Instance->matchClock()->deltaTime() : Time::deltaTime();
  shownFor_ = std::max(0.0f, shownFor_ - dt);
  Place();
}

void PlayerMarker::Place() {
  const Camera* camera = Camera::main();
  if (!camera || !target->activeInHierarchy()) {
    marker->Hide();
    edgeArrow->Hide();
    return;
  }
  const Vec3 feet = target->transform.position();
  // A scale of 1.25 counts as size 1; at 2.5 the marker stands 6.6 units over the feet instead of
  // 3.3.
  const float size = std::fabs(target->transform.localScale.y) / 1.25f;
  const Vec2 screen = camera->WorldToScreenPoint({feet.x, feet.y + kAboveHead * size});
  const float s = Canvas::Scale();
  const Vec2 canvasSize = Canvas::Size();
  // Screen y grows downwards and canvas y upwards: at scale 1.5 on a canvas 720 high, a screen y
  // of 300 becomes 520.
  const Vec2 at{screen.x / s, canvasSize.y - screen.y / s};

  const bool overlapping = other && other->activeInHierarchy() &&
                           std::fabs(other->transform.position().x - feet.x) < kOverlap;
  const Vec2 headOnScreen = camera->WorldToScreenPoint({feet.x, feet.y + 1.5f * size});
  const bool above = headOnScreen.y < 0;  // the head is over the top edge
  const bool show = shownFor_ > 0 || overlapping;

  // The edge arrow takes no notice of the timer and wins over the marker, so the two are not shown
  // together.
  marker->SetActive(show && !above);
  edgeArrow->SetActive(above);
  // Keeps half the width, 60 units, free at either side so that the text is not cut off.
  const float x = std::clamp(at.x, kMarkerSize.x / 2, canvasSize.x - kMarkerSize.x / 2);
  if (marker->activeSelf()) RectTransform::Of(*marker).anchoredPosition = {x, std::min(at.y, canvasSize.y - kMarkerSize.y)};
  if (edgeArrow->activeSelf()) RectTransform::Of(*edgeArrow).anchoredPosition = {x, canvasSize.y - 100};
}
