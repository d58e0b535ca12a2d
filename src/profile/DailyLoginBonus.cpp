/*
 * Switches one calendar item between its looks. A look changes only some of the parts, so the
 * calls build on one another: a head look comes after the day look and replaces its coins. The
 * item must start as the template made it, since nothing here brings hidden coins back.
 */
#include "profile/DailyLoginBonus.h"

namespace {

constexpr Color kClaimNowGreen{0.45f, 0.95f, 0.3f, 1};
constexpr Color kPrizeYellow{1, 0.86f, 0.23f, 1};
constexpr Color kSilhouette{0.05f, 0.07f, 0.16f, 0.9f};

std::string DayText(int d) { return "Day " + std::to_string(d + 1); }

}  // namespace

void DailyLoginBonus::ShowClaimed(int d, const std::string& wonHead) {
  txt_day->text = DayText(d);
  txt_day->color = Color::White();
  txt_numbercoin_reward->gameObject().Hide();
  gameObject().GetComponent<Image>()->sprite = spr_ok_daily;
  obj_ok->Show();
  img_coin->color = Color::White();
  button->interactable = false;
  // An empty name leaves the head picture as it is.
  if (!wonHead.empty()) ShowWonHead(wonHead);
}

void DailyLoginBonus::ShowToday(int coins) {
  txt_day->text = "Claim now ";
  txt_day->color = kClaimNowGreen;
  obj_ok->Hide();
  txt_numbercoin_reward->text = std::to_string(coins);
  txt_numbercoin_reward->color = kPrizeYellow;
  gameObject().GetComponent<Image>()->sprite = spr_ok_daily;
  img_coin->color = Color::White();
  button->interactable = true;
}

void DailyLoginBonus::ShowFuture(int d) {
  txt_day->text = DayText(d);
  obj_ok->Hide();
  button->interactable = false;
}

void DailyLoginBonus::ShowHeadPrize(const std::string& silhouette) {
  obj_head->sprite = silhouette;
  // The tint is almost black, so only the outline of the head can be made out; ShowWonHead sets it
  // back to white.
  obj_head->color = kSilhouette;
  obj_head->gameObject().Show();
  QuestionMark()->Show();
  HideCoins();
}

void DailyLoginBonus::ShowWonHead(const std::string& head) {
  obj_head->sprite = head;
  obj_head->color = Color::White();
  obj_head->gameObject().Show();
  QuestionMark()->Hide();
  HideCoins();
}

void DailyLoginBonus::HideCoins() {
  img_coin->gameObject().Hide();
  txt_numbercoin_reward->gameObject().Hide();
}
