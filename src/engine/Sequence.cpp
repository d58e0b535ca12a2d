#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/SequenceRunner.h"
#include "platform/Log.h"

// Times are compared with a small tolerance so that a wait of 3 s ends on the frame where the
// summed frame times reach 3, not one frame late because of rounding.
static constexpr double kTimeEpsilon = 1e-6;

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) return p.parent;  // continue the sequence that awaited this one
  if (p.runner) p.runner->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    DebugLog(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    DebugLog("sequence ended by an unknown exception");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.runner = awaiting.promise().runner;
  return handle_;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
  SequenceRunner* r = h.promise().runner;
  if (!r) return;
  r->leaf = h;
  r->wait = std::move(condition);
  r->wait.frame = Time::frameCount();
}

WaitAwaiter Wait(float seconds) {
  return {{WaitCondition::Kind::Scaled, Time::time() + seconds, {}, 0}};
}

WaitAwaiter WaitRealtime(float seconds) {
  return {{WaitCondition::Kind::Realtime, Time::realtime() + seconds, {}, 0}};
}

WaitAwaiter NextFrame() { return {{WaitCondition::Kind::NextFrame, 0, {}, 0}}; }

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitCondition::Kind::Until, 0, std::move(predicate), 0}};
}

bool SequenceRunner::Ready() const {
  if (stopped || finished) return false;
  if (Time::frameCount() <= wait.frame) return false;
  switch (wait.kind) {
    case WaitCondition::Kind::Scaled: return Time::time() + kTimeEpsilon >= wait.until;
    case WaitCondition::Kind::Realtime: return Time::realtime() + kTimeEpsilon >= wait.until;
    case WaitCondition::Kind::Until: return !wait.predicate || wait.predicate();
    case WaitCondition::Kind::NextFrame:
    case WaitCondition::Kind::None: return true;
  }
  return true;
}

SequenceRunner::~SequenceRunner() {
  --live;
  DestroyCoroutine();
}

void SequenceRunner::DestroyCoroutine() {
  if (root) root.destroy();  // also destroys any awaited child sequence held in its frame
  root = leaf = {};
}

void SequenceRunner::ResumeAll(Component& owner) {
  // The list may grow while sequences run (a sequence starting another); new ones already ran to
  // their first wait and are not resumed again this frame.
  auto& list = owner.sequences_;
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    SequenceRunner* r = list[i].get();
    if (!r->Ready()) continue;
    r->running = true;
    r->leaf.resume();
    r->running = false;
  }
  std::erase_if(list, [](std::unique_ptr<SequenceRunner>& r) {
    if (r->running || !(r->finished || r->stopped)) return false;
    r->DestroyCoroutine();
    return true;
  });
}

// ---- Component's side ----

static int nextSequenceId = 1;

int Component::StartSequence(Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return 0;
  auto runner = std::make_unique<SequenceRunner>();
  SequenceRunner* r = runner.get();
  r->id = nextSequenceId++;
  r->root = r->leaf = h;
  h.promise().runner = r;
  sequences_.push_back(std::move(runner));
  r->running = true;
  h.resume();
  r->running = false;
  if (r->finished || r->stopped) {
    // Look it up again: the first run may have started further sequences on this component.
    auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](auto& p) { return p.get() == r; });
    if (it != sequences_.end()) {
      (*it)->DestroyCoroutine();
      sequences_.erase(it);
    }
    return 0;
  }
  return r->id;
}

void Component::StopSequence(int id) {
  for (auto& r : sequences_)
    if (r->id == id) r->stopped = true;
  std::erase_if(sequences_, [](std::unique_ptr<SequenceRunner>& r) {
    if (!r->stopped || r->running) return false;
    r->DestroyCoroutine();
    return true;
  });
}

void Component::StopAllSequences() {
  for (auto& r : sequences_) r->stopped = true;
  std::erase_if(sequences_, [](std::unique_ptr<SequenceRunner>& r) {
    if (r->running) return false;  // ends as soon as it suspends
    r->DestroyCoroutine();
    return true;
  });
}

int Component::runningSequenceCount() const {
  return int(std::count_if(sequences_.begin(), sequences_.end(),
                           [](auto& r) { return !r->stopped && !r->finished; }));
}
