#pragma once
// The game's client of brovanta-accounts. One worker thread makes the HTTP requests in the order
// they were asked for; their answers wait in a queue until the game loop calls DeliverAnswers
// between frames, so a slow or absent service never holds up a frame.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/GameBackend.h"

class HttpGameBackend final : public GameBackend {
 public:
  struct Options {
    std::string baseUrl;           // "http://127.0.0.1:47810", "https://accounts.example"
    std::string caFile;            // certificates to trust for https; empty = the system's
    double connectSeconds = 2;     // a service that does not accept within this is down
    double answerSeconds = 4;      // a request that gets no answer within this has failed
    size_t maxWaiting = 8;         // requests beyond this fail at once instead of queueing
    // Called on the worker before its first request (the embedded service starting up).
    std::function<void()> beforeFirstRequest;
  };

  explicit HttpGameBackend(Options options);
  ~HttpGameBackend() override;  // answers not yet delivered are dropped

  void SetTitleId(std::string_view titleId) override;
  void LoginWithCustomId(std::string_view customId, bool createAccount,
                         std::function<void(std::optional<LoginResult>, std::optional<BackendError>)> done) override;
  void GetUserData(const std::vector<std::string>& keys,
                   std::function<void(std::optional<UserData>, std::optional<BackendError>)> done) override;
  void UpdateUserData(const UserData& data, std::function<void(std::optional<BackendError>)> done) override;
  bool loggedIn() const override { return loggedIn_; }

  // Runs the callbacks of the answers that have arrived. Game thread, between frames.
  void DeliverAnswers();

  // For tests and tools: waits until no request is waiting or running and every answer is
  // queued for delivery; false after `seconds`.
  bool WaitIdle(double seconds);
  long requestsMade() const { return requestsMade_; }

 private:
  struct Session;  // the worker's connection and session token
  using Job = std::function<std::function<void()>(Session&)>;
  void Post(Job job, std::function<void()> refused);
  void Work();

  Options options_;
  bool loggedIn_ = false;  // game thread: as of the answers delivered so far
  std::atomic<long> requestsMade_{0};

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::deque<std::function<void()>> answers_;
  std::string titleId_;
  Session* session_ = nullptr;  // the worker's, while it runs
  bool running_ = false;  // a job is being worked on
  bool stop_ = false;
  std::thread worker_;
};
