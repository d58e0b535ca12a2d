#pragma once
// The engine side of Input: the queue of injected events and the keyboard state they drive.
#include <string>
#include <vector>

#include "platform/Input.h"

struct InputEvent {
  enum class Kind { Key, Pointer, Text };
  Kind kind = Kind::Key;
  Key key = Key::Unknown;
  bool down = false;
  bool repeat = false;  // a key down while the key was already held
  PointerEvent pointer;
  std::string text;
};

class InputQueue {
 public:
  // Starts a frame's input phase: clears last frame's presses and releases, applies the queued
  // key events to the keyboard state and returns every event due this frame, in order. A release
  // of a key pressed this frame, and every later event of that key, waits for the next frame.
  static std::vector<InputEvent> TakeFrameEvents();
  // Forgets queued events and held keys.
  static void Clear();
};
