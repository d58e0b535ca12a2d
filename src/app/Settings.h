#pragma once
// The settings screen (scene "Settings", and the same panel over a paused match): music and sound
// volume, the keys of both keyboard players (press a key to bind; a key another action has is
// refused), full screen and reduce motion. Everything is kept in the profile store.
#include <functional>
#include <string>

#include "platform/InputMap.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class Settings : public Component {
 public:
  // Profile keys.
  static inline const std::string kSoundVolume = "volume_sound", kMusicVolume = "volume_music";
  static inline const std::string kKeysPlayer1 = "keys_p1", kKeysPlayer2 = "keys_p2";
  static inline const std::string kFullscreen = "fullscreen", kReduceMotion = "reduce_motion";
  static inline const std::string kWindowX = "window_x", kWindowY = "window_y", kWindowW = "window_w",
                                  kWindowH = "window_h";

  static float SoundVolume();  // 0..1, 1 until set
  static float MusicVolume();
  static bool ReduceMotion();  // no flashing effects or shaking

  // At start: the stored key tables (a damaged or overlapping one falls back to the defaults),
  // full screen and the window's place; from then on the window's changes are stored.
  // `restorePlace` false keeps the window at the size it was opened at (a size asked for on the
  // command line).
  static void ApplyStored(bool restorePlace = true);

  // Binds the key to the action and stores both tables; false with *why when refused.
  static bool Bind(int player, Action action, Key key, std::string* why = nullptr);
  static void SetVolume(bool music, float volume);
  static void SetFullscreen(bool on);
  static void SetReduceMotion(bool on);

  // The controls on `parent`; `back` closes them.
  static Settings& BuildPanel(GameObject& parent, std::function<void()> back);
  // The scene "Settings": the panel over the menu background; back returns to the menu.
  static void BuildScene();
  // While a binding waits for its key, Esc and the other screen keys are left alone.
  static bool capturing();

  // The binding waiting for a key (player -1: none).
  int waitingPlayer = -1;
  Action waitingAction = Action::Left;
  void StartBinding(int player, Action action);
  void Refresh();

 private:
  void OnFrame() override;
  void OnDestroy() override;

  Label* message_ = nullptr;
  Label* keyLabels_[InputMap::kPlayers][InputMap::kActions] = {};
  Image* soundFill_ = nullptr;
  Image* musicFill_ = nullptr;
  Label* soundValue_ = nullptr;
  Label* musicValue_ = nullptr;
  Label* fullscreenText_ = nullptr;
  Label* motionText_ = nullptr;
};
