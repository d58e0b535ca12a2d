#pragma once
// Logins allowed per client address: a token bucket per address that refills at a steady rate up
// to a burst. Buckets that are full again are forgotten, so the table stays small.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class LoginRateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  LoginRateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

  // Takes one login for the address; false when it has none left (retry after *retryAfter s).
  bool Allow(const std::string& address, int* retryAfter = nullptr, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void Prune(Clock::time_point now);

  double rate_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
