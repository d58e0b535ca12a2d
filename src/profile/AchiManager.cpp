/*
 * Loads each mission's stored state when the menu starts, totals the collected and waiting prizes,
 * and builds one row per mission in the look of its state. After that the two counter labels hold
 * the running totals: CountCollected reads them back, shifts them and writes them again. Paying
 * and the coin flight are separate calls, so the payment does not wait for the flight.
 */
#include "profile/AchiManager.h"

#include <charconv>
#include <string>

#include "app/UIBuilder.h"
#include "platform/SettingsStore.h"
#include "profile/AchiElement.h"
#include "profile/Coins.h"
#include "profile/DailyController.h"
#include "profile/Dailygift.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

static StaticReset resetAchiManager([] { AchiManager::instance = nullptr; });

namespace {

const Color kGrey{0.55f, 0.58f, 0.64f, 1};

}  // namespace

// The first manager created keeps the instance, and OnDestroy clears it only for that one, so
// destroying a second manager leaves the pointer alone.
void AchiManager::OnCreate() {
  if (!instance) instance = this;
}

void AchiManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AchiManager::OnStart() {
  const int count = int(str_mission.size());
  lst_is_getAchi.assign(size_t(count), kLocked);
  int collected = 0, waiting = 0;
  for (int n = 0; n < count; ++n) {
    const int state = Prefs().GetInt(SU::Key(SU::str_is_achievement, n), kLocked);
    lst_is_getAchi[size_t(n)] = state;
    collected += state == kCollected;
    waiting += state == kReached;
  }
  ShowCounters(collected, waiting);

  // number_reward needs at least as many entries as str_mission, since both are read with the same
  // index. The row shows n + 1, while id keeps the zero-based n.
  for (int n = 0; n < count; ++n) {
    AchiElement& row = prf_achi(*content_achi_scroll);
    row.gameObject().name = "achi" + std::to_string(n);
    row.txt_index->text = std::to_string(n + 1) + ". ";
    row.txt_mission->text = str_mission[size_t(n)];
    row.txt_coin->text = std::to_string(number_reward[size_t(n)]);
    row.id = n;
    ShowRow(row, lst_is_getAchi[size_t(n)]);
  }
}

void AchiManager::ShowCounters(int collected, int waiting) {
  txt_number_achieved->text = std::to_string(collected);
  txt_number_open_get_achi->text = std::to_string(waiting);
  txt_number_open_get_achi->transform().parent()->SetActive(waiting > 0);
}

void AchiManager::ShowRow(AchiElement& row, int state) {
  const bool reached = state != kLocked;
  const Color text = reached ? Color::White() : kGrey;
  for (Label* label : {row.txt_index, row.txt_mission, row.txt_coin, row.txt_reward}) label->color = text;
  row.img_coin->color = text;
  row.img_tab->sprite = reached ? spr_tab_while : spr_tab_gray;
  row.img_achi->sprite = reached ? spr_achi_while : spr_achi_gray;

  GameObject& prize = *row.obj_getprize;
  row.obj_ok->SetActive(state == kCollected);
  prize.SetActive(state != kCollected);
  // A collected row stops here, as its prize button is hidden. In the other states only kReached
  // makes the button tappable.
  if (state == kCollected) return;
  prize.GetComponent<Image>()->sprite = state == kReached ? spr_getprize_while : spr_getprize_gray;
  prize.GetComponent<Button>()->interactable = state == kReached;
  ui::SetAttention(prize, state == kReached);
}

// With 3 collected and 1 waiting the labels become 4 and 0, and ShowCounters then hides the badge.
void AchiManager::CountCollected() {
  ShowCounters(NumberOf(*txt_number_achieved) + 1, NumberOf(*txt_number_open_get_achi) - 1);
}

// Coins fly from the row to the menu's coin count, as the daily rewards' coins do.
void AchiManager::FlyCoins(Image& from) {
  Dailygift* gift = Dailygift::instance;
  DailyController* daily = DailyController::instance;
  if (gift && daily && daily->obj_coin_taget) gift->MoveCoin(from.gameObject(), 1, *daily->obj_coin_taget, 0.25f);
}

void AchiManager::PayCoins(int coins) {
  if (coins > 0) Coins::Add(coins);
}

int AchiManager::NumberOf(const Label& label) {
  int value = 0;
  // from_chars leaves value untouched when the text does not start with a number or the number
  // does not fit an int, so those cases give 0.
  std::from_chars(label.text.data(), label.text.data() + label.text.size(), value);
  return value;
}
