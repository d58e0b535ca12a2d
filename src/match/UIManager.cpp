#include "match/UIManager.h"

#include "ads/AdsManager.h"
#include "ads/NewAds.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "profile/GameConstants.h"
#include "profile/StringUtils.h"

static StaticReset resetUIManager([] { UIManager::Instance = nullptr; });

namespace {

bool Online() { return Menu::mode == Menu::MODE::ONLINE_MODE; }

void Click() { Sounds().Play(Sounds().buttonClick); }

// The pause holds the match on its own clock. The training course has no match: it stops the
// game's time instead.
void HoldPlay(bool paused) {
  if (GameController::Instance)
    GameController::Instance->PauseMatch(paused);
  else
    Time::SetTimeScale(paused ? 0 : 1);
}

}  // namespace

void UIManager::OnCreate() {
  // The first instance wins: a second one destroys its own game object and leaves Instance alone.
  if (Instance) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void UIManager::OnDestroy() {
  // A rejected duplicate is destroyed too, and must not clear the pointer to the instance that
  // stays.
  if (Instance == this) Instance = nullptr;
}

void UIManager::OnStart() {
  ShowStadium(Prefs().GetInt(StringUtils::id_stadium, 0));
  SoundCheck();
}

// Online play will show the room's stadium every frame (RoomController::GetStadiumID).
void UIManager::ShowStadium(int index) {
  if (!img_Stadium || !SelectTeam::Instance) return;
  const auto& stadiums = SelectTeam::Instance->sp_Stadiums;
  // An index outside the list, such as a stale stored id, leaves the current picture in place.
  if (index >= 0 && index < int(stadiums.size())) img_Stadium->sprite = stadiums[index].art;
}

void UIManager::SoundCheck() {
  SoundManager& sounds = Sounds();
  if (sounds.musicBG) sounds.musicBG->mute = true;
  if (soundImg) soundImg->sprite = SoundManager::SoundOn() ? soundSprite : muteSoundSprite;
  // Without a music icon the match music is not started here either.
  if (!musicImg) return;
  if (SoundManager::MusicOn()) {
    musicImg->sprite = musicSprite;
    if (sounds.musicMatch) sounds.musicMatch->Play();
  } else {
    musicImg->sprite = muteMusicSprite;
  }
}

void UIManager::ButtonSetting() {
  Click();
  HoldPlay(true);
  if (panelSetting) panelSetting->Show();
  if (!Online()) NewAds::Inter(NewAds::ButtonType::CoinShopButton);
}

void UIManager::ButtonResumeGame() {
  HoldPlay(false);
  if (panelSetting) panelSetting->Hide();
  Click();
}

void UIManager::RestartMatch() {
  Click();
  if (GameController::Instance) GameController::Instance->RestartMatch();
  HoldPlay(false);
  // The match runs again, so the panel that paused it goes away.
  if (panelSetting) panelSetting->Hide();
}

void UIManager::Surrender() {
  if (Online()) {
    FullTime::hasLeftOnline = true;
    NewAds::Inter(NewAds::ButtonType::OneTimeAdsButton);
    Scenes().Load("FullTime");
    return;
  }
  if (GameController::Instance) GameController::Instance->Surrender();
  HoldPlay(false);
  if (panelSetting) panelSetting->Hide();
  if (GameController::Instance && GameController::Instance->btnSetting) GameController::Instance->btnSetting->Show();
  Click();
}

void UIManager::ButtonHome() {
  Click();
  // The match stays held as it is; the scene goes with it.
  Scenes().Load("Menu");
}

void UIManager::ButtonSound() {
  // The click plays under the old setting: turning sound off still clicks, turning it on does not.
  Click();
  if (soundImg) SoundManager::ToggleSound(*soundImg, soundSprite, muteSoundSprite);
}

void UIManager::ButtonMusic() {
  Click();
  if (!musicImg) return;
  AudioSource* music = Sounds().musicMatch;
  // The icon shown, not the stored setting, decides the direction. With any other sprite nothing
  // changes; otherwise music, icon and setting switch together.
  if (musicImg->sprite == musicSprite) {
    if (music) music->Stop();
    musicImg->sprite = muteMusicSprite;
    Prefs().SetInt(GameConstants::MUSIC, 0);
  } else if (musicImg->sprite == muteMusicSprite) {
    if (music) music->Play();
    musicImg->sprite = musicSprite;
    Prefs().SetInt(GameConstants::MUSIC, 1);
  }
}

void UIManager::HomeTraining() {
  Time::SetTimeScale(0);
  Click();
  if (AdsManager::instance) AdsManager::instance->showFullAds();
  Scenes().Load("Menu");
}

void UIManager::ExitTraining() {
  Time::SetTimeScale(1);
  Click();
  Scenes().Load("Menu");
}
