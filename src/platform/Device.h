#pragma once
// The device and the application: screen size and density, a stable identifier for this device,
// the platform's name, opening web addresses and quitting. Pause and focus changes arrive as
// Component::OnPause and Component::OnFocus.
#include <string>
#include <string_view>
#include <vector>

class Device {
 public:
  static int screenWidth();   // output pixels
  static int screenHeight();
  static float dpi();         // dots per inch; 160 when no display reports one

  // Stays the same across runs: on the desktop a random identifier made on first use and kept in
  // the file "device-id" of the data directory (remade when that file is unreadable or damaged).
  static std::string identifier();
  static std::string platform();  // "Linux", "Windows", "Mac OS X", "Android", "iOS", ...

  // Opens an http or https address in the browser (headless runs only record it). Any other
  // address is refused, written to the debug log, and false is returned.
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& openedUrls();  // every address accepted, oldest first

  static void Quit();  // ends the game loop after this frame
};

class Application {
 public:
  // The frame rate the game loop is capped at (60 unless the game asks otherwise).
  static void SetTargetFrameRate(int framesPerSecond);
  static int targetFrameRate();
};

// Where the device keeps its own files (the identifier); set once by start-up. Without it the
// identifier lasts only for the run.
void SetDeviceDataDirectory(std::string path);
