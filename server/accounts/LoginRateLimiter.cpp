#include "LoginRateLimiter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kPruneAbove = 10000;
}

bool LoginRateLimiter::Allow(const std::string& address, int* retryAfter, Clock::time_point now) {
  if (rate_ <= 0) return true;
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) Prune(now);
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - b.updated).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
    b.updated = now;
  }
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return true;
  }
  if (retryAfter) *retryAfter = std::max(1, int(std::ceil((1 - b.tokens) / rate_)));
  return false;
}

void LoginRateLimiter::Prune(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
    return entry.second.tokens + elapsed * rate_ >= burst_;
  });
}
