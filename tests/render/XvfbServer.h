#pragma once
// A private Xvfb server for a test. Xvfb picks a free display number itself and reports it
// through -displayfd, so tests running at the same time never race for one; DISPLAY points at it
// until Stop, which puts the old value back.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

class XvfbServer {
 public:
  static bool Installed() {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
      const size_t colon = rest.find(':');
      const std::filesystem::path dir(rest.substr(0, colon));
      std::error_code ec;
      if (std::filesystem::exists(dir / "Xvfb", ec)) return true;
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return false;
  }

  // Starts the server with one screen of the given size ("1280x720x24"); false when it does not
  // come up within 10 s.
  bool Start(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string writeFd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", writeFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
    // Forked by hand rather than spawned so the server is told to end when this process does:
    // a test that dies of an X error (Xlib's default handler exits) would otherwise leave it
    // running, holding the test runner's output pipe open, and the whole run would hang.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);  // the test was already gone
      close(fds[0]);
      execvp("Xvfb", const_cast<char**>(argv));
      _exit(127);
    }
    const int spawned = pid_ > 0 ? 0 : -1;
    close(fds[1]);
    if (spawned != 0) pid_ = 0;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number arrives once the server accepts connections; give a slow machine 10 s.
    while (pid_ != 0 && poll(&p, 1, 10000) > 0) {
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, size_t(n));
      if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) return false;
    const char* old = std::getenv("DISPLAY");
    savedDisplay_ = old ? old : "";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }

  bool running() const { return pid_ != 0; }

  void Stop() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
  }
  ~XvfbServer() { Stop(); }

 private:
  pid_t pid_ = 0;
  std::string savedDisplay_;
};
