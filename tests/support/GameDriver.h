#pragma once
// Drives the real game headless for scene tests: a fresh profile in a temporary folder, a fixed
// random seed and a settable wall clock; loads scenes, taps controls by name or tag, holds keys,
// advances game time and reads labels and profile values.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/SceneObjects.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"

class GameDriver {
 public:
  struct Options {
    uint64_t seed = 20261222;
    DateTime start{2026, 12, 22, 12, 0, 0};
    bool fromNotification = false;  // each start is opened from one of the game's reminders
    // The fresh profile already holds the player's advert consent choice, so the menu does not
    // open the consent panel; the adverts' own tests turn it off.
    bool adConsentChosen = true;
    // The fresh profile has claimed today's daily reward, so the menu does not open the calendar
    // over its buttons; the daily reward's own tests turn it off.
    bool dailyRewardClaimed = true;
    // The folder that holds the profile; empty for a fresh temporary one (removed afterwards).
    std::string folder;
    // The account service: off, or the address of one the test started.
    std::string accounts = "off";
    // The room server: off, or the HOST:PORT of one the test started.
    std::string rooms = "off";
  };

  GameDriver();
  explicit GameDriver(Options options);
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;

  // Loads a scene and builds it at once.
  void Load(std::string_view scene);
  void RunFrames(int frames);
  void RunFor(float seconds);  // frames of 1/60 s
  // Runs frames until pred holds or timeout seconds of game time pass; returns pred's last value.
  bool RunUntil(const std::function<bool()>& pred, float timeoutSeconds);
  // The same with a limit in real seconds, for what waits on another process (a server, a peer):
  // frames run back to back with a short sleep between them.
  bool RunUntilInRealTime(const std::function<bool()>& pred, double realSeconds);

  // The first active object with this name, else with this tag; "Parent/Child" follows a path.
  GameObject* Find(std::string_view nameOrTag) const;
  // Presses and releases a pointer over the control's centre, one frame each. False when the
  // control is not there.
  bool Tap(std::string_view nameOrTag, int pointerId = 0);
  bool PointerDown(std::string_view nameOrTag, int pointerId);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId);
  void HoldKey(Key key);
  void ReleaseKey(Key key);
  void PressKey(Key key);  // down and up within one frame

  // Closes the house advert on screen, once its close control is live (a rewarded video is closed
  // before its end). Returns whether one was open.
  bool CloseAdvert();

  // Text of the label on the named object (or on its first child with a label).
  std::string LabelText(std::string_view name) const;

  SettingsStore& prefs() const;
  ManualWallClock& clock() { return clock_; }
  const std::string& folder() const { return folder_; }
  const std::string& profilePath() const { return profilePath_; }

  // What the profile file holds right now, read through a connection of its own: what a game
  // killed at this moment would leave behind.
  std::unique_ptr<SettingsStore> SavedProfile() const;

  // Ends the run as quitting the game does; false, with the line the game prints in *error, when
  // the profile's last changes could not be saved.
  bool Quit(std::string* error);

  // Ends the run and starts a new one on the same profile, as a relaunch of the game would.
  void Relaunch();
  void Relaunch(bool fromNotification);

 private:
  void Start();
  Vec2 ScreenCentre(GameObject& obj) const;

  Options options_;
  ManualWallClock clock_;
  std::string folder_, profilePath_;
  bool ownFolder_ = true;
  Vec2 lastPointer_[16]{};
};
