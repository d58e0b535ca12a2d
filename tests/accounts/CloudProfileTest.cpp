// The game's account login and cloud copy against the real brovanta-accounts on loopback: a new
// account, a restore on a fresh profile, offline progress meeting an old cloud copy, a service
// that is down or never answers, and the upload timer after a long pause.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "AccountsProcesses.h"
#include "boot/Boot.h"
#include "online/AuthManager.h"
#include "platform/Device.h"
#include "services/HttpGameBackend.h"
#include "support/GameDriver.h"

using nlohmann::json;

namespace {

constexpr const char* kDeviceA = "3f2b8c1e-7d4a-4e9b-a6c2-5b1d9e0f7a31";

// Runs frames, letting each account request finish before the next frame, until pred holds.
bool Settle(GameDriver& game, const std::function<bool()>& pred, int maxFrames = 240) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Boot::accounts()->WaitIdle(10);
    game.RunFrames(1);
  }
  return pred();
}

bool LoggedInAndRestored() { return AuthManager::hasLoggedIn && AuthManager::hasDownloaded; }

// Lets the 5-s upload timer run once and the upload finish.
void RunUploadTimer(GameDriver& game) {
  game.RunFor(5.05f);
  Boot::accounts()->WaitIdle(10);
  game.RunFrames(1);
}

GameDriver::Options WithAccounts(const std::string& url) {
  GameDriver::Options o;
  o.accounts = url;
  return o;
}

void UseDeviceId(const GameDriver& game, const std::string& id) {
  std::ofstream(game.folder() + "/device-id") << id << "\n";
  SetDeviceDataDirectory(game.folder());  // forget the identifier read so far
}

// The cloud copy of a device, read as any client would.
json Cloud(const std::string& url, const std::string& deviceId) {
  const Reply r = Call(url, "GET", "/v1/user-data", "", LoginToken(url, deviceId));
  return r.status == 200 ? r.body["data"] : json();
}

class CloudProfileTest : public ::testing::Test {
 protected:
  std::vector<std::string> ServiceArgs(int port = 0) const {
    return {"--database", dir_.File("accounts.db"), "--port", std::to_string(port)};
  }
  TempDir dir_;
};

TEST_F(CloudProfileTest, ANewAccountChangesNothingAndTheNextUploadCopiesTheProfile) {
  AccountsProcess service(ServiceArgs());
  ASSERT_TRUE(service.ok()) << service.firstLine();
  GameDriver game(WithAccounts(service.url()));
  game.prefs().SetInt("money", 250);
  game.prefs().SetInt("win", 3);
  game.Load("Menu");
  ASSERT_TRUE(Settle(game, LoggedInAndRestored));

  EXPECT_EQ(game.prefs().GetInt("HasFirstTimeLogin"), 1);
  EXPECT_EQ(game.prefs().GetInt("money"), 250);
  EXPECT_EQ(game.prefs().GetInt("win"), 3);
  const std::string device = Device::identifier();
  EXPECT_EQ(Cloud(service.url(), device), json::object()) << "nothing is uploaded before the timer";

  RunUploadTimer(game);
  const json cloud = Cloud(service.url(), device);
  EXPECT_EQ(cloud["coins"], "250");
  EXPECT_EQ(cloud["win"], "3");
  EXPECT_EQ(cloud["lose"], "0");
  EXPECT_EQ(cloud["draw"], "0");
  // Heads 1 to 5 are owned from the start, with their base points.
  EXPECT_EQ(cloud["unlocked_players"],
            R"({"unlocked_Players":[0,1,2,3,4],"speed_values":{"0":10,"1":9,"2":11,"3":6,"4":7},)"
            R"("jump_values":{"0":6,"1":6,"2":5,"3":5,"4":8},"shoot_values":{"0":8,"1":8,"2":7,"3":12,"4":8},)"
            R"("level_values":{"0":1,"1":1,"2":1,"3":1,"4":1}})");
  EXPECT_EQ(cloud["unlocked_texts"], R"({"unlocked_purchasable":[]})");
  EXPECT_EQ(cloud["unlocked_emojis"], R"({"unlocked_purchasable":[]})");
  EXPECT_EQ(cloud["unlocked_packs"], R"({"unlocked_packs":[]})");
}

