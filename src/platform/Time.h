#pragma once
// Game time and timed sequences.
//
// Frame time is scaled by the global time scale (0 pauses the match, 1 runs it); physics steps run
// every 0.02 s of scaled time. Timed sequences are coroutines owned by a component:
//
//   Sequence GameController::waitLoadFullTime() {
//     co_await Wait(2);          // scaled time: halts while the time scale is 0
//     co_await WaitRealtime(1);  // real time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await otherSequence();  // runs another sequence to its end
//   }
//   ... StartSequence(waitLoadFullTime());
#include <coroutine>
#include <functional>
#include <utility>

class Time {
 public:
  static constexpr float kPhysicsStep = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  static float deltaTime();          // scaled frame time (0 while the time scale is 0)
  static float unscaledDeltaTime();  // real frame time, clamped
  static float fixedDeltaTime() { return kPhysicsStep; }
  static double time();              // scaled time since start
  static double realtime();          // real time since start
  static long frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

struct SequenceRunner;

class Sequence {
 public:
  struct promise_type {
    SequenceRunner* runner = nullptr;         // the root's scheduling record
    std::coroutine_handle<promise_type> parent;  // the sequence awaiting this one, if any

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// What a suspended sequence waits for.
struct WaitCondition {
  enum class Kind { None, Scaled, Realtime, NextFrame, Until };
  Kind kind = Kind::None;
  double until = 0;                // target time for Scaled and Realtime
  std::function<bool()> predicate;  // for Until
  long frame = 0;                   // frame in which the wait began; nothing resumes in that frame
};

struct WaitAwaiter {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

WaitAwaiter Wait(float seconds);          // scaled game time
WaitAwaiter WaitRealtime(float seconds);  // real time
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);
