#include "competitions/DailyChallenge.h"

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"
#include "profile/Coins.h"
#include "profile/Dailygift.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

static StaticReset resetDailyChallenge([] {
  DailyChallenge::instance = nullptr;
  DailyChallenge::reward_daily_challenge = 0;
});

namespace {

const char* const kPlaceBetPicture = "btnPlaceabet";
constexpr int kChallengers = 46;

Image& StartPicture(GameObject& startControl) { return *startControl.GetChild(0)->GetComponent<Image>(); }

}  // namespace

void DailyChallenge::OnCreate() {
  if (!instance) instance = this;
}

void DailyChallenge::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DailyChallenge::OnStart() {
  SettingsStore& p = Prefs();
  const DateTime now = Clock().Now();
  // An unreadable time counts as none: the wait starts again from now.
  const std::optional<DateTime> stored = ParseStoredTime(p.GetString(SU::str_time_daily_challenge));
  const DateTime last = NotLaterThanNow(stored.value_or(now), now);
  p.SetString(SU::str_time_daily_challenge, FormatStoredTime(last));

  if (Menu::isLoadding || TotalDays(now, last) < 1) {
    obj_daily_challenge->Hide();
    return;
  }
  int n = p.GetInt(SU::str_nunber_daily_challenge, 1);
  if (n > kChallengers || n < 1) n = 1;  // after the last head the challengers start again
  p.SetInt(SU::str_nunber_daily_challenge, n);
  OfferChallenge(n);
}

void DailyChallenge::OfferChallenge(int challenger) {
  const SelectTeam& cat = *SelectTeam::Instance;
  const size_t i = size_t(challenger - 1);
  reward_daily_challenge = Stake(challenger);
  img_head->sprite = cat.AI_Head[i].art;
  img_body->sprite = cat.sp_Body[i].art;
  img_shoe->sprite = cat.sp_shoe[size_t(RandomInt(0, 8))].art;
  txt_messenger->text = GameContent::DisplayName(cat.AI_Head[i].name) + " sends the challenge to you.";
  txt_coin_placeabet->text = std::to_string(reward_daily_challenge);
  if (obj_stake) obj_stake->Show();
  if (obj_coin_reward) obj_coin_reward->Hide();  // the bet row shows once there is a bet
  ShowTerms(false);
  obj_daily_challenge->Show();
  obj_btn_challenge->Show();
}

void DailyChallenge::ShowTerms(bool betPlaced) {
  if (!txt_terms) return;
  const std::string stake = std::to_string(reward_daily_challenge);
  const std::string win = std::to_string(2 * reward_daily_challenge);
  txt_terms->text = betPlaced ? "You bet " + stake + " coins. Win the match for " + win + ", draw to get your " + stake +
                                    " back."
                              : "Bet " + stake + " coins to play. Win: you get " + win + ". Draw: your " + stake +
                                    " back. Lose: nothing.";
}

// The calendar and the challenge both open on the first menu of a day; the challenge waits until
// the calendar has been dealt with, rather than hiding behind it.
void DailyChallenge::OnFrame() {
  const bool calendarOpen = obj_daily_bonus && obj_daily_bonus->activeInHierarchy();
  if (calendarOpen && obj_daily_challenge->activeSelf()) {
    obj_daily_challenge->Hide();
    waitingForCalendar_ = true;
  } else if (!calendarOpen && waitingForCalendar_) {
    waitingForCalendar_ = false;
    obj_daily_challenge->Show();
  }
}

void DailyChallenge::ButtonDailyChallenge() {
  Sounds().Play(Sounds().buttonClick);
  obj_daily_challenge->Show();
}

void DailyChallenge::ButtonCancel() {
  Sounds().Play(Sounds().buttonClick);
  obj_daily_challenge->Hide();
}

void DailyChallenge::ButtonStart() {
  Sounds().Play(Sounds().buttonClick);
  if (StartPicture(*obj_btn_start).sprite == kPlaceBetPicture) {
    PlaceBet();
    return;
  }
  // The match waits for the stake: leaving before it is taken would make the bet free.
  if (stakePending_) return;
  Menu::mode = Menu::MODE::DAILY_CHALLENGE;
  Scenes().Load("SetupStadium");
}

void DailyChallenge::PlaceBet() {
  SettingsStore& p = Prefs();
  if (p.GetInt(SU::str_money) < reward_daily_challenge) {
    Menu::instance->OpenShop();
    return;
  }
  txt_coin_placeabet->gameObject().Hide();
  // The stake moves from the offer to the bet: its row goes, and the bet's row takes it.
  if (obj_stake) obj_stake->Hide();
  if (obj_coin_reward) obj_coin_reward->Show();
  ShowTerms(true);
  StartPicture(*obj_btn_start).sprite = spr_Start;
  obj_btn_cancel->Hide();
  p.SetString(SU::str_time_daily_challenge, FormatStoredTime(Clock().Now()));
  p.SetInt(SU::str_nunber_daily_challenge, p.GetInt(SU::str_nunber_daily_challenge, 1) + 1);
  if (Dailygift::instance) Dailygift::instance->MoveCoin(txt_coin_placeabet->gameObject(), 0.25f, *obj_coin_reward, 0);
  stakePending_ = true;
  StartSequence(Addcoin(1, reward_daily_challenge));
}

Sequence DailyChallenge::Addcoin(float t, int money) {
  co_await Wait(t);
  txt_reward->text = std::to_string(reward_daily_challenge);
  Coins::Add(-money);
  stakePending_ = false;
}
