#pragma once
// A fixed set of threads that run one batch of independent jobs at a time: Run(n, job) calls
// job(0) .. job(n-1) spread over the workers and the calling thread, and returns when all are done.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rooms {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);  // threads in all, the caller included
  ~WorkerPool();
  void Run(size_t n, const std::function<void(size_t)>& job);
  int threads() const { return int(workers_.size()) + 1; }

 private:
  void Work();
  void Drain();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
  int busy_ = 0;
  uint64_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace rooms
