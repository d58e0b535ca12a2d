#pragma once
// The scheduling record of one started sequence: its root coroutine, the innermost coroutine
// currently suspended (the leaf, which may be a sequence awaited by the root) and what it waits for.
#include "platform/SceneObjects.h"
#include "platform/Time.h"

struct SequenceRunner {
  int id = 0;
  Sequence::Handle root;
  Sequence::Handle leaf;
  WaitCondition wait;
  bool running = false;   // inside resume(): must not be destroyed until it suspends
  bool finished = false;  // the root reached its end
  bool stopped = false;   // asked to stop; destroyed as soon as it is not running

  SequenceRunner() { ++live; }
  SequenceRunner(const SequenceRunner&) = delete;
  ~SequenceRunner();

  // Runners in existence anywhere: while there are none, the frame has no sequence to resume.
  static inline size_t live = 0;

  bool Ready() const;
  void DestroyCoroutine();

  // Resumes every ready sequence of the component, then drops finished and stopped ones.
  static void ResumeAll(Component& owner);
};
