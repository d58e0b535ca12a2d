#include "profile/AchiElement.h"

#include "app/SoundManager.h"
#include "platform/SettingsStore.h"
#include "profile/AchiManager.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

void AchiElement::ButtonGetPrizeAchi() {
  AchiManager& panel = *AchiManager::instance;  // the rows live in its list
  Sounds().Play(Sounds().buttonClick);
  // The prize is paid in the same step that marks it collected, so both reach the profile
  // together however soon the game is left; the flight only shows the coins arriving.
  Prefs().SetInt(SU::Key(SU::str_is_achievement, id), AchiManager::kCollected);
  panel.PayCoins(AchiManager::NumberOf(*txt_coin));
  obj_ok->Show();
  obj_getprize->Hide();
  panel.CountCollected();
  panel.FlyCoins(*img_coin);
}
