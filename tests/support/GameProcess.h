/*
 * Runs the real game binary as a child process and observes it from outside, through its output
 * files, exit status and profile database. The constructor seeds the profile with coins, Start
 * forks and executes the game, and a test then polls Says or calls Wait before reading result or
 * Stored. A positive pid_ means a child that has not been reaped yet; Wait and Kill reset it to -1
 * once they have collected it.
 */
#pragma once
// One game process for end-to-end tests: `brovanta --headless --verbose --online-autoplay` with a
// profile of its own in the test's folder, its standard output and log in files there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/SqliteSettingsStore.h"

namespace game_process {

namespace fs = std::filesystem;

// A file that does not exist yet reads as an empty string, which lets Says poll before the child
// has created its output.
inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One game process with its own profile; its output goes to files in the test's folder.
class GameProcess {
 public:
  // The store is a local, so this connection is gone before Start can launch the game on the same
  // file.
  GameProcess(const fs::path& dir, const std::string& name, int coins) : dir_(dir), name_(name) {
    auto opened = SqliteSettingsStore::Open(profile().string());
    if (opened.store) {
      opened.store->SetInt("money", coins);
      opened.store->Flush();
    }
  }
  ~GameProcess() { Kill(); }

  fs::path profile() const { return dir_ / (name_ + ".db"); }

  void Start(uint16_t port, std::vector<std::string> extra) {
    std::vector<std::string> args = {BROVANTA_BINARY_DIR "/brovanta", "--headless", "--verbose", "--online-autoplay",
                                     "--rooms", "127.0.0.1:" + std::to_string(port), "--name", name_, "--profile",
                                     profile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string out = (dir_ / (name_ + ".out")).string(), err = (dir_ / (name_ + ".err")).string();
    pid_ = fork();
    if (pid_ == 0) {
      // Redirecting before execv lets the game inherit both files. Mode "w" empties them, so each
      // start discards the previous run's output.
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv;
      // argv only points into the strings of args, which must stay alive and unchanged until
      // execv; the list has to end with a null pointer.
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process; Wait reports 127 here and 126 for a failed redirect.
      _exit(127);
    }
  }

  // The exit code, or -1 when it had not ended within the time (it is then ended).
  int Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      // WNOHANG makes waitpid return 0 at once while the child still runs, so the deadline below
      // gets checked.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // A child ended by a signal gives 128 plus its number, so SIGKILL (9) reads as 137,
        // distinct from the -1 of a timeout.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > end) {
        Kill();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waiting here reaps the child so that no zombie remains; clearing pid_ then keeps a second
    // call from signalling a process that has reused the number.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::string out() const { return ReadFile(dir_ / (name_ + ".out")); }
  std::string err() const { return ReadFile(dir_ / (name_ + ".err")); }
  // Waits until the standard output or the log holds the text.
  bool Says(const std::string& text, double seconds, bool inLog = false) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The whole file is read again on each pass, so text written before the call counts as well.
    while ((inLog ? err() : out()).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  // Fields stay at -1 when their line is not in the output.
  struct Result {
    int left = -1, right = -1, you = -1, them = -1;
    std::string opponents;
    int before = -1, after = -1;
  };
  Result result() const {
    Result r;
    const std::string text = out();
    std::smatch m;
    // The name group is greedy, so it may hold spaces and digits: "(you 3, Bot 7 1)" gives
    // opponents "Bot 7" and them 1.
    static const std::regex score(R"(final score: (\d+)-(\d+) \(you (\d+), (.+) (\d+)\))");
    static const std::regex coins(R"(coins: (\d+) before, (\d+) after)");
    if (std::regex_search(text, m, score)) {
      r.left = std::stoi(m[1]);
      r.right = std::stoi(m[2]);
      r.you = std::stoi(m[3]);
      r.opponents = m[4];
      r.them = std::stoi(m[5]);
    }
    if (std::regex_search(text, m, coins)) {
      r.before = std::stoi(m[1]);
      r.after = std::stoi(m[2]);
    }
    return r;
  }
  int Stored(const char* key) const {
    auto opened = SqliteSettingsStore::Open(profile().string());
    return opened.store ? opened.store->GetInt(key) : -1;
  }

 private:
  fs::path dir_;
  std::string name_;
  pid_t pid_ = -1;
};

}  // namespace game_process

using game_process::GameProcess;
