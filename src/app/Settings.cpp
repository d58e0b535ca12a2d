/*
 * Stores and applies the player's keys, volumes, window and motion choices, and builds the panel
 * that edits them. Prefs holds the lasting values; ApplyStored carries keys and window state into
 * InputMap and Window, and later window changes come back through StoreWindow. Clicks in the panel
 * call the setters and then Refresh, which redraws from the current values. Changing a key takes
 * two steps: StartBinding marks an action as waiting, and OnFrame offers the next key pressed to
 * Bind.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cmath>

#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"

using namespace ui;

namespace {

// May still point to a screen that has stopped waiting, so capturing() checks waitingPlayer as
// well. OnDestroy clears it so that it never outlives its screen.
Settings* waiting = nullptr;  // the screen whose binding waits for a key
constexpr float kVolumeStep = 0.1f;

const std::string& TableKey(int player) { return player == 0 ? Settings::kKeysPlayer1 : Settings::kKeysPlayer2; }

void StoreTables() {
  for (int p = 0; p < InputMap::kPlayers; ++p) Prefs().SetString(TableKey(p), InputMap::Encode(InputMap::BindingsOf(p)));
}

void StoreWindow() {
  const bool full = Window::fullscreen();
  Prefs().SetInt(Settings::kFullscreen, full ? 1 : 0);
  if (!Window::open() || full) return;  // the place to come back to is the windowed one
  const WindowPlace p = Window::place();
  // A window without a real size leaves the last good place stored.
  if (p.width <= 0 || p.height <= 0) return;
  Prefs().SetInt(Settings::kWindowX, p.x);
  Prefs().SetInt(Settings::kWindowY, p.y);
  Prefs().SetInt(Settings::kWindowW, p.width);
  Prefs().SetInt(Settings::kWindowH, p.height);
}

// The finite check is needed because clamp lets NaN through. A stored 1.7 reads as 1, -0.2 as 0
// and NaN as 1.
float Volume(const std::string& key) {
  const float v = Prefs().GetFloat(key, 1.0f);
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

// Rounded, because repeated steps of 0.1 are not exact: 0.699999 shows as 70%, where cutting off
// would show 69%.
std::string Percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

}  // namespace

float Settings::SoundVolume() { return Volume(kSoundVolume); }
float Settings::MusicVolume() { return Volume(kMusicVolume); }
bool Settings::ReduceMotion() { return Prefs().GetInt(kReduceMotion, 0) == 1; }
bool Settings::capturing() { return waiting && waiting->waitingPlayer >= 0; }

// Starts from the default keys; a player's table is replaced only if the stored text decodes, so
// one unreadable table does not cost the other player theirs.
void Settings::ApplyStored(bool restorePlace) {
  InputMap::ResetBindings();
  InputMap::Bindings tables[InputMap::kPlayers] = {InputMap::DefaultBindings(0), InputMap::DefaultBindings(1)};
  for (int p = 0; p < InputMap::kPlayers; ++p) {
    InputMap::Bindings read;
    if (InputMap::Decode(Prefs().GetString(TableKey(p)), &read)) tables[p] = read;
  }
  // Both tables go in together: each is checked against the other, so a pair that overlaps
  // (an edited profile) falls back to the defaults as a whole.
  if (!InputMap::SetBindings(0, tables[0]) || !InputMap::SetBindings(1, tables[1])) InputMap::ResetBindings();
  // The hook is off while the stored state is applied. Otherwise a change reported during Restore
  // would run StoreWindow, which writes the current full-screen state over kFullscreen before it
  // is read below.
  Window::onChange = nullptr;
  if (Window::open() && restorePlace) {
    const WindowPlace place{Prefs().GetInt(kWindowX), Prefs().GetInt(kWindowY), Prefs().GetInt(kWindowW),
                            Prefs().GetInt(kWindowH)};
    if (place.width > 0 && place.height > 0) Window::Restore(place);
  }
  // Comes after Restore, so the windowed place is already set when full screen covers it.
  Window::SetFullscreen(Prefs().GetInt(kFullscreen, 0) == 1);
  Window::onChange = StoreWindow;
}

// Saves only after InputMap accepts the key; a refusal leaves the stored tables as they were and
// gives its reason in why.
bool Settings::Bind(int player, Action action, Key key, std::string* why) {
  if (!InputMap::Bind(player, action, key, why)) return false;
  StoreTables();
  return true;
}

// Callers may pass a value out of range: 0.95 plus a step of 0.1 is stored as 1. It is stored
// before ApplyVolumes is called, and without a SoundManager it is simply kept.
void Settings::SetVolume(bool music, float volume) {
  Prefs().SetFloat(music ? kMusicVolume : kSoundVolume, std::clamp(volume, 0.0f, 1.0f));
  if (SoundManager::Instance) SoundManager::Instance->ApplyVolumes();
}

// The choice is written after the window call, so it has the last word over anything StoreWindow
// stored during that call.
void Settings::SetFullscreen(bool on) {
  Window::SetFullscreen(on);
  Prefs().SetInt(kFullscreen, on ? 1 : 0);
}

void Settings::SetReduceMotion(bool on) { Prefs().SetInt(kReduceMotion, on ? 1 : 0); }

// A screen waits for one action at a time: pressing another key button moves the wait there, and
// pressing the same one cancels it.
void Settings::StartBinding(int player, Action action) {
  if (waitingPlayer == player && waitingAction == action) {
    waitingPlayer = -1;  // pressed again: no change
  } else {
    waitingPlayer = player;
    waitingAction = action;
    waiting = this;
  }
  Refresh();
}

// Reads InputMap, Prefs and Window directly instead of keeping copies, so one call after a change
// brings the whole panel up to date.
void Settings::Refresh() {
  for (int p = 0; p < InputMap::kPlayers; ++p)
    for (int a = 0; a < InputMap::kActions; ++a)
      if (Label* l = keyLabels_[p][a])
        l->text = waitingPlayer == p && int(waitingAction) == a ? "PRESS A KEY" : InputMap::KeyName(InputMap::Binding(p, Action(a)));
  if (soundFill_) soundFill_->fillAmount = SoundVolume();
  if (musicFill_) musicFill_->fillAmount = MusicVolume();
  if (fullscreenText_) fullscreenText_->text = Window::fullscreen() ? "ON" : "OFF";
  if (motionText_) motionText_->text = ReduceMotion() ? "ON" : "OFF";
  if (soundValue_) soundValue_->text = Percent(SoundVolume());
  if (musicValue_) musicValue_->text = Percent(MusicVolume());
}

void Settings::OnFrame() {
  if (waitingPlayer < 0) {
    if (fullscreenText_) fullscreenText_->text = Window::fullscreen() ? "ON" : "OFF";  // F11 may have changed it
    return;
  }
  // Skips the two end markers, Unknown and Count. If several keys go down in one frame, only the
  // first in enum order is tried.
  for (int k = int(Key::Unknown) + 1; k < int(Key::Count); ++k) {
    if (!Input::GetKeyDown(Key(k))) continue;
    std::string why;
    if (Bind(waitingPlayer, waitingAction, Key(k), &why)) {
      message_->text = "Player " + std::to_string(waitingPlayer + 1) + ": " + InputMap::ActionName(waitingAction) +
                       " is now " + InputMap::KeyName(Key(k));
      // Cleared after the message is built, which still needs the number; cleared earlier, it
      // would say "Player 0". A refused key does not clear it, so the screen goes on waiting for
      // another.
      waitingPlayer = -1;
    } else {
      message_->text = "Refused: " + why;
    }
    Refresh();
    // One key per frame. Going on after a success would call Bind with player -1.
    return;
  }
}

void Settings::OnDestroy() {
  // Another screen may have taken over the wait since, and its claim must stay.
  if (waiting == this) waiting = nullptr;
}

// Builds the panel under parent and wires its buttons. The click handlers hold a reference to the
// Settings component on the panel, so the buttons must not outlive it. The caller's back decides
// what leaving means.
Settings& Settings::BuildPanel(GameObject& parent, std::function<void()> back) {
  GameObject& panel = MakeGroup(parent, "pn_settings", kCenter, {0, 0}, {1120, 640});
  Settings& screen = panel.AddComponent<Settings>();
  MakeBackground(panel, "img_panel", "panel");
  Label& title = MakeLabel(panel, "txt_title", "SETTINGS", kTop, {0, -8}, {600, 64}, 56, TextFont::Display);
  title.color = Color::FromHex("#ffd43b");
  Button& close = MakeIconButton(panel, "btn_settings_back", "button_round_blue", "icon_back", kTopLeft, {46, -42}, 72);
  close.onClick.Add([back] {
    if (SoundManager::Instance) Sounds().Play(Sounds().buttonClick);
    // The wait ends before back runs, so a panel that is only hidden does not go on catching keys.
    if (waiting) waiting->waitingPlayer = -1;
    back();
  });

  // Left: sound and screen.
  GameObject& general = MakeSection(panel, "pn_general", "SOUND AND SCREEN", kTopLeft, {24, -112}, {420, 424});
  // Both row builders share y and move it down. The volume rows start at -70 and -170 and the
  // toggles at -270 and -354; a fifth row would start at -438, below the section's height of 424.
  float y = -70;
  auto volumeRow = [&](const char* name, const char* caption, bool music) {
    Label& c = MakeLabel(general, std::string("txt_") + name, caption, kTopLeft, {20, y}, {140, 40}, 26, TextFont::Display);
    c.alignment = TextAnchor::MiddleLeft;
    Button& minus = MakeButton(general, std::string("btn_") + name + "_down", "button_round_blue", "-", kTopLeft,
                               {150, y + 2}, {44, 44}, 30);
    Image& bar = MakeImage(general, std::string("img_") + name + "_bar", "bar_back", kTopLeft, {202, y - 6}, {140, 28});
    bar.preserveAspect = false;
    Image& fill = MakeImage(bar.gameObject(), std::string("img_") + name + "_fill", "bar_fill", kLeft, {0, 0}, {140, 28});
    fill.preserveAspect = false;
    fill.fillMethod = FillMethod::Horizontal;
    Button& plus = MakeButton(general, std::string("btn_") + name + "_up", "button_round_blue", "+", kTopLeft,
                              {350, y + 2}, {44, 44}, 30);
    Label& value = MakeLabel(general, std::string("txt_") + name + "_value", "", kTopLeft, {150, y - 40}, {244, 26}, 20,
                             TextFont::Bold);
    (music ? screen.musicFill_ : screen.soundFill_) = &fill;
    (music ? screen.musicValue_ : screen.soundValue_) = &value;
    // Reads the stored volume at each click, so repeated clicks add up. The click sound comes
    // after the change, so it is requested once the new volume is applied. music is captured by
    // value because the row builder has returned by then.
    auto step = [&screen, music](float by) {
      SetVolume(music, (music ? MusicVolume() : SoundVolume()) + by);
      if (SoundManager::Instance) Sounds().Play(Sounds().buttonClick);
      screen.Refresh();
    };
    minus.onClick.Add([step] { step(-kVolumeStep); });
    plus.onClick.Add([step] { step(kVolumeStep); });
    y -= 100;
  };
  volumeRow("sound", "SOUND", false);
  volumeRow("music", "MUSIC", true);
  auto toggleRow = [&](const char* name, const char* caption, Label** text, std::function<void()> flip) {
    Label& c = MakeLabel(general, std::string("txt_") + name, caption, kTopLeft, {20, y}, {230, 44}, 26, TextFont::Display);
    c.alignment = TextAnchor::MiddleLeft;
    Button& b = MakeButton(general, std::string("btn_") + name, "button_blue", "", kTopLeft, {250, y + 2}, {150, 56}, 30);
    *text = b.gameObject().Find("Text") ? b.gameObject().Find("Text")->GetComponent<Label>() : nullptr;
    // Makes sure there is a label to write ON or OFF to when the button, made with an empty
    // caption, has none.
    if (!*text) *text = &MakeLabel(b.gameObject(), "Text", "", kCenter, {0, 0}, {150, 56}, 30, TextFont::Display);
    b.onClick.Add([&screen, flip] {
      flip();
      if (SoundManager::Instance) Sounds().Play(Sounds().buttonClick);
      screen.Refresh();
    });
    y -= 84;
  };
  // The state is read when clicked, not when built, so the toggle stays right after F11 changes
  // it.
  toggleRow("fullscreen", "FULL SCREEN", &screen.fullscreenText_, [] { SetFullscreen(!Window::fullscreen()); });
  toggleRow("reduce_motion", "REDUCE MOTION", &screen.motionText_, [] { SetReduceMotion(!ReduceMotion()); });

  // Right: the keys of both players.
  GameObject& keys = MakeSection(panel, "pn_keys", "KEYS", kTopRight, {-24, -112}, {640, 424});
  const char* heads[] = {"PLAYER 1", "PLAYER 2"};
  // The columns start at 210 and 424; at 200 wide the second ends at 624, inside the section's
  // 640.
  for (int p = 0; p < InputMap::kPlayers; ++p) {
    Label& h = MakeLabel(keys, "txt_player" + std::to_string(p + 1), heads[p], kTopLeft, {210.0f + p * 214, -48},
                         {200, 34}, 26, TextFont::Display);
    h.color = Color::FromHex("#9fd3ff");
  }
  float row = -84;
  for (int a = 0; a < InputMap::kActions; ++a) {
    Label& name = MakeLabel(keys, "txt_action" + std::to_string(a), InputMap::ActionName(Action(a)), kTopLeft,
                            {20, row}, {200, 40}, 24, TextFont::Display);
    name.color = Color::FromHex("#ffd43b");
    name.alignment = TextAnchor::MiddleLeft;
    for (int p = 0; p < InputMap::kPlayers; ++p) {
      Button& b = MakeButton(keys, "btn_key_p" + std::to_string(p + 1) + "_" + std::to_string(a), "button_grey", "",
                             kTopLeft, {210.0f + p * 214, row + 2}, {200, 42}, 22);
      Label& l = MakeLabel(b.gameObject(), "Text", "", kCenter, {0, 0}, {196, 40}, 22, TextFont::Bold);
      l.bestFit = true;
      screen.keyLabels_[p][a] = &l;
      // p and a are copied, since the loops have moved on by the time of a click.
      b.onClick.Add([&screen, p, a] {
        if (SoundManager::Instance) Sounds().Play(Sounds().buttonClick);
        screen.StartBinding(p, Action(a));
      });
    }
    row -= 44;
  }
  // OnFrame writes to this label without a null check, so it must exist before a key can be bound.
  screen.message_ = &MakeLabel(panel, "txt_message", "Press a key button, then the new key. F11 or Alt+Enter: full screen.", kBottom, {0, 40},
                               {1000, 40}, 24, TextFont::Bold);
  screen.message_->color = Color::FromHex("#16325c");
  screen.Refresh();
  return screen;
}

void Settings::BuildScene() {
  EnsureKeptObjects();
  GameObject& canvas = MakeCanvas("Canvas");
  MakeBackground(canvas, "img_bg", "menu_background");
  BuildPanel(canvas, [] { Scenes().Load("Menu"); });
  // The back button is named by its object name, so renaming it in BuildPanel means changing it
  // here too.
  EscapeKey::Add(canvas, {"btn_settings_back"});
}
