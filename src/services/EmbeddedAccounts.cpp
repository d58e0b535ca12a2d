#include "services/EmbeddedAccounts.h"

#include <httplib.h>

#include <chrono>

#include "AccountsService.h"
#include "platform/Log.h"

namespace {

bool Answers(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::milliseconds(300));
  client.set_read_timeout(std::chrono::milliseconds(1000));
  httplib::Result res = client.Get("/v1/health");
  return res && res->status == 200 && res->body.find("brovanta-accounts") != std::string::npos;
}

}  // namespace

EmbeddedAccounts::EmbeddedAccounts(int port, std::string databasePath)
    : port_(port), databasePath_(std::move(databasePath)) {
  if (Answers(port_)) {  // another game on this machine serves already
    ready_ = true;
    return;
  }
  AccountsOptions options;
  options.bind = "127.0.0.1";
  options.port = port_;
  options.database = databasePath_;
  options.threads = 2;
  std::string error;
  service_ = AccountsService::Create(options, &error);
  if (!service_) {
    // Most often another game on this machine has it; that one is used when it answers.
    DebugLog("accounts: not starting the embedded service (" + error + ")");
    thread_ = std::thread([this] {
      for (int i = 0; i < 10 && !stopped_ && !ready_; ++i) {
        if (Answers(port_)) ready_ = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!ready_) DebugLog("accounts: nothing answers on 127.0.0.1:" + std::to_string(port_));
      ready_ = true;  // waiting longer would not help; requests will fail and be logged
    });
    return;
  }
  ready_ = true;  // bound already: connections wait in the backlog until Run accepts them
  thread_ = std::thread([this] {
    service_->Run();
    runEnded_ = true;
  });
}

EmbeddedAccounts::~EmbeddedAccounts() {
  stopped_ = true;
  if (service_) {
    // Stop only takes effect once the service runs.
    while (!service_->running() && !runEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    service_->Stop();
  }
  if (thread_.joinable()) thread_.join();
}

bool EmbeddedAccounts::WaitReady(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return ready_;
}
