#include "app/KeptObjects.h"

#include "app/GameContent.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"

SelectTeam& CreateKeptObjects() {
  SoundManager::Create();
  return SelectTeam::Create(GameContent::Current());
}

SelectTeam& EnsureKeptObjects() {
  if (SelectTeam::Instance && SoundManager::Instance) return *SelectTeam::Instance;
  return CreateKeptObjects();
}
