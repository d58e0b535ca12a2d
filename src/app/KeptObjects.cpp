/*
 * Creates the run-long objects in a fixed order, ending with the catalogue, which needs
 * GameContent::SetCurrent to have run before.
 */
#include "app/KeptObjects.h"

#include "ads/AdNetworkSetup.h"
#include "ads/AdsManager.h"
#include "ads/NotificationsManager.h"
#include "app/GameContent.h"
#include "app/PadFocus.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"

SelectTeam& CreateKeptObjects() {
  SoundManager::Create();
  NotificationsManager::Create();
  AdsManager::Create();
  AdNetworkSetup::Create();
  PadFocus::Create();
  return SelectTeam::Create(GameContent::Current());
}

SelectTeam& EnsureKeptObjects() {
  // These two stand for all six: if either is missing, every Create runs again.
  if (SelectTeam::Instance && SoundManager::Instance) return *SelectTeam::Instance;
  return CreateKeptObjects();
}
