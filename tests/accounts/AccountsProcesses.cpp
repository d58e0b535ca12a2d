#include "AccountsProcesses.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

namespace {

std::string Program() { return BROVANTA_BINARY_DIR "/brovanta-accounts"; }

std::vector<char*> Argv(std::string& program, std::vector<std::string>& args) {
  std::vector<char*> argv{program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Reads one line from fd within the time limit.
std::string ReadLine(int fd, double seconds) {
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

bool WaitExit(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

AccountsProcess::AccountsProcess(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return;
  std::string program = Program();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv = Argv(program, args);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  firstLine_ = ReadLine(out[0], 20);
  close(out[0]);
  static const std::regex address(R"(listening on (https?://[^ :]+:(\d+)))");
  std::smatch m;
  if (std::regex_search(firstLine_, m, address)) {
    url_ = m[1];
    port_ = std::stoi(m[2]);
  }
}

AccountsProcess::~AccountsProcess() { Stop(); }

void AccountsProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!WaitExit(pid_, 10)) {
    kill(pid_, SIGKILL);
    WaitExit(pid_, 5);
  }
  pid_ = -1;
}

void AccountsProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  WaitExit(pid_, 5);
  pid_ = -1;
}

std::pair<int, std::string> RunAccountsProgram(const std::vector<std::string>& args) {
  int err[2];
  if (pipe(err) != 0) return {-1, ""};
  std::string program = Program();
  std::vector<std::string> copy = args;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    std::vector<char*> argv = Argv(program, copy);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

// ---- PostgreSQL ----

namespace {

std::string PostgresBin() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "postgres")) return bin.string();
  }
  return {};
}

// Runs a program as `user` (when given); returns its pid, or the exit code when wait is true.
int Spawn(const std::vector<std::string>& args, const passwd* user, bool wait, const std::string& log) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    if (user) {
      if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(126);
    }
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (!wait) return pid;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

PostgresServer::PostgresServer() {
  const std::string bin = PostgresBin();
  if (bin.empty()) {
    reason_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb; scripts/install-deps installs it)";
    return;
  }
  const passwd* user = nullptr;
  if (geteuid() == 0) {
    // PostgreSQL refuses to run as root; the test runs it as the unprivileged "nobody".
    user = getpwnam("nobody");
    if (!user) {
      reason_ = "running as root and there is no user \"nobody\" to run PostgreSQL as";
      return;
    }
    if (chown(dir_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
      reason_ = "cannot hand the PostgreSQL folder to the user nobody";
      return;
    }
  }
  const std::string data = (dir_.path() / "data").string(), log = (dir_.path() / "server.log").string();
  if (user) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
    [[maybe_unused]] int rc = chown(log.c_str(), user->pw_uid, user->pw_gid);
  }
  if (Spawn({bin + "/initdb", "-D", data, "-U", "postgres", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"}, user, true,
            log) != 0) {
    reason_ = "initdb failed: " + ReadWholeFile(log).substr(0, 400);
    return;
  }
  const int port = FreeLoopbackPort();
  pid_ = Spawn({bin + "/postgres", "-D", data, "-p", std::to_string(port), "-k", dir_.path().string(), "-c",
                "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                "full_page_writes=off", "-c", "max_connections=100", "-c", "shared_buffers=16MB"},
               user, false, log);
  // Ready once it accepts a connection.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      reason_ = "the PostgreSQL server stopped at start: " + ReadWholeFile(log).substr(0, 400);
      return;
    }
    const int rc = Spawn({bin + "/pg_isready", "-q", "-h", "127.0.0.1", "-p", std::to_string(port)}, nullptr, true,
                         "/dev/null");
    if (rc == 0) {
      url_ = "postgres://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  reason_ = "the PostgreSQL server did not accept connections within 30 s";
}

PostgresServer::~PostgresServer() {
  if (pid_ > 0) {
    kill(pid_, SIGINT);  // fast shutdown
    if (!WaitExit(pid_, 20)) {
      kill(pid_, SIGKILL);
      WaitExit(pid_, 5);
    }
  }
}

PostgresServer& PostgresServer::Shared() {
  static PostgresServer server;
  return server;
}

// ---- HTTP ----

std::string Reply::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

Reply Call(const std::string& url, const std::string& method, const std::string& path, const std::string& body,
           const std::string& token, const std::string& caFile) {
  httplib::Client client(url);
  client.set_connection_timeout(std::chrono::seconds(3));
  client.set_read_timeout(std::chrono::seconds(10));
  if (!caFile.empty()) client.set_ca_cert_path(caFile.c_str());
  client.enable_server_certificate_verification(true);
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Result res = method == "GET" ? client.Get(path.c_str(), headers)
                                        : client.Post(path.c_str(), headers, body, "application/json");
  Reply r;
  if (!res) return r;
  r.status = res->status;
  r.headers = res->headers;
  r.body = nlohmann::json::parse(res->body, nullptr, false);
  return r;
}

std::string LoginToken(const std::string& url, const std::string& customId, const std::string& title,
                       const std::string& caFile) {
  const Reply r = Call(url, "POST", "/v1/login",
                       nlohmann::json{{"title_id", title}, {"custom_id", customId}, {"create", true}}.dump(), "", caFile);
  if (r.status != 200 || !r.body.is_object() || !r.body["session_token"].is_string()) return {};
  return r.body["session_token"].get<std::string>();
}
