// Matchmaking through the shared room directory, against a redis-server this benchmark starts on
// a free loopback port:
// - BM_DirectoryTakes: three directory clients in this process stand for three server processes
//   and take seats in rooms of two by name at once; seatings a second and the time of one take.
// - BM_SeatingsThroughThreeProcesses: three real brovanta-rooms processes and 600 clients spread
//   over them ask for three room names at once; a seating is counted when its client is in its
//   room (after following a seat to another process where it had to). Seatings a second over the
//   batch, and each client's time from its request to its seat. The argument is the batch size.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/NetClient.h"
#include "rooms/RedisDirectory.h"
#include "rooms/SeatBook.h"

namespace {

using Clock = std::chrono::steady_clock;

uint16_t FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  uint16_t port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

pid_t Spawn(std::vector<std::string> args, int outFd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (outFd >= 0) dup2(outFd, 1);
    else std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void End(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// redis-server and, on demand, three room servers sharing it; ended with the benchmark.
struct Cluster {
  std::filesystem::path dir;
  uint16_t redisPort = 0;
  pid_t redis = -1;
  std::vector<pid_t> servers;
  std::vector<uint16_t> ports;

  Cluster() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-bench-mm-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temp folder");
    dir = pattern;
    redisPort = FreePort();
    redis = Spawn({"/usr/bin/redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--dir",
                   dir.string(), "--save", "", "--appendonly", "no"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(redisPort); }

  // n clients spread over the servers in turn, all connected before the timing starts.
  std::vector<std::unique_ptr<net::NetClient>> ConnectClients(int n) const {
    std::vector<std::unique_ptr<net::NetClient>> clients;
    for (int i = 0; i < n; ++i) {
      clients.push_back(std::make_unique<net::NetClient>());
      clients.back()->StartConnect("127.0.0.1", ports[i % ports.size()]);
    }
    for (bool all = false; !all;) {
      all = true;
      for (auto& c : clients) {
        c->Poll(0);
        all = all && c->connected();
      }
    }
    return clients;
  }

  void StartServers(int n) {
    std::ofstream(dir / "secret") << "0123456789abcdef0123456789abcdef-bench\n";
    for (int i = 0; i < n; ++i) {
      int out[2];
      if (pipe(out) != 0) throw std::runtime_error("no pipe");
      servers.push_back(Spawn({BROVANTA_BINARY_DIR "/brovanta-rooms", "--port", "0", "--secret-file",
                               (dir / "secret").string(), "--log-level", "error", "--redis", url(),
                               "--timeout-ms", "2000", "--max-clients", "4000"},
                              out[1]));
      close(out[1]);
      FILE* f = fdopen(out[0], "r");
      char line[256] = {};
      uint16_t port = 0;
      if (f && std::fgets(line, sizeof line, f)) {
        const std::string s = line;
        port = uint16_t(std::stoi(s.substr(s.rfind(':') + 1)));
      }
      if (f) std::fclose(f);
      if (!port) throw std::runtime_error("a room server did not start");
      ports.push_back(port);
    }
  }
  ~Cluster() {
    for (pid_t p : servers) End(p);
    End(redis);
    std::filesystem::remove_all(dir);
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool RedisInstalled() { return access("/usr/bin/redis-server", X_OK) == 0; }

void BM_DirectoryTakes(benchmark::State& state) {
  if (!RedisInstalled()) return state.SkipWithError("redis-server is not installed (scripts/install-deps)");
  Cluster cluster;
  rooms::Log log(rooms::LogLevel::Error);
  std::vector<std::unique_ptr<rooms::RedisDirectory>> dirs;
  for (int i = 0; i < 3; ++i) {
    dirs.push_back(std::make_unique<rooms::RedisDirectory>(
        rooms::RedisDirectory::Options{{"127.0.0.1", cluster.redisPort}, "bench" + std::to_string(i),
                                       "127.0.0.1:" + std::to_string(9000 + i), 3000},
        log));
    dirs.back()->Start();
  }
  constexpr int kTakes = 3000;  // per directory and round
  std::vector<double> micros;
  double seconds = 0;
  int64_t seatings = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> each(3);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < 3; ++d)
      threads.emplace_back([&, d] {
        for (int i = 0; i < kTakes; ++i) {
          const auto t0 = Clock::now();
          const rooms::Placement p = dirs[d]->TakeByName({rooms::RandomId(12), "1v1_" + std::to_string(i % 4), 2, true, true},
                                                         rooms::RandomId(16), UnixNow() + 30);
          // A full room leaves the directory, as its server closes it.
          if (p.where != rooms::Placement::Where::Opened) dirs[d]->Close(p.roomId);
          each[d].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
      });
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& v : each) micros.insert(micros.end(), v.begin(), v.end());
    seatings += 3 * kTakes;
  }
  state.counters["seatings_per_s"] = double(seatings) / seconds;
  state.counters["take_p50_us"] = Percentile(micros, 0.5);
  state.counters["take_p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_DirectoryTakes)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SeatingsThroughThreeProcesses(benchmark::State& state) {
  if (!RedisInstalled()) return state.SkipWithError("redis-server is not installed (scripts/install-deps)");
  Cluster cluster;
  cluster.StartServers(3);
  const int kClients = int(state.range(0));  // a multiple of 6
  const char* names[] = {"1v1_0", "1v1_100", "1v1_200"};
  std::vector<double> millis;
  double seconds = 0;
  int64_t seatings = 0, redirects = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<net::NetClient>> clients = cluster.ConnectClients(kClients);
    state.ResumeTiming();
    std::vector<uint32_t> requests(kClients);
    std::vector<Clock::time_point> sent(kClients);
    std::vector<bool> done(kClients, false);
    const auto start = Clock::now();
    for (int i = 0; i < kClients; ++i) {
      OrderedJson o;
      o["name"] = "b" + std::to_string(i);
      // Six clients in a row (two at each process) ask for one name, so every name gets an even
      // number of players and the batch ends with every room full.
      const std::string room = names[(i / 6) % 3];
      o["amount_coins"] = std::stoi(room.substr(4));
      sent[i] = Clock::now();
      requests[i] = clients[i]->JoinOrCreate(room, o);
    }
    int left = kClients;
    while (left > 0 && Clock::now() - start < std::chrono::seconds(30)) {
      for (int i = 0; i < kClients; ++i) {
        clients[i]->Poll(0);  // seated ones too, or their servers would time them out
        if (done[i]) continue;
        if (const auto a = clients[i]->WaitJoin(requests[i], 0)) {
          done[i] = true;
          --left;
          if (a->ref == 0) {
            ++failed;
            std::fprintf(stderr, "refused: %d %s\n", a->code, a->message.c_str());
          }
          millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent[i]).count());
        }
      }
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    seatings += kClients - left;
    for (auto& c : clients) redirects += c->redirects();
    state.PauseTiming();
    clients.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the servers time the clients out
    state.ResumeTiming();
  }
  state.counters["seatings_per_s"] = double(seatings) / seconds;
  state.counters["seat_p50_ms"] = Percentile(millis, 0.5);
  state.counters["seat_p99_ms"] = Percentile(millis, 0.99);
  state.counters["redirected"] = double(redirects) / double(std::max<int64_t>(1, seatings));
  state.counters["refused"] = double(failed);
}
BENCHMARK(BM_SeatingsThroughThreeProcesses)->Arg(60)->Arg(600)->Arg(1500)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Players arriving at a steady rate rather than all at once: 1,500 clients spread over the three
// processes ask at the argument's rate (a second), and each seating's time counts from the moment
// its request was due. The clients are serviced by four threads, each polling its own share, so
// the benchmark's own servicing of the sockets stays small against the servers' answer times.
void BM_SeatingsAtASteadyRate(benchmark::State& state) {
  if (!RedisInstalled()) return state.SkipWithError("redis-server is not installed (scripts/install-deps)");
  Cluster cluster;
  cluster.StartServers(3);
  constexpr int kClients = 1500, kThreads = 4;  // a multiple of 6: every room fills
  const double rate = double(state.range(0));
  const char* names[] = {"1v1_0", "1v1_100", "1v1_200"};
  std::vector<double> millis;
  double seconds = 0;
  int64_t seatings = 0, redirects = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<net::NetClient>> clients = cluster.ConnectClients(kClients);
    state.ResumeTiming();
    const auto start = Clock::now();
    std::vector<std::vector<double>> each(kThreads);
    std::vector<int> refusedBy(kThreads, 0), seatedBy(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        std::vector<int> mine;
        for (int i = t; i < kClients; i += kThreads) mine.push_back(i);
        std::vector<uint32_t> request(kClients, 0);
        std::vector<bool> done(kClients, false);
        size_t nextToSend = 0;
        int left = int(mine.size());
        while (left > 0 && Clock::now() - start < std::chrono::seconds(30)) {
          const auto now = Clock::now();
          for (; nextToSend < mine.size(); ++nextToSend) {
            const int i = mine[nextToSend];
            if (start + std::chrono::duration<double>(double(i) / rate) > now) break;
            OrderedJson o;
            o["name"] = "b" + std::to_string(i);
            const std::string room = names[(i / 6) % 3];
            o["amount_coins"] = std::stoi(room.substr(4));
            request[i] = clients[i]->JoinOrCreate(room, o);
          }
          for (size_t k = 0; k < nextToSend; ++k) {
            const int i = mine[k];
            clients[i]->Poll(0);
            if (done[i]) continue;
            if (const auto a = clients[i]->WaitJoin(request[i], 0)) {
              done[i] = true;
              --left;
              if (a->ref == 0) ++refusedBy[t];
              else ++seatedBy[t];
              const auto due = start + std::chrono::duration<double>(double(i) / rate);
              each[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            }
          }
        }
      });
    for (auto& th : threads) th.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    for (int t = 0; t < kThreads; ++t) {
      millis.insert(millis.end(), each[t].begin(), each[t].end());
      seatings += seatedBy[t];
      failed += refusedBy[t];
    }
    for (auto& c : clients) redirects += c->redirects();
    state.PauseTiming();
    clients.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the servers time the clients out
    state.ResumeTiming();
  }
  state.counters["seatings_per_s"] = double(seatings) / seconds;
  state.counters["seat_p50_ms"] = Percentile(millis, 0.5);
  state.counters["seat_p99_ms"] = Percentile(millis, 0.99);
  state.counters["redirected"] = double(redirects) / double(std::max<int64_t>(1, seatings));
  state.counters["refused"] = double(failed);
}
BENCHMARK(BM_SeatingsAtASteadyRate)->Arg(5000)->Arg(10000)->Arg(20000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
