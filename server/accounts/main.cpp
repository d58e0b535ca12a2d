// brovanta-accounts: the account and cloud-profile service as a program. Prints one line with its
// address once it listens, serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

#include "AccountStore.h"
#include "AccountsService.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(AccountsOptions::Usage(), stdout);
      return 0;
    }
  AccountsOptions options;
  options.openPostgres = OpenPostgresAccountStore;
  std::string error;
  if (!options.Parse(args, &error)) {
    std::fprintf(stderr, "brovanta-accounts: %s\n%s", error.c_str(), AccountsOptions::Usage());
    return 2;
  }

  // Signals are taken by one thread that stops the service; the request threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<AccountsService> service = AccountsService::Create(options, &error);
  if (!service) {
    std::fprintf(stderr, "brovanta-accounts: %s\n", error.c_str());
    return 1;
  }
  std::printf("brovanta-accounts: listening on %s (database: %s)\n", service->address().c_str(),
              service->store().Describe().c_str());
  std::fflush(stdout);

  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    service->Stop();
  });
  service->Run();
  // Run also returns when listening fails; wake the waiter so it can be joined.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}
