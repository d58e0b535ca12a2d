// brovanta-accounts on SQLite, measured through HTTP on loopback with the service in this process:
// logins per second (half new accounts, half returning ones) with their 99th-percentile latency,
// and user-data writes per second of the game's full upload. threads:1 gives the service one request
// thread and one client connection, threads:4 four of each; per_service_core_s divides the requests
// by the CPU time the service itself used (the process's, less the client threads').
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <time.h>

#include "AccountsService.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Owns the service, the thread that runs it and its scratch folder for the length of one
// benchmark. The constructor returns only once running() is true, so a caller can take the address
// and send requests at once.
struct RunningService {
  explicit RunningService(int threads) {
    // The process id keeps two benchmark processes apart. Instances within one process share the
    // path, so they must follow one another and never overlap; clearing it first gives each an
    // empty database.
    folder = fs::temp_directory_path() / ("brovanta-bench-accounts-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    AccountsOptions o;
    o.database = (folder / "accounts.db").string();
    o.threads = threads;
    o.loginsPerSecond = 0;  // the load comes from one address
    std::string error;
    // A null result is turned into an exception before the thread starts, so no joinable thread is
    // left to be destroyed.
    service = AccountsService::Create(o, &error);
    if (!service) throw std::runtime_error(error);
    thread = std::thread([this] { service->Run(); });
    while (!service->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RunningService() {
    // Stop has to come before join, which would otherwise wait on a Run that was never told to
    // end. The folder goes last, once that thread no longer works on the database.
    service->Stop();
    thread.join();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<AccountsService> service;
  std::thread thread;
};

// New and returning devices send the same create flag, so the two kinds of login differ only in
// whether the id was posted before.
std::string LoginBody(const std::string& id) {
  return json{{"title_id", "brovanta"}, {"custom_id", id}, {"create", true}}.dump();
}

// User plus system time of the whole process, which includes the client threads; Load therefore
// has to subtract theirs.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Reads the clock of the calling thread only, so it must be called on the thread being measured.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Takes a copy because it sorts. The index is p times the size, rounded down and capped at the
// last element: with 10 samples, 0.50 picks index 5 and 0.99 picks index 9. An empty input gives
// 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Every client thread makes `perClient` requests through make(client, i); counters per second.
template <typename Make>
void Load(benchmark::State& state, int clients, int perClient, const std::string& url, Make make,
          const char* rateName) {
  for (auto _ : state) {
    // Each client thread writes only its own slot here and in clientCpu, so these need no lock;
    // the failure count is shared and therefore atomic.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<int> failures{0};
    std::vector<double> clientCpu(static_cast<size_t>(clients));
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&, c] {
        // One kept-alive connection per thread, so the figures are about requests and not
        // connection set-up. No-delay stops small requests from being held back to be merged.
        httplib::Client client(url);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        auto& mine = latencies[size_t(c)];
        mine.reserve(size_t(perClient));
        for (int i = 0; i < perClient; ++i) {
          const auto t0 = std::chrono::steady_clock::now();
          // A failed request still adds a latency and counts towards the rate, so read the rates
          // together with the "failed" counter.
          if (!make(client, c, i)) ++failures;
          mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // Taken as the thread's last step, since its clock cannot be read after it ends. It
        // includes the building of request bodies inside make, which is thus not charged to the
        // service.
        clientCpu[size_t(c)] = ThreadCpuSeconds();
      });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    // The registrations use manual time, so this wall-clock span is the time the benchmark
    // reports.
    state.SetIterationTime(seconds);
    state.counters[rateName] = double(all.size()) / seconds;
    // The service's own CPU time: the process's, less what the client threads used.
    double serviceCpu = ProcessCpuSeconds() - cpuBefore;
    for (double c : clientCpu) serviceCpu -= c;
    // Differences of two CPU clocks can come out at zero or below on a very short run; the rate is
    // then given as 0.
    state.counters["per_service_core_s"] = serviceCpu > 0 ? double(all.size()) / serviceCpu : 0;
    state.counters["p50_ms"] = Percentile(all, 0.50);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["failed"] = failures.load();
  }
}

void BM_Logins(benchmark::State& state) {
  const int threads = int(state.range(0));
  RunningService s(threads);
  const std::string url = s.service->address();
  // Returning devices have logged in once before.
  std::vector<std::string> returning;
  {
    httplib::Client client(url);
    client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
    // These logins run before Load starts its clock, so they cost no measured time.
    for (int i = 0; i < 2000; ++i) {
      returning.push_back("returning-" + std::to_string(i));
      client.Post("/v1/login", LoginBody(returning.back()), "application/json");
    }
  }
  // Shared by all clients so that no two of them ever send the same new id.
  std::atomic<long> fresh{0};
  Load(state, threads, 20000 / threads, url,
       [&](httplib::Client& client, int c, int i) {
         // Odd requests return, even ones are new. The multiplier scatters the picks over the
         // list: for client 0, request 1 takes index 1919 and request 3 takes 1757. It shares no
         // factor with 2000, so a client goes through 1000 different devices before one repeats.
         const std::string id = i % 2 ? returning[size_t((i * 7919 + c) % 2000)]
                                      : "new-" + std::to_string(fresh++);
         auto res = client.Post("/v1/login", LoginBody(id), "application/json");
         return res && res->status == 200;
       },
       "logins_per_s");
}

void BM_UserDataWrites(benchmark::State& state) {
  const int threads = int(state.range(0));
  RunningService s(threads);
  const std::string url = s.service->address();
  // One device per client, each writing the game's eight keys as the upload timer does.
  std::vector<std::string> tokens;
  httplib::Client setup(url);
  setup.set_tcp_nodelay(true);
  for (int c = 0; c < threads; ++c) {
    auto res = setup.Post("/v1/login", LoginBody("writer-" + std::to_string(c)), "application/json");
    // Filled before the client threads start and only read by them, each at its own client number.
    tokens.push_back(json::parse(res->body)["session_token"].get<std::string>());
  }
  json players = {{"unlocked_Players", json::array()}};
  for (int k = 0; k < 46; ++k) players["unlocked_Players"].push_back(k);
  // Each of the four tables maps "0" to "45" onto the values 40 to 85.
  for (const char* m : {"speed_values", "jump_values", "shoot_values", "level_values"})
    for (int k = 0; k < 46; ++k) players[m][std::to_string(k)] = 40 + k;
  Load(state, threads, 10000 / threads, url,
       [&](httplib::Client& client, int c, int i) {
         // Coins and wins follow the request number, so one client's successive uploads differ:
         // request 5 sends "1005" and "5". Nested values travel as JSON text inside strings, hence
         // the dump of players.
         const json body = {{"data",
                             {{"coins", std::to_string(1000 + i)},
                              {"win", std::to_string(i)},
                              {"lose", "3"},
                              {"draw", "2"},
                              {"unlocked_players", players.dump()},
                              {"unlocked_texts", R"({"unlocked_purchasable":[3,4,5]})"},
                              {"unlocked_emojis", R"({"unlocked_purchasable":[7]})"},
                              {"unlocked_packs", R"({"unlocked_packs":["owned_packTextsPack1"]})"}}}};
         auto res = client.Post("/v1/user-data", {{"Authorization", "Bearer " + tokens[size_t(c)]}}, body.dump(),
                                "application/json");
         return res && res->status == 200;
       },
       "writes_per_s");
}

}  // namespace

// One iteration is already a full batch of 20,000 logins, 5,000 per client at four threads. Fixing
// the count keeps the library from repeating it to find a count of its own.
BENCHMARK(BM_Logins)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserDataWrites)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
