#include "boot/Boot.h"

#include <filesystem>
#include <random>

#include "app/GameContent.h"
#include "app/ProfileNotice.h"
#include "app/Scenes.h"
#include "app/Settings.h"
#include "profile/ProfileRanges.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/PhysicsSystem.h"
#include "engine/Runtime.h"
#include "engine/TweenSystem.h"
#include "engine/UISystem.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Window.h"
#include "platform/SceneObjects.h"
#include "services/LocalNotificationScheduler.h"
#include "services/ProfileLocation.h"
#include "services/ProfileLock.h"
#include "services/SqliteSettingsStore.h"

namespace {

std::unique_ptr<ProfileLock> lock;
std::unique_ptr<SqliteSettingsStore> store;
std::unique_ptr<LocalNotificationScheduler> notifications;
std::string path;
bool systemsInstalled = false;

void FlushProfile() {
  if (store && store->HasPendingWrites()) store->Flush();
}

}  // namespace

bool Boot::Start(const BootConfig& config, std::string* error, std::string* notice) {
  ProfileLocation::Result where = ProfileLocation::Resolve(config.profileOption);
  if (!where.error.empty()) {
    *error = where.error;
    return false;
  }
  // One copy of the game per profile, taken before the file is even looked at.
  std::unique_ptr<ProfileLock> taken = ProfileLock::Take(where.path, error);
  if (!taken) return false;
  SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(where.path);
  if (!opened.notice.empty()) *notice = opened.notice;
  if (!opened.store) {
    *error = opened.error;
    return false;
  }

  std::string contentError;
  std::optional<GameContent> content = GameContent::Load(&contentError);
  if (!content) {
    *error = contentError;
    return false;
  }
  GameContent::SetCurrent(std::move(*content));

  store = std::move(opened.store);
  lock = std::move(taken);
  path = where.path;
  SetPrefs(store.get());
  // The file may have been edited: every number is read into its range before anything reads it.
  ProfileRanges::Apply(*store, GameContent::Current());
  const std::filesystem::path dataDirectory = std::filesystem::path(path).parent_path();
  SetDeviceDataDirectory(dataDirectory.string());
  notifications = std::make_unique<LocalNotificationScheduler>((dataDirectory / "notifications.json").string(),
                                                               config.fromNotification);
  SetNotificationService(notifications.get());

  Engine& engine = Engine::Get();
  engine.Reset();
  ResetProcessStatics();
  SeedRandom(config.seed ? *config.seed : std::random_device{}());
  AudioSystem::Get().Init(config.headless);
  if (!systemsInstalled) {
    InstallEngineSystems({&PhysicsSystem::Get(), &TweenSystem::Get(), &AudioSystem::Get()}, {&UISystem::Get()});
    systemsInstalled = true;
  }
  // Writes are durable by the end of the frame in which they happen, and at once on pause,
  // focus loss and quit.
  engine.endOfFrameHook = FlushProfile;
  engine.lifecycleHook = FlushProfile;
  RegisterGameScenes();
  Settings::ApplyStored(config.restoreWindowPlace);
  ProfileNotice::Create(*notice);
  return true;
}

bool Boot::Stop(std::string* error) {
  // Objects write their last changes as they go, so the store's last try comes after them.
  Engine::Get().Reset();
  bool saved = true;
  if (store && store->HasPendingWrites() && !store->Flush()) {
    saved = false;
    if (error)
      *error = "brovanta: the latest progress could not be saved to " + path + " (" + store->SaveProblem() +
               ") and is lost";
  }
  Window::onChange = nullptr;  // the window outlives the store
  SetPrefs(nullptr);
  store.reset();
  lock.reset();  // only once the file is closed
  SetNotificationService(nullptr);
  notifications.reset();
  path.clear();
  return saved;
}

const std::string& Boot::profilePath() { return path; }
