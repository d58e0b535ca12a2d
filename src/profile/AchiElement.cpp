#include "profile/AchiElement.h"

#include "app/SoundManager.h"
#include "platform/SettingsStore.h"
#include "profile/AchiManager.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

void AchiElement::ButtonGetPrizeAchi() {
  AchiManager& panel = *AchiManager::instance;  // the rows live in its list
  Sounds().Play(Sounds().buttonClick);
  Prefs().SetInt(SU::Key(SU::str_is_achievement, id), AchiManager::kCollected);
  obj_ok->Show();
  obj_getprize->Hide();
  panel.CountCollected();
  panel.FlyCoins(*img_coin);
  // The panel runs the payment: closing the panel during the flight must not cancel it.
  panel.StartSequence(Addcoin(1));
}

Sequence AchiElement::Addcoin(float t) {
  // The prize is read before the wait, so the payment needs nothing of the row afterwards.
  const int coins = AchiManager::NumberOf(*txt_coin);
  AchiManager& panel = *AchiManager::instance;  // owns this sequence, so outlives the wait
  panel.coinsInFlight += coins;
  co_await Wait(t);
  panel.PayCoins(coins);
}
