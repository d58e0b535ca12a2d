#pragma once
// The match scene's screen furniture: the pause menu with its sound and music toggles, the
// stadium picture and the clock label. The training scene uses it for its two exit buttons.
#include <string>

#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class UIManager : public Component {
 public:
  static inline UIManager* Instance = nullptr;

  // Set by the scene.
  ObjectRef panelSetting;
  SpriteRenderer* img_Stadium = nullptr;
  Image* soundImg = nullptr;
  Image* musicImg = nullptr;
  std::string soundSprite = "icon_sound_on", muteSoundSprite = "icon_sound_off";
  std::string musicSprite = "icon_music_on", muteMusicSprite = "icon_music_off";
  Label* timeText = nullptr;

  void ButtonSetting();
  void ButtonResumeGame();
  void RestartMatch();
  void Surrender();
  void ButtonHome();
  void ButtonSound();
  void ButtonMusic();
  void HomeTraining();
  void ExitTraining();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowStadium(int index);
  // Mutes the menu music and sets both toggles (and the match music) from the profile.
  void SoundCheck();
};
