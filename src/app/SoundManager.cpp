/*
 * Builds one audio source per sound under a root object and plays effects through them after a
 * look at the profile's on/off flags. Create fills the source pointers, OnCreate publishes the
 * instance that Sounds() hands out, and OnDestroy withdraws it. The sound flag is read at every
 * play, so a change counts from the next effect on. Volumes and the music mute are copied into the
 * sources, so a change to those needs ApplyVolumes or ApplyMusicSetting.
 */
#include "app/SoundManager.h"

#include <cassert>

#include "app/Settings.h"
#include "platform/SettingsStore.h"
#include "profile/GameConstants.h"

static StaticReset resetSoundManager([] { SoundManager::Instance = nullptr; });

// Must not be called before OnCreate has set Instance; the assert checks this only in builds with
// assertions on.
SoundManager& Sounds() {
  assert(SoundManager::Instance && "the start-up scene creates the sound catalogue");
  return *SoundManager::Instance;
}

// A missing key reads as 1, so a new profile starts with sound; any stored value other than 1
// means off.
bool SoundManager::SoundOn() { return Prefs().GetInt(GameConstants::SOUND, 1) == 1; }
bool SoundManager::MusicOn() { return Prefs().GetInt(GameConstants::MUSIC, 1) == 1; }

void SoundManager::Play(AudioSource* source) const {
  if (source && SoundOn()) source->Play();
}

void SoundManager::PlayClip(AudioSource* source, const std::string& clip) const {
  if (source && SoundOn()) source->PlayOneShot(clip);
}

void SoundManager::ApplyMusicSetting() const {
  if (musicBG) musicBG->mute = !MusicOn();
}

void SoundManager::ApplyVolumes() const {
  const float sound = Settings::SoundVolume(), music = Settings::MusicVolume();
  // A new source must join one of these two lists, or it keeps its own volume. Sources not yet set
  // are skipped.
  for (AudioSource* s : {buttonClick, playerClick, stadiumClick, refereeStartGame, refereeEndGame, jump, ballHit,
                         ballKick, goal1, goal2, matchWon, upgradeButton, coinEffect, matchLost})
    if (s) s->volume = sound;
  for (AudioSource* s : {musicMatch, musicBG})
    if (s) s->volume = music;
}

void SoundManager::ToggleSound(Image& icon, const std::string& onSprite, const std::string& offSprite) {
  // The icon, not the profile, decides the direction, so it must show the stored state before the
  // first tap.
  if (icon.sprite == onSprite) {
    icon.sprite = offSprite;
    Prefs().SetInt(GameConstants::SOUND, 0);
  } else if (icon.sprite == offSprite) {
    icon.sprite = onSprite;
    Prefs().SetInt(GameConstants::SOUND, 1);
  }
}

SoundManager& SoundManager::Create() {
  GameObject& root = CreateObject("SoundManager");
  SoundManager& sm = root.AddComponent<SoundManager>();
  auto source = [&](const char* name, const char* clip, bool loop = false) {
    AudioSource& s = CreateObject(name, &root).AddComponent<AudioSource>();
    s.SetClip(clip);
    s.loop = loop;
    return &s;
  };
  sm.musicMatch = source("musicMatch", "music_match", true);
  sm.buttonClick = source("buttonClick", "click");
  sm.playerClick = source("playerClick", "voice_01");
  sm.stadiumClick = source("stadiumClick", "stadium_0");
  sm.refereeStartGame = source("refereeStartGame", "whistle_start");
  sm.refereeEndGame = source("refereeEndGame", "whistle_end");
  sm.jump = source("jump", "jump");
  sm.ballHit = source("ballHit", "ball_hit");
  sm.ballKick = source("ballKick", "kick");
  sm.goal1 = source("goal1", "goal_cheer");
  sm.goal2 = source("goal2", "goal_horn");
  sm.matchWon = source("matchWon", "match_won");
  sm.upgradeButton = source("upgradeButton", "upgrade");
  sm.coinEffect = source("coinEffect", "coin");
  sm.matchLost = source("matchLost", "match_lost");
  sm.musicBG = source("musicBG", "music_menu1", true);
  sm.music1 = "music_menu1";
  sm.music2 = "music_menu2";
  return sm;
}

void SoundManager::OnCreate() {
  if (!KeepForRun(gameObject(), "SoundManager")) return;  // a twin: the first catalogue stays
  Instance = this;
  ApplyVolumes();
}

void SoundManager::OnDestroy() {
  // A twin that was turned away also ends here and must not clear the kept catalogue's pointer.
  if (Instance == this) Instance = nullptr;
}
