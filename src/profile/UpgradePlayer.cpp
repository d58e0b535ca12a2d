/*
 * Runs the upgrade panel: it fills in the stored values of the heads, shows one head's figures and
 * turns a tap on the single button into a purchase or an upgrade. Which of the two a tap means is
 * read back from the button's own picture, so the three Set...State methods decide both the look
 * and the behaviour. Lasting state lives in the profile store under keys indexed by head id - 1;
 * m_lvHead is a copy refreshed each frame.
 */
#include "profile/UpgradePlayer.h"

#include <algorithm>

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "profile/ElementPlayer.h"
#include "profile/InsSelectPlayer.h"
#include "profile/StringUtils.h"

static StaticReset resetUpgradePlayer([] { UpgradePlayer::instance = nullptr; });

namespace {

using SU = StringUtils;

constexpr int kMaxLevel = 10;
// The nine upgrades from level 1 to 10 add 6.75 in total to a head's stored shot angle.
constexpr float kAnglePerUpgrade = 0.75f;
// Achievements for pressing the upgrade button on a head already at the top level: the 1st,
// 3rd and 10th press.
constexpr int kAchievementFirstAtMax = 9, kAchievementThirdAtMax = 10, kAchievementTenthAtMax = 11;

// Head ids start at 1 and key indexes at 0, so head 5 reads "level_head4". A head with nothing
// stored counts as level 1.
int LevelOf(int headId) { return Prefs().GetInt(SU::Key(SU::level_head, headId - 1), 1); }

// Writes the mark only over a 0, so a different value already stored for the achievement survives
// a repeat call.
void ReachAchievement(int n) {
  const std::string key = SU::Key(SU::str_is_achievement, n);
  if (Prefs().GetInt(key, 0) == 0) Prefs().SetInt(key, 1);
}

// The cast keeps the division from truncating to 0: 45 points fill 0.45 of the bar and read
// "45/100". A null bar or label is skipped.
void ShowAbility(Image* bar, Label* label, const std::string& title, int points) {
  if (bar) bar->fillAmount = float(points) / 100;
  if (label) label->text = title + std::to_string(points) + "/100";
}

void OpenCoinPanel() {
  if (Menu::instance) Menu::instance->OpenShop();
}

}  // namespace

// The first panel keeps the pointer; one created while it lives does not replace it.
void UpgradePlayer::OnCreate() {
  if (!instance) instance = this;
}

void UpgradePlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UpgradePlayer::OnStart() {
  // Writing the value back makes the key exist: 0 on a new profile, the same amount otherwise.
  Prefs().SetInt(SU::str_money, Prefs().GetInt(SU::str_money, 0));
  CreatePlayerValues();
  const int head = InsSelectPlayer::CurrentHeadId();
  m_lvHead = LevelOf(head);
  // A head picked in the roster but never bought stays on offer when the menu comes back.
  ShowActionFor(head, InsSelectPlayer::IsOwned(head));
  ShowHeadValues(head);
}

void UpgradePlayer::OnFrame() {
  m_lvHead = LevelOf(InsSelectPlayer::CurrentHeadId());
  // Testing interactable makes the switch happen once, instead of setting the button up again in
  // each frame spent at the top level.
  if (m_lvHead >= kMaxLevel && btn_upgrade->interactable) SetMaxState();
}

