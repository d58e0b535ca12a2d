/*
 * Runs at most one room server inside the game, on a thread of its own. Ensure starts it or
 * returns the port to try instead, and Stop ends it; the mutex guards the running pointer between
 * them.
 */
#include "services/EmbeddedRooms.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "rooms/RoomServer.h"
#include "rooms/SeatBook.h"

namespace {

struct Running {
  rooms::Log log{rooms::LogLevel::Warn};
  std::unique_ptr<rooms::RoomServer> server;
  std::thread thread;
};

std::mutex mutex;
std::unique_ptr<Running> running;
uint16_t configuredPort = EmbeddedRooms::kDefaultPort;

}  // namespace

// Port 0 selects the default. A server already running keeps its port.
void EmbeddedRooms::SetPort(uint16_t port) { configuredPort = port ? port : kDefaultPort; }

bool EmbeddedRooms::startedHere() {
  std::lock_guard lock(mutex);
  return running != nullptr;
}

uint16_t EmbeddedRooms::Ensure() {
  std::lock_guard lock(mutex);
  // Repeat calls return the port of the server already running.
  if (running) return running->server->port();
  std::string error;
  std::optional<rooms::RoomContent> content =
      rooms::RoomContent::Load((std::filesystem::path(Assets().source) / "content").string(), &error);
  if (!content) {
    DebugLog("rooms: not starting the embedded server (" + error + ")");
    return configuredPort;
  }
  auto r = std::make_unique<Running>();
  rooms::ServerConfig config;
  config.bind = "127.0.0.1";
  config.port = configuredPort;
  // The secret signs the seat reservations this server hands out and takes back itself, so a
  // fresh one each run does.
  r->server = std::make_unique<rooms::RoomServer>(config, std::move(*content), rooms::NewSecret(), r->log);
  // Start comes before the thread and before running is set, so a failed start leaves nothing to
  // join and a later call can try again.
  if (!r->server->Start(&error)) {
    // Most often another game on this machine serves already; that one is used.
    DebugLog("rooms: using the server already on 127.0.0.1:" + std::to_string(configuredPort) + " (" + error + ")");
    return configuredPort;
  }
  // The thread gets the server's own address, which stays the same when r is moved into running.
  rooms::RoomServer* server = r->server.get();
  r->thread = std::thread([server] { server->Run(); });
  running = std::move(r);
  return running->server->port();
}

void EmbeddedRooms::Stop() {
  std::unique_ptr<Running> r;
  {
    std::lock_guard lock(mutex);
    // Taking ownership under the lock lets the join below happen without it, and makes a second
    // Stop return at once.
    r = std::move(running);
  }
  if (!r) return;
  r->server->Stop();
  // The join must come before r is destroyed: the thread still uses the server, and destroying a
  // joinable std::thread ends the program.
  if (r->thread.joinable()) r->thread.join();
}
