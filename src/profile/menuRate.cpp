/*
 * Handles taps on the rate prompt: a tap starts a short sequence or closes at once, and each path
 * ends in Close, which brings the results back.
 */
#include "profile/menuRate.h"

#include "app/SoundManager.h"
#include "competitions/FullTime.h"
#include "platform/Device.h"
#include "platform/SettingsStore.h"

static StaticReset resetMenuRate([] { menuRate::instance = nullptr; });

void menuRate::OnCreate() { instance = this; }

// A newer prompt may have taken over the pointer; it is then left alone.
void menuRate::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void menuRate::OnStart() {
  startGame = Prefs().GetInt(kRateOk, 0);
  Prefs().SetInt(kRateOk, startGame);
}

void menuRate::StarRate(int id) {
  SoundManager& sounds = Sounds();
  sounds.Play(sounds.buttonClick);
  Prefs().SetInt(kRateOk, kRated);
  // With id 3, stars 0 to 2 light up and the rest go dark.
  for (int i = 0; i < int(starYellow.size()); ++i) starYellow[size_t(i)]->SetActive(i < id);
  if (id > 3) {
    StartSequence(waitRate());
  } else {
    sounds.Play(sounds.buttonClick);
    StartSequence(waitClose());
  }
}

// Leaves the stored state unchanged; only StarRate marks the prompt as rated.
void menuRate::ButtonOk() {
  Sounds().Play(Sounds().buttonClick);
  StartSequence(waitRate());
}

void menuRate::ButtonCancel() {
  Sounds().Play(Sounds().buttonClick);
  Close();
}

Sequence menuRate::waitRate() {
  co_await Wait(0.5f);
  Device::OpenURL(storeUrl);
  Close();
}

Sequence menuRate::waitClose() {
  co_await Wait(0.5f);
  Close();
}

void menuRate::Close() {
  panelRate->Hide();
  if (FullTime* screen = FullTime::instance) screen->obj_result->Show();
}
