#pragma once
// Keyboard state and pointers. Touch reaches the game through UI controls (every finger is its
// own pointer, the mouse is one more); keys can be read directly.
#include <string_view>

#include "platform/Types.h"

enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down, Space, Return, Escape, Backspace, Tab, LeftShift, RightShift,
  LeftCtrl, RightCtrl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// Scroll is a mouse wheel turn at the pointer's position (it does not press anything).
enum class PointerPhase { Down, Move, Up, Cancel, Scroll };

struct PointerEvent {
  PointerEvent() = default;
  PointerEvent(int id, PointerPhase ph, Vec2 pos, Vec2 wheel = {})
      : pointerId(id), phase(ph), position(pos), scroll(wheel) {}
  int pointerId = 0;  // the mouse is -1; each finger has its own id
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;      // output pixels of the window (or headless screen), origin top-left
  Vec2 scroll;        // wheel notches for Scroll: y > 0 away from the user, x > 0 to the right
};

class Input {
 public:
  static bool GetKey(Key k);      // held now
  static bool GetKeyDown(Key k);  // went down this frame
  static bool GetKeyUp(Key k);    // went up this frame
  static Key KeyFromName(std::string_view name);  // "space", "a", "left", ...

  // Events from the platform back-end or a test driver; they take effect at the next frame's
  // input phase, in order. A key that goes down and up between two frames reads as down in one
  // frame and up in the next, so a quick tap is never lost. A down while the key is held is a
  // repeat: it reaches the focused input field but is not a new press.
  static void InjectKey(Key k, bool down);
  static void InjectPointer(const PointerEvent& e);
  static void InjectText(std::string_view utf8);  // typed text for the focused input field
};
