#include "profile/Dailygift.h"

#include <optional>

#include "ads/NewAds.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "platform/WallClock.h"
#include "profile/Coins.h"
#include "profile/DailyController.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

static StaticReset resetDailygift([] { Dailygift::instance = nullptr; });

namespace {

constexpr Color kGold{1, 0.8f, 0.11f, 1};
constexpr Color kResting{0.65f, 0.5f, 0, 0.6f};

std::string TwoDigits(long long v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(0, 1, '0');
  return text;
}

}  // namespace

void Dailygift::OnCreate() {
  if (!instance) instance = this;
}

void Dailygift::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Dailygift::ButtonDailyGift() {
  Sounds().Play(Sounds().buttonClick);
  NewAds::Reward(NewAds::RewardType::DailyGift);  // pays through GetGift when
                                                  // watched to the end
}

void Dailygift::OnFrame() {
  // An unreadable stored time counts as no gift taken yet; one ahead of now counts as now, so the
  // rest never lasts longer than its minutes.
  std::optional<DateTime> last = ParseStoredTime(Prefs().GetString(SU::str_time_daily));
  if (last && *last > Clock().Now()) {
    last = Clock().Now();
    Prefs().SetString(SU::str_time_daily, FormatStoredTime(*last));
  }
  const double elapsed = last ? TotalSeconds(Clock().Now(), *last) : 0;
  const bool resting = last && elapsed < Minutes * 60.0;
  btn_dailygift->interactable = !resting;
  txt_time_daily->gameObject().SetActive(resting);
  SetAttention(!resting);
  txt_coin_reward->color = resting ? kResting : kGold;
  if (resting) {
    const long long e = (long long)elapsed;
    MM = TwoDigits(Minutes - 1 - e / 60);
    SS = TwoDigits(59 - e % 60);
    txt_time_daily->text = "00:" + MM + ":" + SS;
  }
  txt_coin_reward->text = std::to_string(GiftCoins(Prefs().GetInt(SU::str_watchads_daily, 0)));
}

void Dailygift::SetAttention(bool on) {
  if (on == attention_) return;
  attention_ = on;
  ui::SetAttention(*ani, on);
}

// The gift's time, its coins and the count of gifts taken are stored in one step, so they reach
// the profile together however soon the game is left; the flight only shows the coins arriving.
void Dailygift::GetGift() {
  const int taken = Prefs().GetInt(SU::str_watchads_daily, 0);
  Prefs().SetString(SU::str_time_daily, FormatStoredTime(Clock().Now()));
  Coins::Add(GiftCoins(taken));
  Prefs().SetInt(SU::str_watchads_daily, Coins::SaturatingAdd(taken, 1));
  if (DailyController* daily = DailyController::instance)
    MoveCoin(btn_dailygift->gameObject(), 1, *daily->obj_coin_taget, 1);
}

// ---- Coin flights ----

void Dailygift::MoveCoin(GameObject& from, float t, GameObject& to, float delay) {
  StartSequence(waitMoveCoin(&from, t, &to, delay));
}

Sequence Dailygift::waitMoveCoin(ObjectRef from, float t, ObjectRef to, float delay) {
  co_await Wait(delay);
  if (!from || !to) co_return;
  const Vec2 start = ui::CanvasPoint(*from), end = ui::CanvasPoint(*to);
  // The collect sparkle a little above where the coins leave.
  GameObject& sparkle =
      ui::MakeImage(*obj_fly_layer, "eff_collect", "glow", ui::kBottomLeft, {}, {160, 160}).gameObject();
  RectTransform::Of(sparkle).pivot = {0.5f, 0.5f};
  RectTransform::Of(sparkle).anchoredPosition = {start.x, start.y + 40};
  FadeTo(sparkle, 0, 0.6f, {.onComplete = [s = ObjectRef(&sparkle)] { Destroy(s); }});
  for (int burst = 0; burst < 5; ++burst) {
    FlyOneCoin(start, end, t);
    co_await Wait(0.005f);
    FlyOneCoin(start, end, t);
    co_await Wait(0.09f);
  }
}

void Dailygift::FlyOneCoin(Vec2 from, Vec2 to, float t) {
  GameObject& coin =
      ui::MakeImage(*obj_fly_layer, "obj_coin_move", "icon_coin", ui::kBottomLeft, {}, {48, 48}).gameObject();
  coin.GetComponent<Image>()->raycastTarget = false;
  RectTransform& r = RectTransform::Of(coin);
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {from.x + RandomFloat(-20, 20), from.y + RandomFloat(10, 50)};
  const Vec2 start = r.anchoredPosition;
  coin.transform.localEulerAngles.z = RandomFloat(10, 80);
  MoveTo(coin, {to.x - start.x, to.y - start.y, 0}, t, {.ease = Ease::InQuad, .local = true});
  ScaleTo(coin, {0, 0, 1}, 2 * t);
  RotateTo(coin, coin.transform.localEulerAngles.z + RandomFloat(10, 80), t / 2);
  Destroy(&coin, 1.8f);

  // A sparkle where it lands, and the coin sound.
  GameObject& landing =
      ui::MakeImage(*obj_fly_layer, "eff_getcoin", "spark", ui::kBottomLeft, {}, {70, 70}).gameObject();
  RectTransform::Of(landing).pivot = {0.5f, 0.5f};
  RectTransform::Of(landing).anchoredPosition = to;
  landing.GetComponent<Image>()->color = Color::White().WithAlpha(0);
  FadeTo(landing, 1, 0.1f, {.delay = t / 2.5f});
  FadeTo(landing, 0, 0.4f, {.delay = t / 2.5f + 0.1f, .onComplete = [l = ObjectRef(&landing)] { Destroy(l); }});
  if (SoundManager::SoundOn()) Sounds().coinEffect->PlayDelayed(t / 6);
}
