#pragma once
// A real brovanta-rooms process on a free loopback port, with its own secret file, for one test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/NetClient.h"

class RoomServerProcess {
 public:
  // extra: further command-line options, e.g. {"--match-seconds", "2"}; errorsToFile: the server's
  // log goes to a file (ErrorLog()) instead of the test's own standard error.
  explicit RoomServerProcess(std::vector<std::string> extra = {}, bool errorsToFile = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-rooms-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    secret_ = "0123456789abcdef0123456789abcdef-test-secret";
    std::ofstream(dir_ / "secret") << secret_ << "\n";
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    const std::string errors = (dir_ / "stderr").string();
    if (pid_ == 0) {
      if (errorsToFile) {
        FILE* e = std::fopen(errors.c_str(), "w");
        if (e) dup2(fileno(e), 2);
      }
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> args = {BROVANTA_BINARY_DIR "/brovanta-rooms", "--port", "0", "--secret-file",
                                       (dir_ / "secret").string(), "--log-level", "warn", "--timeout-ms", "1500"};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    if (f && std::fgets(line, sizeof line, f)) {
      const std::string s = line;
      const auto colon = s.rfind(':');
      if (s.rfind("brovanta-rooms listening on", 0) == 0 && colon != std::string::npos)
        port_ = uint16_t(std::stoi(s.substr(colon + 1)));
    }
    if (f) std::fclose(f);
  }
  ~RoomServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  uint16_t port() const { return port_; }
  const std::string& secret() const { return secret_; }
  // Still running (not crashed).
  bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Ends the process at once, as a machine that went away (SIGKILL), or asks it to stop (SIGTERM).
  void Kill(int signal = SIGKILL) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // What the server logged (with errorsToFile).
  std::string ErrorLog() const {
    std::ifstream in(dir_ / "stderr");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path dir_;
  std::string secret_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};