TEST_F(CloudProfileTest, AFreshProfileOnTheSameDeviceGetsEverythingBack) {
  AccountsProcess service(ServiceArgs());
  ASSERT_TRUE(service.ok()) << service.firstLine();
  {
    GameDriver game(WithAccounts(service.url()));
    UseDeviceId(game, kDeviceA);
    SettingsStore& p = game.prefs();
    p.SetInt("money", 1234);
    p.SetInt("win", 7);
    p.SetInt("lose", 2);
    p.SetInt("draw", 3);
    p.SetInt("open_head9", 10);  // head 10 bought and upgraded to level 4
    p.SetInt("point_speed9", 40);
    p.SetInt("point_shoot9", 33);
    p.SetInt("point_jump9", 30);
    p.SetInt("level_head9", 4);
    p.SetInt("unlocked_text5", 1);
    p.SetInt("unlocked_emoji7", 1);
    p.SetInt("owned_packTextsPack1", 1);
    game.Load("Menu");
    ASSERT_TRUE(Settle(game, LoggedInAndRestored));
    RunUploadTimer(game);
  }
  json cloud = Cloud(service.url(), kDeviceA);
  EXPECT_EQ(cloud["coins"], "1234");
  EXPECT_EQ(cloud["unlocked_texts"], R"({"unlocked_purchasable":[5]})");
  EXPECT_EQ(cloud["unlocked_emojis"], R"({"unlocked_purchasable":[7]})");
  EXPECT_EQ(cloud["unlocked_packs"], R"({"unlocked_packs":["owned_packTextsPack1"]})");

  // Heads past the roster in the cloud copy (a later version's, or a damaged one) are ignored.
  json players = json::parse(cloud["unlocked_players"].get<std::string>());
  players["unlocked_Players"].push_back(46);
  players["unlocked_Players"].push_back(-1);
  players["speed_values"]["46"] = 99;
  players["level_values"]["46"] = 3;
  ASSERT_EQ(Call(service.url(), "POST", "/v1/user-data",
                 json{{"data", {{"unlocked_players", players.dump()}}}}.dump(), LoginToken(service.url(), kDeviceA))
                .status,
            200);

  GameDriver fresh(WithAccounts(service.url()));
  UseDeviceId(fresh, kDeviceA);
  fresh.Load("Menu");
  ASSERT_TRUE(Settle(fresh, LoggedInAndRestored));
  const SettingsStore& p = fresh.prefs();
  EXPECT_EQ(p.GetInt("money"), 1234);
  EXPECT_EQ(p.GetInt("win"), 7);
  EXPECT_EQ(p.GetInt("lose"), 2);
  EXPECT_EQ(p.GetInt("draw"), 3);
  EXPECT_EQ(p.GetInt("open_head9"), 10);
  EXPECT_EQ(p.GetInt("point_speed9"), 40);
  EXPECT_EQ(p.GetInt("point_shoot9"), 33);
  EXPECT_EQ(p.GetInt("point_jump9"), 30);
  EXPECT_EQ(p.GetInt("level_head9"), 4);
  EXPECT_EQ(p.GetInt("open_head1"), 2);
  EXPECT_EQ(p.GetInt("unlocked_text5"), 1);
  EXPECT_EQ(p.GetInt("unlocked_emoji7"), 1);
  EXPECT_EQ(p.GetInt("owned_packTextsPack1"), 1);
  for (const char* key : {"open_head46", "point_speed46", "level_head46", "open_head-1"})
    EXPECT_FALSE(p.HasKey(key)) << key;

  // Spent right after the restore: the next upload carries the spent value.
  fresh.prefs().SetInt("money", 1000);
  RunUploadTimer(fresh);
  EXPECT_EQ(Cloud(service.url(), kDeviceA)["coins"], "1000");
}

