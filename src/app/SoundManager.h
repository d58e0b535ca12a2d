#pragma once
// The sound catalogue kept for the whole run: one named source per sound of the game. Sound
// effects play only while the profile's "sound" setting reads 1; the background music is muted
// exactly when "music" reads 0.
#include <string>

#include "platform/Audio.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class SoundManager : public Component {
 public:
  static inline SoundManager* Instance = nullptr;

  // Sources, set by the scene (each on a child object of the same name).
  AudioSource* musicMatch = nullptr;
  AudioSource* buttonClick = nullptr;
  AudioSource* playerClick = nullptr;
  AudioSource* stadiumClick = nullptr;
  AudioSource* refereeStartGame = nullptr;
  AudioSource* refereeEndGame = nullptr;
  AudioSource* jump = nullptr;
  AudioSource* ballHit = nullptr;
  AudioSource* ballKick = nullptr;
  AudioSource* goal1 = nullptr;
  AudioSource* goal2 = nullptr;
  AudioSource* matchWon = nullptr;
  AudioSource* upgradeButton = nullptr;
  AudioSource* coinEffect = nullptr;
  AudioSource* matchLost = nullptr;
  AudioSource* musicBG = nullptr;
  // The two menu music clips the background source chooses between.
  std::string music1, music2;

  static bool SoundOn();  // "sound" reads 1
  static bool MusicOn();  // "music" reads 1

  // Plays a sound effect when sound is on.
  void Play(AudioSource* source) const;
  // Plays a clip once over the source (voice clips on playerClick, stadium clips) when sound is on.
  void PlayClip(AudioSource* source, const std::string& clip) const;
  // Mutes or unmutes the background music by the "music" setting.
  void ApplyMusicSetting() const;
  // Sets every source's loudness from the settings' sound and music volumes.
  void ApplyVolumes() const;

  // The sound toggle of the menus: an icon showing `onSprite` switches sound off, one showing
  // `offSprite` switches it on; an icon showing neither changes nothing.
  static void ToggleSound(Image& icon, const std::string& onSprite, const std::string& offSprite);

  // Creates the sound catalogue of the start-up scene.
  static SoundManager& Create();

 private:
  void OnCreate() override;
  void OnDestroy() override;
};

// The run's sound catalogue (SoundManager::Instance); only valid once the start-up scene built it.
SoundManager& Sounds();
