// brovanta-rooms: the room server program. Listens on loopback by default; the secret that signs
// seat reservations is read from --secret-file, or generated on first start into the data folder.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "rooms/RedisDirectory.h"
#include "rooms/RoomServer.h"

namespace {

// Turns the command line into a ServerConfig, loads the room content and the signing secret, then
// starts the server and blocks in Run() until a signal stops it. Options are parsed first, so a
// bad one exits with 2 before content or secret is read; later failures exit with 1. The server
// lives on main's stack, and this pointer, null until Start() has succeeded, is how the signal
// handler reaches it.
rooms::RoomServer* gServer = nullptr;
// Only sets the atomic stop flag, because a signal handler may not allocate, lock or log; main
// winds down after Run() returns.
void OnSignal(int) {
  if (gServer) gServer->Stop();
}

// A variable that is set but empty counts as unset. HOME=/srv/x alone gives
// /srv/x/.local/share/brovanta; with neither variable the working directory itself is used.
std::filesystem::path DataFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "brovanta";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/brovanta";
  return std::filesystem::current_path();
}

// Reads the secret, or creates it (readable by the owner only) when the file does not exist.
bool LoadSecret(const std::filesystem::path& path, std::string& secret, std::string& error) {
  // The error_code overloads do not throw on file system errors; a folder that could not be
  // created shows up as a failed write below.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path);
    // Only the first line counts. Trailing carriage returns and spaces are cut so that a file
    // saved with other line endings yields the same key; an unreadable file leaves the secret
    // empty and fails the length check.
    std::getline(in, secret);
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
    if (secret.size() < 32) {
      error = path.string() + ": the secret must be at least 32 characters";
      return false;
    }
    return true;
  }
  std::filesystem::create_directories(path.parent_path(), ec);
  secret = rooms::NewSecret();
  // Mask 077 turns the usual creation mode 0666 into 0600, so the file is never open to others,
  // not even briefly. The mask is process-wide, hence the restore.
  const mode_t old = umask(077);
  std::ofstream out(path);
  out << secret << "\n";
  // Closing flushes the buffer, so a full disk may only show in the stream state after this.
  out.close();
  umask(old);
  if (!out) {
    error = path.string() + ": cannot write the new secret";
    return false;
  }
  return true;
}

void Usage() {
  std::puts(
      "usage: brovanta-rooms [--bind ADDRESS] [--port PORT] [--secret-file PATH] [--threads N]\n"
      "                      [--log-level error|warn|info|debug] [--match-seconds S] [--state-hz HZ]\n"
      "                      [--timeout-ms MS] [--max-clients N] [--content DIR] [--hold-acks on|off]\n"
      "                      [--redis redis://HOST:PORT] [--public-address HOST:PORT] [--heartbeat-ms MS]\n"
      "defaults: --bind 127.0.0.1 --port 2567 --threads 1 --log-level info, the secret in the data folder;\n"
      "without --redis the process keeps its rooms to itself. With it, every process sharing that Redis\n"
      "and the same secret matches players together; --public-address is where clients reach this one\n"
      "(default: the bind address and port), --heartbeat-ms how soon a silent process drops out (3000).\n"
      "--hold-acks on: acknowledgements of the clients' commands wait for the next state to that client\n"
      "instead of going alone (fewer datagrams; the clients' measured round trip includes the wait).");
}

// Both bounds are inclusive. Trailing text such as "25x" fails the end check, and NaN fails the
// comparisons.
bool Number(const char* text, double lo, double hi, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  rooms::ServerConfig config;
  rooms::LogLevel level = rooms::LogLevel::Info;
  std::filesystem::path secretFile = DataFolder() / "rooms-secret";
  std::string contentDir = BROVANTA_SOURCE_ASSETS "/content";
  // Filled only to validate the URL; the server receives the text in config.redis.
  rooms::RedisEndpoint endpoint;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    }
    // Help is handled above because every other option takes a value.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "brovanta-rooms: %s needs a value\n", a.c_str());
      return 2;
    }
    const char* v = argv[++i];
    double n = 0;
    // The branches below assign even when their test fails; the check after the chain returns
    // before such a value is used.
    bool ok = true;
    if (a == "--bind") config.bind = v;
    else if (a == "--port") ok = Number(v, 0, 65535, n), config.port = uint16_t(n);
    else if (a == "--secret-file") secretFile = v;
    else if (a == "--threads") ok = Number(v, 1, 256, n), config.threads = int(n);
    else if (a == "--log-level") ok = rooms::ParseLogLevel(v, level);
    else if (a == "--match-seconds") ok = Number(v, 1, 3600, n), config.matchSeconds = float(n);
    else if (a == "--state-hz") ok = Number(v, 1, 50, n), config.stateRate = float(n);
    else if (a == "--timeout-ms") ok = Number(v, 200, 600000, n), config.timeoutMs = int(n);
    else if (a == "--max-clients") ok = Number(v, 1, 65535, n), config.maxClients = int(n);
    else if (a == "--content") contentDir = v;
    else if (a == "--hold-acks") ok = std::string(v) == "on" || std::string(v) == "off", config.holdAcks = std::string(v) == "on";
    else if (a == "--redis") ok = rooms::ParseRedisUrl(v, endpoint, &error), config.redis = v;
    else if (a == "--public-address") ok = std::string(v).find(':') != std::string::npos, config.publicAddress = v;
    else if (a == "--heartbeat-ms") ok = Number(v, 300, 600000, n), config.heartbeatMs = int(n);
    else {
      std::fprintf(stderr, "brovanta-rooms: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
    if (!ok) {
      // At this point only ParseRedisUrl can have filled error; other options get the generic
      // message.
      if (!error.empty()) std::fprintf(stderr, "brovanta-rooms: %s\n", error.c_str());
      else std::fprintf(stderr, "brovanta-rooms: %s: bad value %s\n", a.c_str(), v);
      return 2;
    }
  }

  rooms::Log log(level);
  auto content = rooms::RoomContent::Load(contentDir, &error);
  if (!content) {
    std::fprintf(stderr, "brovanta-rooms: %s\n", error.c_str());
    return 1;
  }
  std::string secret;
  if (!LoadSecret(secretFile, secret, error)) {
    std::fprintf(stderr, "brovanta-rooms: %s\n", error.c_str());
    return 1;
  }
  rooms::RoomServer server(config, std::move(*content), std::move(secret), log);
  if (!server.Start(&error)) {
    std::fprintf(stderr, "brovanta-rooms: %s\n", error.c_str());
    return 1;
  }
  // Set before the handlers are installed, so they find the server.
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Prints the server's own port, since --port 0 lets the system choose one.
  std::printf("brovanta-rooms listening on %s:%u\n", config.bind.c_str(), unsigned(server.port()));
  // Piped stdout is normally block-buffered, so without the flush a waiting parent process would
  // not see the line.
  std::fflush(stdout);
  log.Info(std::string("threads ") + std::to_string(config.threads) +
           (rooms::RoomMatch::Simulates() ? "" : "; this build has no match simulation"));
  server.Run();
  log.Info("stopped");
  return 0;
}
