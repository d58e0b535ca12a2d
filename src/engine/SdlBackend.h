#pragma once
// The desktop platform: SDL's video subsystem, the game window and its renderer, and the event
// pump that turns SDL events into Input events and the engine's lifecycle notifications.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/InputMap.h"

class SdlRenderDevice;

class SdlBackend {
 public:
  static SdlBackend& Get();

  // Opens the resizable, high-DPI aware window "Brovanta" and makes its renderer the render
  // device. False with a one-line *error (ready to print) when there is no display.
  bool OpenWindow(int width, int height, std::string* error);
  // Closes the window and puts the headless device back.
  void CloseWindow();
  bool windowOpen() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_; }
  SdlRenderDevice* device() const { return device_; }

  // Handles every pending SDL event.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);

  static Key KeyFromSdl(SDL_Keycode key);
  static std::optional<PadButton> PadButtonFromSdl(int button);  // an SDL_GameControllerButton

 private:
  Vec2 WindowToPixels(float x, float y) const;  // window points (mouse) to output pixels

  SDL_Window* window_ = nullptr;
  SdlRenderDevice* device_ = nullptr;  // owned by the render device slot while the window is open
  // Open game controllers; they join the game through InputMap as they are plugged in.
  std::vector<SDL_GameController*> pads_;
  std::map<int, float> stickX_, stickY_;  // the left stick of each pad, -1..1
  bool padsStarted_ = false;
  int mouseButtonsHeld_ = 0;
  bool paused_ = false;
};
