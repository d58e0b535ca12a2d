/*
 * Builds a full-screen advert out of scene objects and runs its timing as a sequence. Open creates
 * the object tree, stores the pointers the timing needs and records the root in current; OnStart
 * then picks the sequence for the advert's kind. The close button and the natural end of a video
 * both lead to Finish, which destroys the tree, empties current and reports to the caller. While
 * current is set a second Open is refused.
 */
#include "engine/HouseAdvert.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

ObjectRef current;  // the advert on screen, empty once it has gone

// The modes an interstitial promotes, in turn.
struct Promo {
  const char* icon;
  const char* title;
  const char* text;
};
constexpr Promo kPromos[] = {
    {"icon_worldcup", "WORLD CUP", "32 heads, one trophy. Can you lift it?"},
    {"icon_league", "LEAGUE", "Climb five leagues, level by level."},
    {"icon_online", "ONLINE", "Take on real players and win their coins."},
    {"icon_daily", "DAILY CHALLENGE", "A new challenger every day. Bet and beat them!"},
};
// Kept between adverts, so that consecutive interstitials walk through the table; the reset below
// starts again at the first entry.
int nextPromo = 0;
StaticReset resetPromo([] { nextPromo = 0; });

GameObject& Place(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& obj = CreateObject(name, &parent);
  RectTransform::Of(obj).Place(anchor, position, size);
  return obj;
}

// The image ignores pointers by default, so decoration cannot take a press; a caller that wants a
// pressable image has to switch raycastTarget back on.
Image& AddImage(GameObject& parent, const char* name, const std::string& sprite, Vec2 anchor, Vec2 position,
                Vec2 size) {
  Image& img = Place(parent, name, anchor, position, size).AddComponent<Image>();
  img.sprite = sprite;
  img.preserveAspect = true;
  img.raycastTarget = false;
  return img;
}

Label& AddLabel(GameObject& parent, const char* name, const std::string& text, Vec2 anchor, Vec2 position,
                Vec2 size, float fontSize, TextFont font) {
  Label& label = Place(parent, name, anchor, position, size).AddComponent<Label>();
  label.text = text;
  label.fontSize = fontSize;
  label.font = font;
  // Large text gets an outline, small text none: the 34 point hint has one, the 24 point tag does
  // not.
  label.outlineWidth = fontSize >= 30 ? 2.5f : 0;
  label.shadowOffset = {0, -2};
  return label;
}

// Anchors are fractions of the parent with y growing upwards, which is why offsets from the top
// edge are negative.
constexpr Vec2 kTop{0.5f, 1}, kCenter{0.5f, 0.5f}, kTopRight{1, 1}, kTopLeft{0, 1}, kBottom{0.5f, 0};

}  // namespace

