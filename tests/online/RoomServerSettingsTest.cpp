// Where the game finds its room server: settings.json and --rooms, and the server the game embeds
// when none is named — started here when its port is free, another program's used when it is not.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../store/TempDir.h"
#include "app/Menu.h"
#include "boot/CommandLine.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/SceneManager.h"
#include "rooms/RoomServerProcess.h"
#include "services/EmbeddedRooms.h"
#include "services/SettingsFile.h"
#include "support/GameDriver.h"

namespace {

// A UDP port nobody uses right now.
uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // The zeroed address leaves sin_port at 0, which makes bind() pick an unused port. The number is
  // known only once getsockname() has read it back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // Closing gives the port up again so that a server can bind it, or so that nothing listens
  // there. It is not reserved from here on.
  close(fd);
  return ntohs(a.sin_port);
}

// The limit is in real seconds because the answers come over real sockets, whose pace does not
// follow the game's own clock.
bool Until(GameDriver& game, const std::function<bool()>& pred, double realSeconds = 5) {
  return game.RunUntilInRealTime(pred, realSeconds);
}

// A game on a profile in `folder` whose settings.json names no room server, seated in a random
// 1v1 room of its lobby.
bool SeatInLobby(GameDriver& game, double seconds = 5) {
  Menu::mode = Menu::MODE::ONLINE_MODE;
  // Enough to cover the stake of 100 chosen below.
  game.prefs().SetInt("money", 1000);
  game.Load("OnlineMode");
  // The scene gets its first frames before the lobby's instance is dereferenced.
  game.RunFrames(2);
  OnlineMenuController& lobby = *OnlineMenuController::instance;
  lobby.playerNameInput->SetText("ann");
  // The taps' results are not checked here: one that misses shows up only as no seat within the
  // time limit, so as a false return.
  game.Tap("btn_1v1");
  game.Tap("btn_stake_100");
  game.Tap("btn_random");
  return Until(game, [] { return RoomController::currentPlayer.has_value(); }, seconds);
}

// The options hold only the folder's path, so the TempDir must outlive the game. Each test
// declares it first, which destroys it last.
GameDriver::Options OnProfile(const TempDir& dir) {
  GameDriver::Options options;
  options.folder = dir.path().string();
  options.rooms = "";  // as the program: the settings file decides
  return options;
}

}  // namespace

TEST(RoomServerSettings, SettingsFileEntries) {
  struct Case {
    const char* what;
    const char* text;
    std::string server;
    int port;
    bool notice;
  } cases[] = {
      {"none", "{}", "", 2567, false},
      {"a server and a port", R"({"rooms_server":"rooms.example:3000","embedded_rooms_port":4000})",
       "rooms.example:3000", 4000, false},
      {"off", R"({"rooms_server":"off"})", "off", 2567, false},
      // A mistyped address turns online play off rather than quietly using another server.
      {"no port", R"({"rooms_server":"rooms.example"})", "off", 2567, true},
      {"port 0", R"({"rooms_server":"rooms.example:0"})", "off", 2567, true},
      {"a port out of range", R"({"embedded_rooms_port":65536})", "", 2567, true},
  };
  // The two settings fall back separately: 65536 is one past the largest port, so the port returns
  // to 2567 while the server stays unnamed, and that still means the embedded one.
  for (const Case& c : cases) {
    TempDir dir;
    WriteWholeFile(dir.path() / "settings.json", c.text);
    std::string notice;
    const SettingsFile s = SettingsFile::Read(dir.path().string(), &notice);
    EXPECT_EQ(s.roomsServer, c.server) << c.what;
    EXPECT_EQ(s.embeddedRoomsPort, c.port) << c.what;
    // Only whether there is a notice is compared; its wording is free and is printed when the
    // check fails.
    EXPECT_EQ(!notice.empty(), c.notice) << c.what << ": " << notice;
  }
}

TEST(RoomServerSettings, CommandLineRooms) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string rooms;
  } cases[] = {
      {{"--rooms", "127.0.0.1:2567"}, true, "127.0.0.1:2567"},
      {{"--rooms", "off"}, true, "off"},
      {{}, true, ""},
      {{"--rooms", "localhost"}, false, ""},
      {{"--rooms", "host:99999"}, false, ""},
      {{"--rooms", ":2567"}, false, ""},
  };
  // An address needs both a host and a port up to 65535, so "localhost", ":2567" and "host:99999"
  // are refused. No flag at all parses well and leaves rooms empty.
  for (const Case& c : cases) {
    std::string error;
    const std::optional<CommandLine> cl = CommandLine::Parse(c.args, &error);
    // back() on an empty list is undefined, hence the check for the case without arguments.
    EXPECT_EQ(cl.has_value(), c.ok) << (c.args.empty() ? "" : c.args.back());
    // The expected rooms count only for accepted arguments; a refusal must name the flag in its
    // error instead.
    if (cl) EXPECT_EQ(cl->rooms, c.rooms);
    else EXPECT_NE(error.find("--rooms"), std::string::npos) << error;
  }
}