TEST_F(CloudProfileTest, ProgressMadeOfflineIsUploadedBeforeTheDownload) {
  const int port = FreeLoopbackPort();
  auto service = std::make_unique<AccountsProcess>(ServiceArgs(port));
  ASSERT_TRUE(service->ok()) << service->firstLine();
  const std::string url = service->url();
  GameDriver game(WithAccounts(url));
  UseDeviceId(game, kDeviceA);
  game.prefs().SetInt("money", 100);
  game.Load("Menu");
  ASSERT_TRUE(Settle(game, LoggedInAndRestored));
  RunUploadTimer(game);
  ASSERT_EQ(Cloud(url, kDeviceA)["coins"], "100");

  // The service goes away; the player earns coins and wins, and starts the game again offline.
  service.reset();
  game.prefs().SetInt("money", 500);
  game.prefs().SetInt("win", 1);
  RunUploadTimer(game);
  game.Relaunch();
  UseDeviceId(game, kDeviceA);
  game.Load("Menu");
  game.RunFor(1);
  Boot::accounts()->WaitIdle(10);
  game.RunFrames(1);
  EXPECT_FALSE(AuthManager::hasLoggedIn);
  EXPECT_EQ(game.prefs().GetInt("money"), 500);

  // Back online, the next start uploads the progress first and loses none of it.
  service = std::make_unique<AccountsProcess>(ServiceArgs(port));
  ASSERT_TRUE(service->ok()) << service->firstLine();
  game.Relaunch();
  UseDeviceId(game, kDeviceA);
  game.Load("Menu");
  ASSERT_TRUE(Settle(game, LoggedInAndRestored));
  EXPECT_EQ(game.prefs().GetInt("money"), 500);
  EXPECT_EQ(game.prefs().GetInt("win"), 1);
  const json cloud = Cloud(url, kDeviceA);
  EXPECT_EQ(cloud["coins"], "500");
  EXPECT_EQ(cloud["win"], "1");
}

// Wall-clock time of the slowest of `frames` frames, in seconds.
double SlowestFrame(GameDriver& game, int frames) {
  double slowest = 0;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    game.RunFrames(1);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return slowest;
}

TEST_F(CloudProfileTest, AServiceThatIsDownChangesNothingAndTheNextUploadAfterItReturnsWorks) {
  const int port = FreeLoopbackPort();
  auto service = std::make_unique<AccountsProcess>(ServiceArgs(port));
  ASSERT_TRUE(service->ok()) << service->firstLine();
  const std::string url = service->url();
  GameDriver game(WithAccounts(url));
  UseDeviceId(game, kDeviceA);
  game.Load("Menu");
  ASSERT_TRUE(Settle(game, LoggedInAndRestored));

  service->Kill();
  game.prefs().SetInt("money", 300);
  // 20 s of play: four failed uploads, and no frame waits for them.
  EXPECT_LT(SlowestFrame(game, 1200), 0.25);
  Boot::accounts()->WaitIdle(10);
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt("money"), 300);
  EXPECT_EQ(game.prefs().GetInt("HasFirstTimeLogin"), 1);

  service = std::make_unique<AccountsProcess>(ServiceArgs(port));
  ASSERT_TRUE(service->ok()) << service->firstLine();
  RunUploadTimer(game);
  EXPECT_EQ(Cloud(url, kDeviceA)["coins"], "300");
}