// Every head's stored values are created once, from the base table; values that exist already
// (raised by upgrades, or restored from the cloud) are kept.
void UpgradePlayer::CreatePlayerValues() {
  arr_speed.assign(point_speed.size(), 0);
  arr_jump.assign(point_jump.size(), 0);
  // point_speed sets the number of heads. The other scene tables read here are indexed by the same
  // i, so each needs at least as many entries.
  for (int i = 0; i < int(point_speed.size()); ++i) {
    for (auto [key, base] : {std::pair{&SU::str_point_speed, &point_speed}, {&SU::str_point_shoot, &point_shoot},
                             {&SU::str_point_jump, &point_jump}}) {
      const std::string k = SU::Key(*key, i);
      Prefs().SetInt(k, Prefs().GetInt(k, (*base)[size_t(i)]));
    }
    // 40 speed points give a speed of 340, and 40 jump points give 0.4 + 9.05 = 9.45. Both start
    // from the base points, not from points raised by upgrades.
    arr_speed[size_t(i)] = float(point_speed[size_t(i)]) + 300;
    arr_jump[size_t(i)] = float(point_jump[size_t(i)]) / 100 + 9.05f;
    for (auto [key, base] : {std::pair{&SU::str_speed, &arr_speed}, {&SU::str_shoot, &arr_shoot},
                             {&SU::str_jump, &arr_jump}, {&SU::str_angle_shoot, &arr_angle_shoot}}) {
      const std::string k = SU::Key(*key, i);
      Prefs().SetFloat(k, Prefs().GetFloat(k, (*base)[size_t(i)]));
    }
  }
}

// The buy and maximum states share a picture, so InUpgradeState is false in both. Without the
// early return, a tap on a maxed head would end up in Buy.
void UpgradePlayer::ButtonUpgradePlayer() {
  if (!btn_upgrade->interactable) return;  // the maximum state does not react
  Sounds().Play(Sounds().buttonClick);
  const int money = Prefs().GetInt(SU::str_money, 0);
  if (InUpgradeState())
    Upgrade(money, InsSelectPlayer::CurrentHeadId());
  else
    Buy(money);
}

// Nothing is written until the price and level checks have passed, so a refused tap costs no
// money.
void UpgradePlayer::Upgrade(int money, int headId) {
  const int level = m_lvHead;
  const int price = UpgradePrice(level);
  if (money < price) {
    OpenCoinPanel();
    return;
  }
  if (level >= kMaxLevel) {
    SetMaxState();
    return;
  }
  const int i = headId - 1;
  Prefs().SetInt(SU::str_money, money - price);
  const int addSpeed = RandomInt(1, 2), addShoot = RandomInt(1, 3), addJump = RandomInt(1, 2);
  // Raised here rather than left to the next OnFrame, so a second tap before then is priced from
  // the new level.
  m_lvHead = level + 1;
  Prefs().SetInt(SU::Key(SU::str_point_speed, i), StoredPoints(SU::str_point_speed, point_speed, headId) + addSpeed);
  Prefs().SetInt(SU::Key(SU::str_point_shoot, i), StoredPoints(SU::str_point_shoot, point_shoot, headId) + addShoot);
  Prefs().SetInt(SU::Key(SU::str_point_jump, i), StoredPoints(SU::str_point_jump, point_jump, headId) + addJump);
  const std::string angle = SU::Key(SU::str_angle_shoot, i);
  Prefs().SetFloat(angle, Prefs().GetFloat(angle, arr_angle_shoot[size_t(i)]) + kAnglePerUpgrade);
  Prefs().SetInt(SU::Key(SU::level_head, i), level + 1);
  // A head reaching the top level counts towards the achievements for maxed heads. (Counting
  // presses on a head already at the top, as first designed, could never happen: the button
  // turns inert in the frame the last upgrade lands.)
  if (level + 1 == kMaxLevel) CountUpgradeAtMaximum();
  SetUpgradeState(level + 1);
  ShowHeadValues(headId);
}

// The count is read before it is raised, so 0, 2 and 9 mean the 1st, 3rd and 10th call.
void UpgradePlayer::CountUpgradeAtMaximum() {
  const int count = Prefs().GetInt(SU::str_upgrade_max, 0);
  Prefs().SetInt(SU::str_upgrade_max, count + 1);
  if (count == 0) ReachAchievement(kAchievementFirstAtMax);
  if (count == 2) ReachAchievement(kAchievementThirdAtMax);
  if (count == 9) ReachAchievement(kAchievementTenthAtMax);
}