TEST(RoomServerSettings, WithNoServerNamedTheGameServesItselfAndOthersJoinIt) {
  TempDir dir;
  const uint16_t port = FreeUdpPort();
  WriteWholeFile(dir.path() / "settings.json", "{\"embedded_rooms_port\":" + std::to_string(port) + "}");
  GameDriver game(OnProfile(dir));
  EXPECT_FALSE(EmbeddedRooms::startedHere());  // nothing is started before the game goes online
  ASSERT_TRUE(SeatInLobby(game));
  EXPECT_TRUE(EmbeddedRooms::startedHere());

  // A second game on this machine reaches the same server on that port.
  auto other = CreateRoomClient("127.0.0.1:" + std::to_string(port));
  std::shared_ptr<Room> room;
  // The name is built from the same mode, stake and screen size as the lobby's room, so this
  // request matches that room instead of opening another.
  other->JoinOrCreate(RoomController::RoomName("1v1", 100, RoomController::DeviceDiagonalSizeInInches()),
                      RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne,
                                                   RoomController::RoomTypes::Public, "bob", 100),
                      [&](std::shared_ptr<Room> r, std::optional<RoomError>) {
                        room = r;
                        // A refused join arrives with a null room, which can take no handlers.
                        if (!r) return;
                        r->OnMessage("assign_player", [](const MessagePayload&) {});
                        r->OnMessage("player_joined", [](const MessagePayload&) {});
                      });
  // The second seat's label changes only if the news of bob travels through the server back to the
  // first game's lobby.
  ASSERT_TRUE(Until(game, [&] { return OnlineMenuController::instance->playerStatus[1]->text == "bob"; }));
  EXPECT_EQ(room->roomId(), RoomController::OneVSOneRoom->roomId());
}

TEST(RoomServerSettings, APortTakenByAnotherServerIsUsedInsteadOfStartingOne) {
  RoomServerProcess server;
  ASSERT_NE(server.port(), 0);
  TempDir dir;
  WriteWholeFile(dir.path() / "settings.json", "{\"embedded_rooms_port\":" + std::to_string(server.port()) + "}");
  GameDriver game(OnProfile(dir));
  ASSERT_TRUE(SeatInLobby(game));
  // Being seated does not tell which server did it; this flag does.
  EXPECT_FALSE(EmbeddedRooms::startedHere());
  EXPECT_TRUE(server.Alive());
}

TEST(RoomServerSettings, OffMeansNoConnectionAndTheLobbyJustWaits) {
  TempDir dir;
  WriteWholeFile(dir.path() / "settings.json", R"({"rooms_server":"off"})");
  GameDriver game(OnProfile(dir));
  // Here the false return is the pass, so the test waits out the whole second.
  EXPECT_FALSE(SeatInLobby(game, 1));
  EXPECT_FALSE(EmbeddedRooms::startedHere());
  EXPECT_EQ(Scenes().activeScene(), "OnlineMode");  // nothing happens; back is the way out
  ASSERT_TRUE(game.Tap("btn_home"));
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}

TEST(RoomServerSettings, ARequestToAServerThatIsNotThereFailsAndIsAnsweredOnce) {
  GameDriver game;
  // The port's probing socket is already closed, so the address is well formed but nobody answers
  // at it.
  auto client = CreateRoomClient("127.0.0.1:" + std::to_string(FreeUdpPort()));
  int answers = 0;
  bool refused = false;
  client->JoinOrCreate("1v1_0", OrderedJson::object(), [&](std::shared_ptr<Room> room, std::optional<RoomError> error) {
    ++answers;
    // A failure must bring both halves: no room, and an error saying why.
    refused = !room && error.has_value();
  });
  ASSERT_TRUE(Until(game, [&] { return answers > 0; }, 8));
  EXPECT_TRUE(refused);
  // A request after the failure is answered too, at once.
  client->JoinById("abc", OrderedJson::object(), [&](std::shared_ptr<Room> room, std::optional<RoomError>) {
    ++answers;
    EXPECT_EQ(room, nullptr);
  });
  // One second, against eight for the first request: a client that has already failed must not
  // wait for the server all over again.
  ASSERT_TRUE(Until(game, [&] { return answers == 2; }, 1));
  // Further frames give a repeated answer the chance to show up and push the count past 2.
  game.RunFrames(10);
  EXPECT_EQ(answers, 2);
  // Text that is no address yields no client at all, while an unreachable server yields one whose
  // requests fail.
  EXPECT_EQ(CreateRoomClient("not an address"), nullptr);
}
