/*
 * Runs the calendar from a stored day index: at start it builds one item per day and draws it as
 * claimed, today's or coming. A claim marks today in the profile, refreshes the lists of unowned
 * heads, gives a random head on a head day or else coins, and moves the stored index on.
 * number_daily, number_coint_reward and obj_btn_getnow are set at start and describe today from
 * then on, so the claim methods need OnStart to have run. A plain claim that wins a head ends in
 * the card; other claims close the panel.
 */
#include "profile/DailyController.h"

#include <algorithm>
#include <numeric>

#include "ads/NewAds.h"
#include "app/GameContent.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "platform/WallClock.h"
#include "profile/Coins.h"
#include "profile/DailyLoginBonus.h"
#include "profile/Dailygift.h"
#include "profile/InsSelectPlayer.h"
#include "profile/StringUtils.h"
#include "profile/UpgradePlayer.h"

using SU = StringUtils;

static StaticReset resetDailyController([] { DailyController::instance = nullptr; });

namespace {

std::vector<int> HeadRange(int first, int last) {
  std::vector<int> heads(size_t(last - first + 1));
  std::iota(heads.begin(), heads.end(), first);
  return heads;
}

// Heads count from 1 and the pictures from 0, so head 21 reads entry 20. A head of 0 would index
// out of range, which is why ShowDay tests WonHead's result first.
const Sprite& HeadPicture(int head) { return SelectTeam::Instance->AI_Head[size_t(head - 1)]; }

// The head stored as a head day's prize, or 0 when that day paid coins (or the value is damaged).
int WonHead(int d) {
  const int head =
      Prefs().GetInt(d == DailyController::kHeadDay7 ? SU::str_id_head_open_daily_6 : SU::str_id_head_open_daily_13, 0);
  return head >= 1 && head <= GameContent::kHeadCount ? head : 0;
}

}  // namespace

void DailyController::OnCreate() {
  if (!instance) instance = this;
}

void DailyController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DailyController::OnStart() {
  // A damaged index still lands on a day of the calendar.
  number_daily = std::clamp(Prefs().GetInt(SU::str_number_daily, 0), 0, kDays - 1);
  // The lists must be filled before the loop, because ShowDay asks IsHeadDay whether a head is
  // left to offer.
  ResetCandidates();
  // This goes by the index alone, so the double claim stays away even when no candidate is left
  // and the day pays coins.
  if (number_daily == kHeadDay7 || number_daily == kHeadDay14) obj_getx2->Hide();
  for (int d = 0; d < kDays; ++d) {
    DailyLoginBonus& item = prf_dailyreward(*cont);
    item.txt_numbercoin_reward->text = std::to_string(CoinPrize(d));
    days_.push_back(&item);
    ShowDay(item, d);
  }
}

void DailyController::ShowDay(DailyLoginBonus& item, int d) {
  const bool headDay = IsHeadDay(d);
  if (d < number_daily) {
    const bool givesHead = d == kHeadDay7 || d == kHeadDay14;
    const int head = givesHead ? WonHead(d) : 0;
    item.ShowClaimed(d, head ? HeadPicture(head).art : std::string());
    return;
  }
  if (d == number_daily) {
    number_coint_reward = CoinPrize(d);
    obj_btn_getnow = &item;
    item.ShowToday(number_coint_reward);
  } else {
    item.ShowFuture(d);
  }
  // The front candidate only lends its outline; GiveHead draws at random, so the head won can be
  // another. IsHeadDay has made sure the list is not empty.
  if (headDay) item.ShowHeadPrize(HeadPicture(CandidatesOf(d)->front()).art);
}

void DailyController::OnFrame() {
  // The angle grows by one per frame, not per second, so the speed follows the frame rate. The
  // rays turn in opposite directions, the second at half speed.
  targetRotation += 1;
  raylight_1->transform.localEulerAngles.z = -targetRotation;
  raylight_2->transform.localEulerAngles.z = targetRotation * 0.5f;
}

// Built afresh on each call, so heads gained elsewhere since the last call drop out before
// GiveHead picks.
void DailyController::ResetCandidates() {
  lst_open_daily_6 = HeadRange(21, 30);
  lst_open_daily_13 = HeadRange(31, 46);
  for (std::vector<int>* list : {&lst_open_daily_6, &lst_open_daily_13})
    std::erase_if(*list, [](int head) { return InsSelectPlayer::IsOwned(head); });
}

std::vector<int>* DailyController::CandidatesOf(int d) {
  if (d == kHeadDay7) return &lst_open_daily_6;
  if (d == kHeadDay14) return &lst_open_daily_13;
  return nullptr;
}

bool DailyController::IsHeadDay(int d) {
  const std::vector<int>* candidates = CandidatesOf(d);
  return candidates && !candidates->empty();
}

// ---- Claims ----

