/*
 * Adds a scroll bar with an arrow at each end to a list, as a sign that there is more to see. Add
 * builds the parts once, for either axis, and stores them in a ScrollHint on the list's own
 * object. Show then reads the list's offset every frame and places the thumb, so nothing has to
 * report a scroll. The pictures ignore touches, which leaves them to the list.
 */
#include "app/ScrollHint.h"

#include <algorithm>

#include "app/UIBuilder.h"

using namespace ui;

namespace {

constexpr float kArrow = 30;  // the arrows' size; the bar runs between them

}  // namespace

ScrollHint& ScrollHint::Add(ScrollList& list, float thickness) {
  GameObject& owner = list.gameObject();
  ScrollHint& hint = owner.AddComponent<ScrollHint>();
  hint.list = &list;
  const bool vertical = list.axis == ScrollList::Axis::Vertical;
  GameObject& trackObj = CreateObject("scroll_track", &owner);
  RectTransform& track = RectTransform::Of(trackObj);
  if (vertical) {
    track.anchorMin = {1, 0};
    track.anchorMax = {1, 1};
    track.pivot = {1, 0.5f};
    // The track is stretched along the list, so a negative size shortens it: a list 400 high gets
    // a track of 340, with 30 free at each end for an arrow.
    track.sizeDelta = {thickness, -2 * kArrow};
    track.anchoredPosition = {-2, 0};
  } else {
    track.anchorMin = {0, 0};
    track.anchorMax = {1, 0};
    track.pivot = {0.5f, 0};
    track.sizeDelta = {-2 * kArrow, thickness};
    track.anchoredPosition = {0, 2};
  }
  Image& trackImg = trackObj.AddComponent<Image>();
  trackImg.color = Color::FromHex("#ffffff30");
  trackImg.raycastTarget = false;
  hint.track = &track;

  GameObject& thumbObj = CreateObject("scroll_thumb", &trackObj);
  RectTransform& thumb = RectTransform::Of(thumbObj);
  // The thumb hangs from the start of the track, top or left, so Show can place it by its distance
  // from there.
  thumb.anchorMin = thumb.anchorMax = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
  thumb.pivot = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
  Image& thumbImg = thumbObj.AddComponent<Image>();
  thumbImg.color = Color::FromHex("#ffd43bd0");
  thumbImg.raycastTarget = false;
  hint.thumb = &thumb;

  // The arrows are the back icon turned to point along the list.
  const float more = vertical ? 90 : 180, back = vertical ? -90 : 0;
  // At the two ends of the bar.
  Image& moreImg = MakeImage(owner, "scroll_more", "icon_back", kBottomRight, {-2 + (vertical ? (kArrow - thickness) / 2 : 0), 2},
                             {kArrow, kArrow});
  moreImg.transform().localEulerAngles.z = more;
  // The sideways shift centres the arrow on the thinner bar. With a thickness of 10 it is -2 + 10
  // = 8, which puts the centre of both 7 units inside the right edge.
  Image& backImg = MakeImage(owner, "scroll_back", "icon_back", vertical ? kTopRight : kBottomLeft,
                             vertical ? Vec2{-2 + (kArrow - thickness) / 2, -2} : Vec2{2, 2}, {kArrow, kArrow});
  backImg.transform().localEulerAngles.z = back;
  for (Image* img : {&moreImg, &backImg}) {
    // Turned about their own centre, not the corner they are placed by.
    RectTransform& r = RectTransform::Of(img->gameObject());
    // Moving the pivot alone would shift the picture, so the position makes up for it: a pivot of
    // {1, 0} gives {-15, 15}.
    r.anchoredPosition += Vec2{(0.5f - r.pivot.x) * kArrow, (0.5f - r.pivot.y) * kArrow};
    r.pivot = {0.5f, 0.5f};
    img->raycastTarget = false;
    img->color = Color::White().WithAlpha(0.85f);
  }
  hint.arrowMore = &moreImg.gameObject();
  hint.arrowBack = &backImg.gameObject();
  return hint;
}

void ScrollHint::OnStart() { Show(); }  // the first frame drawn shows the bar already

void ScrollHint::OnFrame() { Show(); }

void ScrollHint::Show() {
  if (!list) return;
  const float max = list->maxScrollOffset();
  // A range of 1 unit or less counts as a list that fits, which also keeps the division below away
  // from 0.
  const bool scrolls = max > 1;
  track->gameObject().SetActive(scrolls);
  const float at = scrolls ? std::clamp(list->scrollOffset() / max, 0.0f, 1.0f) : 0;
  // Each arrow goes within 2% of its end: with a range of 500, the forward one hides from about
  // 490 and the back one shows past 10.
  arrowMore->SetActive(scrolls && at < 0.98f);
  arrowBack->SetActive(scrolls && at > 0.02f);
  if (!scrolls) return;
  const UIRect r = track->rect();
  const bool vertical = list->axis == ScrollList::Axis::Vertical;
  const float length = vertical ? r.h : r.w;
  const float thumbLength = length * kThumbShare;
  if (vertical) {
    thumb->sizeDelta = {r.w, thumbLength};
    // Upwards is positive, so the thumb moves down by a negative offset. A track of 340 with a
    // thumb of 100 leaves 240 to travel, so halfway is -120.
    thumb->anchoredPosition = {0, -(length - thumbLength) * at};
  } else {
    thumb->sizeDelta = {thumbLength, r.h};
    thumb->anchoredPosition = {(length - thumbLength) * at, 0};
  }
}
