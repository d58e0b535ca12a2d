/*
 * Boots the game inside the test process on a profile file, then feeds it injected input and fixed
 * 1/60 s frames, so that game time moves only when a test asks for it. Start registers the
 * driver's own clock and boots with the stored options; the constructor and both relaunches go
 * through it, and the destructor undoes it. Controls are found by name, path or tag, turned into a
 * screen position and pressed there, with a frame run after each injection so that the game can
 * react before the test looks again.
 */
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "boot/Boot.h"
#include "engine/Engine.h"
#include "platform/Advertising.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "services/SqliteSettingsStore.h"

namespace fs = std::filesystem;

GameDriver::GameDriver() : GameDriver(Options{}) {}

// An empty folder option means a temporary one that the destructor deletes; a folder passed in is
// left in place, so its profile can outlive the driver.
GameDriver::GameDriver(Options options) : options_(options), clock_(options.start) {
  if (!options_.folder.empty()) {
    folder_ = options_.folder;
    ownFolder_ = false;
  } else {
    std::string pattern = (fs::temp_directory_path() / "brovanta-driver-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    folder_ = pattern;
  }
  profilePath_ = folder_ + "/profile.db";
  Start();
  // These two writes go through the running game, so they come after Start. They happen only here:
  // a relaunch keeps whatever the profile holds by then.
  if (options_.adConsentChosen) AdMediationService().SetConsent(false);
  if (options_.dailyRewardClaimed) Prefs().SetString("time_open_daily_bonus", FormatStoredTime(clock_.Today()));
}

GameDriver::~GameDriver() {
  // The game stops while the clock is still registered; the global pointer is then cleared because
  // clock_ dies with this object.
  Boot::Stop();
  SetClock(nullptr);
  std::error_code ec;
  if (ownFolder_) fs::remove_all(folder_, ec);
}

bool GameDriver::Quit(std::string* error) { return Boot::Stop(error); }

void GameDriver::Start() {
  SetClock(&clock_);
  std::string error, notice;
  BootConfig boot{true, profilePath_, options_.seed, options_.fromNotification, options_.accounts};
  boot.rooms = options_.rooms;
  if (!Boot::Start(boot, &error, &notice))
    throw std::runtime_error("the game did not start: " + error);
}

void GameDriver::Relaunch() {
  Boot::Stop();
  Start();
}

// The flag is kept in options_, so later plain relaunches use it too.
void GameDriver::Relaunch(bool fromNotification) {
  options_.fromNotification = fromNotification;
  Relaunch();
}

SettingsStore& GameDriver::prefs() const { return Prefs(); }

std::unique_ptr<SettingsStore> GameDriver::SavedProfile() const {
  auto opened = SqliteSettingsStore::Open(profilePath_);
  if (!opened.store) throw std::runtime_error("cannot read the saved profile: " + opened.error);
  return std::move(opened.store);
}

void GameDriver::Load(std::string_view scene) {
  Scenes().Load(scene);
  Scenes().Update();
}

void GameDriver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Get().Frame(1.0f / 60);
}

// Adding 0.5 rounds to the nearest frame: 1.02 s is 61.2 frames and runs 61.
void GameDriver::RunFor(float seconds) { RunFrames(int(seconds * 60 + 0.5f)); }

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame, and a timeout of zero still tests it once.
bool GameDriver::RunUntil(const std::function<bool()>& pred, float timeoutSeconds) {
  for (int i = 0, n = int(timeoutSeconds * 60 + 0.5f); i < n; ++i) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

bool GameDriver::RunUntilInRealTime(const std::function<bool()>& pred, double realSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  // The condition is tested before the deadline, so success counts even when it is noticed late.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

GameObject* GameDriver::Find(std::string_view nameOrTag) const {
  // "Parent/Child" looks the first part up by name and follows the path below it.
  if (size_t slash = nameOrTag.find('/'); slash != std::string_view::npos) {
    // Only the first slash splits: "A/B/C" looks up A by name, without trying it as a tag, and
    // passes "B/C" on to it.
    GameObject* root = FindByName(nameOrTag.substr(0, slash));
    return root ? root->Find(nameOrTag.substr(slash + 1)) : nullptr;
  }
  if (GameObject* byName = FindByName(nameOrTag)) return byName;
  return FindWithTag(nameOrTag);
}

Vec2 GameDriver::ScreenCentre(GameObject& obj) const {
  if (auto* rect = obj.GetComponent<RectTransform>()) return rect->screenRect().center();
  return {};
}

bool GameDriver::PointerDown(std::string_view nameOrTag, int pointerId) {
  GameObject* obj = Find(nameOrTag);
  if (!obj) return false;
  const Vec2 at = ScreenCentre(*obj);
  // The mask keeps the index within the 16 slots, so pointer ids 0 and 16 share one. PointerUp
  // releases at the position stored here.
  lastPointer_[pointerId & 15] = at;
  Input::InjectPointer({pointerId, PointerPhase::Down, at});
  RunFrames(1);
  return true;
}

void GameDriver::PointerMove(int pointerId, Vec2 screen) {
  lastPointer_[pointerId & 15] = screen;
  Input::InjectPointer({pointerId, PointerPhase::Move, screen});
  RunFrames(1);
}

void GameDriver::PointerUp(int pointerId) {
  Input::InjectPointer({pointerId, PointerPhase::Up, lastPointer_[pointerId & 15]});
  RunFrames(1);
}

bool GameDriver::Tap(std::string_view nameOrTag, int pointerId) {
  if (!PointerDown(nameOrTag, pointerId)) return false;
  PointerUp(pointerId);
  return true;
}

void GameDriver::HoldKey(Key key) {
  Input::InjectKey(key, true);
  RunFrames(1);
}

void GameDriver::ReleaseKey(Key key) {
  Input::InjectKey(key, false);
  RunFrames(1);
}

void GameDriver::PressKey(Key key) {
  Input::InjectKey(key, true);
  Input::InjectKey(key, false);
  RunFrames(1);
}

bool GameDriver::CloseAdvert() {
  GameObject* close = Find("btn_close_ad");
  if (!close) return false;
  Button& button = *close->GetComponent<Button>();
  // Frames run until the close button goes live, for at most 10 s of game time. The tap follows
  // either way, and true means that an advert was found.
  RunUntil([&] { return button.interactable; }, 10);
  Tap("btn_close_ad");
  RunFrames(1);
  return true;
}

std::string GameDriver::LabelText(std::string_view name) const {
  GameObject* obj = Find(name);
  // A missing object and an object without a label both give an empty string.
  if (!obj) return {};
  if (auto* label = obj->GetComponent<Label>()) return label->text;
  if (auto* label = obj->GetComponentInChildren<Label>()) return label->text;
  return {};
}