// Buys the head in id_buy, which SetBuyState must have set: its initial 0 is no valid index into
// the prices.
void UpgradePlayer::Buy(int money) {
  const int price = price_buy_head[size_t(id_buy - 1)];
  if (money < price) {
    OpenCoinPanel();
    return;
  }
  Prefs().SetInt(SU::str_money, money - price);
  // The stored value is the head id itself: buying head 5 writes 5 under "open_head4".
  Prefs().SetInt(SU::Key(SU::str_open_head, id_buy - 1), id_buy);
  if (InsSelectPlayer::instance) InsSelectPlayer::instance->ResetOpenPlayers();
  if (obj_buy_player) obj_buy_player->ShowUnlocked();
  SetUpgradeState(1);
}

// Reads points and level from the store, so a caller that changes them must write them first, as
// Upgrade does.
void UpgradePlayer::ShowHeadValues(int headId) {
  ShowAbility(img_speed, txt_speed, "Speed: ", StoredPoints(SU::str_point_speed, point_speed, headId));
  ShowAbility(img_shoot, txt_shoot, "Shoot: ", StoredPoints(SU::str_point_shoot, point_shoot, headId));
  ShowAbility(img_jump, txt_jump, "Jump: ", StoredPoints(SU::str_point_jump, point_jump, headId));
  if (Menu* menu = Menu::instance) {
    if (menu->txt_level_head) menu->txt_level_head->text = "Level: " + std::to_string(LevelOf(headId));
    if (menu->txt_power) menu->txt_power->text = "Power: " + std::to_string(Power(headId));
  }
}

void UpgradePlayer::ShowActionFor(int headId, bool owned) {
  if (!owned)
    SetBuyState(headId);
  else if (LevelOf(headId) >= kMaxLevel)
    SetMaxState();
  else
    SetUpgradeState(LevelOf(headId));
}

// Integer division drops the remainder: 50, 40 and 61 points add up to 151 and give 50.
int UpgradePlayer::Power(int headId) const {
  return (StoredPoints(SU::str_point_speed, point_speed, headId) + StoredPoints(SU::str_point_jump, point_jump, headId) +
          StoredPoints(SU::str_point_shoot, point_shoot, headId)) /
         3;
}

// Sets id_buy together with the price shown, so the head that Buy charges for is the one on offer.
void UpgradePlayer::SetBuyState(int headId) {
  id_buy = headId;
  btn_upgrade->gameObject().GetComponent<Image>()->sprite = spr_maxlevel;
  btn_upgrade->interactable = true;
  obj_coin->Show();
  txt_money_upgrade->text = std::to_string(price_buy_head[size_t(headId - 1)]);
  ui::SetAttention(btn_upgrade->gameObject(), true);
}

void UpgradePlayer::SetUpgradeState(int level) {
  btn_upgrade->gameObject().GetComponent<Image>()->sprite = spr_upgrade;
  btn_upgrade->interactable = true;
  obj_coin->Show();
  txt_money_upgrade->text = std::to_string(UpgradePrice(level));
  ui::SetAttention(btn_upgrade->gameObject(), true);
}

void UpgradePlayer::SetMaxState() {
  btn_upgrade->gameObject().GetComponent<Image>()->sprite = spr_maxlevel;
  btn_upgrade->interactable = false;
  obj_coin->Hide();
  txt_money_upgrade->text = "Max Level";
  ui::SetAttention(btn_upgrade->gameObject(), false);
}

// Compares picture names, so spr_upgrade and spr_maxlevel must differ or a purchase would be taken
// for an upgrade.
bool UpgradePlayer::InUpgradeState() const {
  return btn_upgrade->gameObject().GetComponent<Image>()->sprite == spr_upgrade;
}

// Levels outside the table use its nearest end: with nine prices, level 10 gets the ninth. The
// table must not be empty.
int UpgradePlayer::UpgradePrice(int level) const {
  return arr_money_upgrade[size_t(std::clamp(level, 1, int(arr_money_upgrade.size())) - 1)];
}

// The base entry is looked up even when a stored value exists, so headId must lie within the
// table, from 1 to its size.
int UpgradePlayer::StoredPoints(const std::string& key, const std::vector<int>& base, int headId) const {
  return Prefs().GetInt(SU::Key(key, headId - 1), base[size_t(headId - 1)]);
}