TEST_F(CloudProfileTest, AServiceThatNeverAnswersHoldsUpNoFrameAndNoQuit) {
  // Accepts connections (the system's backlog does) and never says a word.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 16), 0);
  socklen_t n = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
  {
    GameDriver game(WithAccounts("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port))));
    const int money = game.prefs().GetInt("money", 0);
    game.Load("Menu");
    EXPECT_LT(SlowestFrame(game, 600), 0.25);
    EXPECT_FALSE(AuthManager::hasLoggedIn);
    EXPECT_EQ(game.prefs().GetInt("money", 0), money);
    const auto start = std::chrono::steady_clock::now();
    game.Relaunch();  // ends the run with a request in flight
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  }
  close(listener);
}

TEST_F(CloudProfileTest, AfterALongPauseTheTimerMakesOneUpload) {
  AccountsProcess service(ServiceArgs());
  ASSERT_TRUE(service.ok()) << service.firstLine();
  GameDriver game(WithAccounts(service.url()));
  game.Load("Menu");
  ASSERT_TRUE(Settle(game, LoggedInAndRestored));
  ASSERT_NE(AuthManager::instance, nullptr);

  const long before = Boot::accounts()->requestsMade();
  AuthManager::instance->_time = 3600;  // an hour without frames
  game.RunFrames(1);
  Boot::accounts()->WaitIdle(10);
  game.RunFrames(3);
  EXPECT_EQ(Boot::accounts()->requestsMade(), before + 1);
  EXPECT_LT(AuthManager::instance->_time, AuthManager::instance->_interval);
}

TEST_F(CloudProfileTest, OverTlsTheGameTrustsOnlyTheCertificatesItIsGiven) {
  const std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem");
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
  AccountsProcess service({"--database", dir_.File("accounts.db"), "--tls-cert", cert, "--tls-key", key});
  ASSERT_TRUE(service.ok()) << service.firstLine();

  GameDriver game(WithAccounts(service.url()));
  game.Load("Menu");
  game.RunFor(0.5f);
  Boot::accounts()->WaitIdle(10);
  game.RunFrames(1);
  EXPECT_FALSE(AuthManager::hasLoggedIn) << "a certificate nobody vouches for is refused";

  std::ofstream(game.folder() + "/settings.json") << json{{"accounts_ca_file", cert}}.dump();
  game.Relaunch();
  game.Load("Menu");
  EXPECT_TRUE(Settle(game, LoggedInAndRestored));
}

TEST_F(CloudProfileTest, TheFirstGameOnAMachineServesTheSecond) {
  const int port = FreeLoopbackPort();
  GameDriver game;  // accounts off while the settings are written
  std::ofstream(game.folder() + "/settings.json") << json{{"embedded_accounts_port", port}}.dump();
  GameDriver::Options o;
  o.accounts = "";  // as the game runs by default: the data folder's settings
  GameDriver first(o);
  std::ofstream(first.folder() + "/settings.json") << json{{"embedded_accounts_port", port}}.dump();
  first.Relaunch();
  first.Load("Menu");
  ASSERT_TRUE(Settle(first, LoggedInAndRestored));
  EXPECT_TRUE(std::filesystem::exists(first.folder() + "/accounts.db"));
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(Call(url, "GET", "/v1/health").status, 200);

  // A second game with its own data folder finds the port taken and uses the first one's service.
  TempDir second;
  std::ofstream(second.File("settings.json")) << json{{"embedded_accounts_port", port}}.dump();
  const std::string command = std::string(BROVANTA_BINARY_DIR "/brovanta") + " --headless --profile " +
                              second.File("profile.db") + " --screenshot " + second.File("menu.png") +
                              " --after 20 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string secondDevice;
  std::getline(std::ifstream(second.File("device-id")), secondDevice);
  ASSERT_FALSE(secondDevice.empty());
  const Reply known = Call(url, "POST", "/v1/login",
                           json{{"title_id", "brovanta"}, {"custom_id", secondDevice}, {"create", false}}.dump());
  EXPECT_EQ(known.status, 200) << "the second game's account is in the first game's service";
  EXPECT_FALSE(std::filesystem::exists(second.File("accounts.db")));

  // Neither device's id is in the service's database in the clear.
  std::string bytes;
  for (const char* f : {"/accounts.db", "/accounts.db-wal"}) bytes += ReadWholeFile(first.folder() + f);
  EXPECT_EQ(bytes.find(secondDevice), std::string::npos);
  EXPECT_EQ(bytes.find(Device::identifier()), std::string::npos);
}

}  // namespace