// When this refuses, finished is dropped without being called, so the caller has to act on the
// false result itself.
bool HouseAdvert::Open(Kind kind, std::function<void(bool completed)> finished) {
  if (IsOpen()) return false;
  GameObject& root = CreateObject("HouseAdvert");
  root.AddComponent<Canvas>().sortingOrder = 100000;  // above every screen and panel
  KeepForRun(root, "HouseAdvert");
  RectTransform::Of(root).Stretch();

  GameObject& backdrop = CreateObject("img_ad_backdrop", &root);
  RectTransform::Of(backdrop).Stretch();
  Image& shade = backdrop.AddComponent<Image>();
  shade.color = {0.04f, 0.07f, 0.17f, 1};  // also catches every pointer meant for the screen below

  Label& tag = AddLabel(root, "txt_ad_tag", "ADVERT", kTopLeft, {24, -20}, {160, 40}, 24, TextFont::Bold);
  tag.color = {1, 0.8f, 0.11f, 1};
  AddImage(root, "img_ad_logo", "logo", kTop, {0, -24}, {480, 160});

  HouseAdvert& ad = root.AddComponent<HouseAdvert>();
  ad.kind_ = kind;
  ad.finished_ = std::move(finished);

  Image& closeImg = AddImage(root, "btn_close_ad", "button_round_red", kTopRight, {-24, -24}, {96, 96});
  closeImg.raycastTarget = true;
  ad.btn_close_ad_ = &closeImg.gameObject().AddComponent<Button>();
  ad.btn_close_ad_->pressedScale = 0.94f;
  ad.btn_close_ad_->onClick.Add([&ad] { ad.ButtonClose(); });
  ad.img_close_ = &AddImage(closeImg.gameObject(), "img_close", "icon_close", kCenter, {}, {60, 60});

  if (kind == Kind::Interstitial) {
    const Promo& promo = kPromos[nextPromo];
    // Moves on when an advert opens, not when it closes, and wraps at the end of the table: with
    // four entries, index 3 is followed by (3 + 1) % 4 = 0.
    nextPromo = (nextPromo + 1) % int(std::size(kPromos));
    GameObject& card = Place(root, "obj_ad_promo", kCenter, {0, -60}, {1000, 360});
    Image& panel = card.AddComponent<Image>();
    panel.sprite = "panel_small";
    panel.raycastTarget = false;
    AddImage(card, "img_ad_mode", promo.icon, {0, 0.5f}, {60, -20}, {240, 240});
    AddLabel(card, "txt_ad_title", promo.title, kTop, {0, -8}, {900, 80}, 64, TextFont::Display);
    Label& text = AddLabel(card, "txt_ad_text", promo.text, {1, 0.5f}, {-40, -40}, {620, 160}, 36, TextFont::Bold);
    text.color = {0.1f, 0.15f, 0.3f, 1};
    // At size 36 AddLabel has given this text an outline and a shadow; both come off again for the
    // dark colour.
    text.outlineWidth = 0;
    text.shadowOffset = {};
    AddLabel(root, "txt_ad_play", "Play it now in BROVANTA!", kBottom, {0, 40}, {900, 60}, 38, TextFont::Display);
    // The countdown sits on the close button until it may be pressed.
    ad.txt_countdown_ = &AddLabel(closeImg.gameObject(), "Text", "", kCenter, {}, {96, 96}, 48, TextFont::Display);
    // waitCloseAllowed undoes this line and the next. The video branch does neither, since a video
    // may be closed early at the cost of its reward.
    ad.btn_close_ad_->interactable = false;
    ad.img_close_->gameObject().Hide();
  } else {
    AddLabel(root, "txt_ad_title", "REWARD VIDEO", kTop, {0, -190}, {900, 70}, 54, TextFont::Display);
    AddImage(root, "img_ad_clock", "button_round_blue", kCenter, {0, -10}, {220, 220});
    ad.txt_countdown_ = &AddLabel(root, "txt_ad_seconds", "", kCenter, {0, -10}, {200, 160}, 120, TextFont::Display);
    Image& trough = AddImage(root, "img_ad_bar_back", "bar_back", kCenter, {0, -170}, {640, 48});
    // Trough and fill share one rectangle and are both stretched to it, so the fill lines up with
    // the trough.
    trough.preserveAspect = false;
    ad.img_bar_ = &AddImage(root, "img_ad_bar", "bar_fill", kCenter, {0, -170}, {640, 48});
    ad.img_bar_->preserveAspect = false;
    ad.img_bar_->fillMethod = FillMethod::Horizontal;
    ad.img_bar_->fillAmount = 0;
    AddLabel(root, "txt_ad_hint", "Watch to the end to get your reward", kBottom, {0, 60}, {1000, 60}, 34,
             TextFont::Bold);
  }
  current = &root;
  return true;
}

bool HouseAdvert::IsOpen() { return bool(current); }

// Open sets kind_ and the control pointers after AddComponent has returned, so this relies on
// OnStart running later than that.
void HouseAdvert::OnStart() { StartSequence(kind_ == Kind::Interstitial ? waitCloseAllowed() : waitVideo()); }

// With a delay of 3 the label reads 3, 2, 1, one real second each. The delay is cut to whole
// seconds.
Sequence HouseAdvert::waitCloseAllowed() {
  for (int left = int(kCloseDelay); left > 0; --left) {
    txt_countdown_->text = std::to_string(left);
    co_await WaitRealtime(1);
  }
  txt_countdown_->text.clear();
  img_close_->gameObject().Show();
  btn_close_ad_->interactable = true;
}

// Progress is measured from a fixed start instead of adding up frames, so uneven frames cause no
// drift. At 1.2 of 5 seconds the bar stands at 0.24 and the label shows 4, from 3.8 rounded up;
// the loop ends before a 0 could appear.
Sequence HouseAdvert::waitVideo() {
  const double start = Time::realtime();
  while (true) {
    const double elapsed = Time::realtime() - start;
    if (elapsed >= kVideoLength) break;
    img_bar_->fillAmount = float(elapsed / kVideoLength);
    txt_countdown_->text = std::to_string(int(std::ceil(kVideoLength - elapsed)));
    co_await NextFrame();
  }
  Finish(true);
}

void HouseAdvert::ButtonClose() {
  // Closing a video before its end forfeits the reward; an interstitial is simply done.
  Finish(kind_ == Kind::Interstitial);
}

void HouseAdvert::Finish(bool completed) {
  if (!finished_) return;  // already reported
  // Emptying the member first makes a second call stop at the check above, and the local copy
  // stays usable once this object is being destroyed.
  std::function<void(bool)> finished = std::exchange(finished_, {});
  Destroy(&gameObject());
  // Cleared before the callback runs, so that the callback may open the next advert straight away.
  current = ObjectRef();
  finished(completed);
}
