#pragma once
// A real redis-server for one test: on a free loopback port, its files in a folder of its own,
// nothing saved to disk.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class RedisServerProcess {
 public:
  static constexpr const char* kProgram = "/usr/bin/redis-server";
  static bool Installed() { return access(kProgram, X_OK) == 0; }

  // extra: further redis-server options, e.g. {"--requirepass", "x"}
  explicit RedisServerProcess(std::vector<std::string> extra = {}) : extra_(std::move(extra)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-redis-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    port_ = FreePort();
    Start();
  }
  ~RedisServerProcess() {
    Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Starts it again on the same port (after Stop()); true once it answers.
  bool Start() {
    if (pid_ > 0 || port_ == 0) return pid_ > 0;
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<std::string> args = {kProgram, "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                       "--dir", dir_.string(), "--save", "", "--appendonly", "no",
                                       "--daemonize", "no", "--loglevel", "warning", "--protected-mode", "yes"};
      args.insert(args.end(), extra_.begin(), extra_.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      std::freopen("/dev/null", "w", stdout);
      execv(argv[0], argv.data());
      _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      if (Answers()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Stops and resumes it without closing its connections, as a server that hangs for a while.
  void Pause() { if (pid_ > 0) kill(pid_, SIGSTOP); }
  void Resume() { if (pid_ > 0) kill(pid_, SIGCONT); }

  bool running() const { return pid_ > 0; }
  uint16_t port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  // A loopback port nothing listens on right now.
  static uint16_t FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    close(s);
    return port;
  }

 private:
  // PING answered (with PONG, or asking for the password).
  bool Answers() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port_);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = false;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && write(s, "PING\r\n", 6) == 6) {
      char buf[16] = {};
      ok = read(s, buf, sizeof buf - 1) > 0 &&
           (std::string(buf).rfind("+PONG", 0) == 0 || std::string(buf).rfind("-NOAUTH", 0) == 0);
    }
    close(s);
    return ok;
  }

  std::vector<std::string> extra_;
  std::filesystem::path dir_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};