void DailyController::ButtonGetPrize() {
  Sounds().Play(Sounds().buttonClick);
  MarkTodayClaimed();
  ResetCandidates();
  if (const int head = GiveHead()) {
    StartSequence(waitOpenHead(head));
  } else {
    PayCoins(number_coint_reward);
    StartSequence(waitClosePanel());
  }
  // Only the stored index moves; number_daily stays on the day just claimed, which the open panel
  // still shows.
  AdvanceDay();
}

void DailyController::ButtonGetPrizeX2() {
  Sounds().Play(Sounds().buttonClick);
  NewAds::Reward(NewAds::RewardType::DoubleDaily);  // pays through GetPrizeX2
                                                    // when watched to the end
}

void DailyController::GetPrizeX2() {
  MarkTodayClaimed();
  ResetCandidates();
  // The head days offer no double button; a head won another way arrives without its card.
  const bool headDayIndex = number_daily == kHeadDay7 || number_daily == kHeadDay14;
  // On day index 3 the prize of 1300 becomes 2600; on index 6 without a candidate it stays 1600.
  if (!GiveHead()) PayCoins(headDayIndex ? number_coint_reward : 2 * number_coint_reward);
  AdvanceDay();
  StartSequence(waitClosePanel());
}

void DailyController::MarkTodayClaimed() {
  Prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(Clock().Today()));
  btn_getprize->gameObject().Hide();
  btn_getprize_2->gameObject().Hide();
  // Drawn as a claimed coin day for now; when a head is won, GiveHead puts its picture on the item
  // afterwards.
  obj_btn_getnow->ShowClaimed(number_daily);
}

int DailyController::GiveHead() {
  std::vector<int>* candidates = CandidatesOf(number_daily);
  if (!candidates || candidates->empty()) return 0;
  const int head = (*candidates)[size_t(RandomInt(0, int(candidates->size()) - 1))];
  // Head 25 is stored as 25 under index 24. The second key remembers which head this day gave, so
  // WonHead can find it for the calendar later.
  Prefs().SetInt(SU::Key(SU::str_open_head, head - 1), head);
  Prefs().SetInt(number_daily == kHeadDay7 ? SU::str_id_head_open_daily_6 : SU::str_id_head_open_daily_13, head);
  obj_btn_getnow->ShowWonHead(HeadPicture(head).art);
  return head;
}

void DailyController::AdvanceDay() {
  // Index 12 goes to 13, and 13 goes back to 0, which starts the calendar over.
  const int next = Prefs().GetInt(SU::str_number_daily, 0) + 1;
  Prefs().SetInt(SU::str_number_daily, next >= kDays ? 0 : next);
}

// The coins are paid in the same step that marks the day claimed, so both reach the profile
// together however soon the game is left; the flight only shows them arriving.
void DailyController::PayCoins(int coins) {
  Coins::Add(coins);
  if (Dailygift::instance) Dailygift::instance->MoveCoin(obj_btn_getnow->gameObject(), 2.1f, *obj_coin_taget_2, 0.05f);
}

Sequence DailyController::waitClosePanel() {
  co_await Wait(2.75f);
  gameObject().Hide();
  btnMenu->Show();
}

void DailyController::ButtonOK() {
  Sounds().Play(Sounds().buttonClick);
  // waitOpenHead leaves the panel open, so loading the menu scene is what ends the card.
  Scenes().Load("Menu");
}

// ---- The head card ----

Sequence DailyController::waitOpenHead(int head) {
  cont->Hide();
  const Sprite& picture = HeadPicture(head);
  img_head->sprite = picture.art;
  txt_name->text = GameContent::DisplayName(picture.name);
  img_star->sprite = SelectTeam::Instance->star[size_t(GameContent::StarGrade(picture.name))].art;
  txt_power->text = "Power: " + std::to_string(UpgradePlayer::instance ? UpgradePlayer::instance->Power(head) : 0);
  obj_open_head->Show();

  // The card grows, untwists and flies in from today's item.
  const Vec2 from = ui::CanvasPoint(obj_btn_getnow->gameObject()), to = ui::CanvasPoint(*card_head);
  ScaleFrom(*card_head, {0.01f, 0.01f, 1}, 1.5f, {.ease = Ease::OutBack});
  RotateFrom(*card_head, 60, 1.5f);
  MoveFrom(*card_head, {from.x - to.x, from.y - to.y, 0}, 1.1f, {.ease = Ease::OutCubic, .local = true});
  // Shine and OK button start at zero size and begin to grow after the two waits, 0.5 seconds in.
  eff_card_shine->transform.localScale = {0, 0, 1};
  btn_card_ok->transform.localScale = {0, 0, 1};

  co_await Wait(0.1f);
  img_open_head_backdrop->color = Color::Black().WithAlpha(0);
  FadeTo(img_open_head_backdrop->gameObject(), 0.85f, 0.4f);
  co_await Wait(0.4f);
  ScaleTo(*eff_card_shine, {1, 1, 1}, 1.5f, {.ease = Ease::OutBack});
  ScaleTo(*btn_card_ok, {1, 1, 1}, 0.5f, {.ease = Ease::OutBack});
}
