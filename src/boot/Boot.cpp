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
#include "online/ReadyTextCatalogue.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Window.h"
#include "platform/SceneObjects.h"
#include "services/EmbeddedAccounts.h"
#include "services/EmbeddedRooms.h"
#include "platform/RoomClient.h"
#include "online/OnlineContent.h"
#include "services/HttpGameBackend.h"
#include "services/LocalNotificationScheduler.h"
#include "services/ProfileLocation.h"
#include "services/ProfileLock.h"
#include "services/SettingsFile.h"
#include "services/SqliteSettingsStore.h"

namespace {

std::unique_ptr<ProfileLock> lock;
std::unique_ptr<SqliteSettingsStore> store;
std::unique_ptr<LocalNotificationScheduler> notifications;
std::string path;
bool systemsInstalled = false;
std::unique_ptr<EmbeddedAccounts> embeddedAccounts;
std::unique_ptr<HttpGameBackend> accountClient;

void FlushProfile() {
  if (store && store->HasPendingWrites()) store->Flush();
}

// Hands the account service's answers to the game at the start of each frame.
class AccountAnswers : public EngineSystem {
 public:
  void ProcessInput() override {
    if (accountClient) accountClient->DeliverAnswers();
  }
};
AccountAnswers accountAnswers;

// Hands the room server's answers, messages and states to the game at the start of each frame,
// and sends each physics step's commands as soon as the step has made them.
class RoomDelivery : public EngineSystem {
 public:
  void ProcessInput() override { DeliverRoomMessages(); }
  void PhysicsStep(float) override { FlushRoomMessages(); }
};
RoomDelivery roomDelivery;

// Where the room client connects this run, from the command line or the data folder's settings.
void ChooseRoomServer(const BootConfig& config, const std::filesystem::path& dataDirectory, std::string* notice) {
  std::string endpoint = config.rooms;
  if (endpoint.empty()) {
    std::string settingsNotice;
    const SettingsFile settings = SettingsFile::Read(dataDirectory.string(), &settingsNotice);
    // The account service reads the same file and has said what is wrong with it already.
    if (!settingsNotice.empty() && config.accounts == "off") *notice += (notice->empty() ? "" : "\n") + settingsNotice;
    endpoint = settings.roomsServer;
    EmbeddedRooms::SetPort(uint16_t(settings.embeddedRoomsPort));
  }
  SetRoomServerEndpoint(endpoint);
}

// The account client for this run, from the command line or the data folder's settings.
bool StartAccounts(const BootConfig& config, const std::filesystem::path& dataDirectory, std::string* error,
                   std::string* notice) {
  if (config.accounts == "off") return true;
  std::string settingsNotice;
  const SettingsFile settings = SettingsFile::Read(dataDirectory.string(), &settingsNotice);
  if (!settingsNotice.empty()) *notice += (notice->empty() ? "" : "\n") + settingsNotice;
  std::string url = config.accounts.empty() ? settings.accountsUrl : config.accounts;
  if (url == "off") return true;
  if (!url.empty() && !SettingsFile::IsServiceUrl(url)) {
    *error = "the account service address must start with http:// or https:// (got " + url + ")";
    return false;
  }
  HttpGameBackend::Options options;
  if (url.empty()) {
    embeddedAccounts = std::make_unique<EmbeddedAccounts>(settings.embeddedAccountsPort,
                                                          (dataDirectory / "accounts.db").string());
    url = embeddedAccounts->url();
    options.beforeFirstRequest = [] { embeddedAccounts->WaitReady(3); };
  }
  options.baseUrl = url;
  options.caFile = settings.accountsCaFile;
  accountClient = std::make_unique<HttpGameBackend>(std::move(options));
  SetGameBackendService(accountClient.get(), settings.titleId);
  return true;
}

void StopAccounts() {
  SetGameBackendService(nullptr);
  accountClient.reset();
  embeddedAccounts.reset();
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
  std::optional<ReadyTextCatalogue> readyTexts = ReadyTextCatalogue::Load(&contentError);
  if (!readyTexts) {
    *error = contentError;
    return false;
  }
  ReadyTextCatalogue::SetCurrent(std::move(*readyTexts));
  std::optional<OnlineContent> online = OnlineContent::Load(&contentError);
  if (!online) {
    *error = contentError;
    return false;
  }
  OnlineContent::SetCurrent(std::move(*online));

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
  ChooseRoomServer(config, dataDirectory, notice);
  if (!StartAccounts(config, dataDirectory, error, notice)) {
    Boot::Stop();
    return false;
  }

  Engine& engine = Engine::Get();
  engine.Reset();
  ResetProcessStatics();
  SeedRandom(config.seed ? *config.seed : std::random_device{}());
  AudioSystem::Get().Init(config.headless);
  if (!systemsInstalled) {
    InstallEngineSystems({&PhysicsSystem::Get(), &TweenSystem::Get(), &AudioSystem::Get()}, {&UISystem::Get()});
    systemsInstalled = true;
  }
  engine.AddSystem(&accountAnswers);
  engine.AddSystem(&roomDelivery);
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
  StopAccounts();
  Engine::Get().Reset();
  DeliverRoomMessages();  // the last leave requests of the closed scene go out
  EmbeddedRooms::Stop();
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

HttpGameBackend* Boot::accounts() { return accountClient.get(); }
