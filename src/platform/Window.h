#pragma once
// The desktop window: full screen or not, and where it stands. F11 and Alt+Enter toggle full
// screen in the back-end itself; the game keeps the choice and the window's place in the profile
// through the change hook. Headless runs have no window: the calls record the choice only.
#include <functional>

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

class Window {
 public:
  static bool open();  // a real window is showing
  static bool fullscreen();
  static void SetFullscreen(bool on);
  static void ToggleFullscreen();
  // The window's place on the desktop while not full screen.
  static WindowPlace place();
  // Moves and sizes the window (kept inside 800x600 .. 3840x2160); a place that would put it
  // off every display is ignored.
  static void Restore(const WindowPlace& place);

  // Called after the window goes in or out of full screen, moves or is resized.
  static inline std::function<void()> onChange;
};
