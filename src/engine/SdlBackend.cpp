/*
 * Owns the SDL window and the open game controllers, and translates SDL events for the rest of the
 * engine. OpenWindow creates the window and installs a render device for it; CloseWindow takes
 * down whatever was set up, even after a half-finished open. PumpEvents drains the queue into
 * HandleEvent, which tells Engine about quit, focus and pause, Input about keys, text and
 * pointers, and InputMap about pads. Held mouse buttons, the pause state and stick positions are
 * remembered between events, because a single event does not carry the whole picture.
 */
#include "engine/SdlBackend.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/SdlRenderDevice.h"
#include "platform/InputMap.h"
#include "platform/Window.h"

SdlBackend& SdlBackend::Get() {
  static SdlBackend backend;
  return backend;
}

namespace {

// Explains the usual reason SDL finds no display before asking it.
std::string MissingDisplayReason() {
#if defined(__linux__)
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset. Naming a driver skips this check, since some SDL drivers
  // need no display.
  if ((!driver || !*driver) && (!x11 || !*x11) && (!wayland || !*wayland)) return "DISPLAY is not set";
#endif
  return {};
}

PointerEvent Pointer(int id, PointerPhase phase, Vec2 position) {
  PointerEvent e;
  e.pointerId = id;
  e.phase = phase;
  e.position = position;
  return e;
}

}  // namespace

bool SdlBackend::OpenWindow(int width, int height, std::string* error) {
  // A second call succeeds without doing anything, so RunLoop may ask again after its caller has
  // opened the window.
  if (window_) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = "brovanta: no display found (" + why + "); run under a desktop session or use --headless";
    return false;
  };
  if (std::string reason = MissingDisplayReason(); !reason.empty()) return fail(reason);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  window_ = SDL_CreateWindow("Brovanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) SDL_SetWindowMinimumSize(window_, 800, 600);
  // Game controllers are optional: without the subsystem the keyboard and touch still play.
  padsStarted_ = window_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!window_) {
    // Without a window the && above skips the controller start, so the error is still the one from
    // SDL_CreateWindow. It is copied before the clean-up calls can change it.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  std::string deviceError;
  auto device = SdlRenderDevice::ForWindow(window_, &deviceError);
  if (!device) {
    if (error) *error = "brovanta: " + deviceError;
    // device_ is still null here, so this closes only the window and the subsystems.
    CloseWindow();
    return false;
  }
  // A borrowed pointer: ownership passes to SetRenderDevice on the next line, and device_ is good
  // only while that device stays installed.
  device_ = device.get();
  SetRenderDevice(std::move(device));
  // Buttons held or a pause left over from an earlier window must not carry into this one.
  mouseButtonsHeld_ = 0;
  paused_ = false;
  return true;
}

void SdlBackend::CloseWindow() {
  if (device_) {
    SetRenderDevice(nullptr);  // the renderer goes before its window
    device_ = nullptr;
  }
  // Controllers have to be closed while their subsystem is still running.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  // SDL counts subsystem starts, so this is balanced only when OpenWindow's own start succeeded.
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsStarted_ = false;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

void SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

// SDL gives mouse positions in window units, while the game works in output pixels. On a
// high-density display a window 1280 wide may have an output 2560 wide, and x = 100 becomes 200.
Vec2 SdlBackend::WindowToPixels(float x, float y) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  if (window_) {
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
  }
  return {x * float(pw) / float(std::max(ww, 1)), y * float(ph) / float(std::max(wh, 1))};
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  Engine& engine = Engine::Get();
  auto setPaused = [&](bool paused) {
    // Minimizing and going to the background can both report the same change; the engine hears of
    // it once.
    if (paused == paused_) return;
    paused_ = paused;
    engine.NotifyPause(paused);
  };
  switch (e.type) {
    case SDL_QUIT: engine.NotifyQuit(); break;
    case SDL_KEYDOWN:
      // F11 and Alt+Enter switch full screen; they reach the game as nothing else.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                             (e.key.keysym.mod & KMOD_ALT)))) {
        Window::ToggleFullscreen();
        break;
      }
      [[fallthrough]];
    case SDL_KEYUP:
      // Repeats are passed on too: Input tells them from new presses (they edit text fields).
      if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) Input::InjectKey(k, e.type == SDL_KEYDOWN);
      break;
    // Typed text comes apart from the key events because SDL has already applied the keyboard
    // layout and shift to it.
    case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
    // Touches arrive as finger events below; SDL's mouse copies of them are skipped.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Left down (0 to 1) sends Down, right down (1 to 2) and left up (2 to 1) send nothing, and
      // right up (1 to 0) sends Up. The clamp keeps a release without a known press from making
      // the count negative.
      const int held = mouseButtonsHeld_;
      mouseButtonsHeld_ = down ? held + 1 : std::max(0, held - 1);
      // The mouse is one pointer: it goes down with the first button and up with the last.
      if ((down && held == 0) || (!down && held > 0 && mouseButtonsHeld_ == 0))
        Input::InjectPointer(Pointer(-1, down ? PointerPhase::Down : PointerPhase::Up,
                                     WindowToPixels(float(e.button.x), float(e.button.y))));
      break;
    }
    case SDL_MOUSEMOTION:
      // Movement with no button held is dropped, so the game gets drags but no hovering.
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseButtonsHeld_ > 0)
        Input::InjectPointer(Pointer(-1, PointerPhase::Move, WindowToPixels(float(e.motion.x), float(e.motion.y))));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL reports flipped wheels with reversed values; multiplying by -1 turns them back, so one
      // direction means the same on either setting.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      PointerEvent scroll = Pointer(-1, PointerPhase::Scroll, WindowToPixels(float(e.wheel.mouseX), float(e.wheel.mouseY)));
      scroll.scroll = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      Input::InjectPointer(scroll);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window, so they scale by the output size directly
      // and do not go through WindowToPixels: 0.5 of 2560 is pixel 1280.
      int pw = 0, ph = 0;
      if (window_) SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      // Finger ids are small non-negative numbers on every platform; masking keeps them clear of -1.
      Input::InjectPointer(
          Pointer(int(e.tfinger.fingerId & 0x7fffffff), phase, {e.tfinger.x * float(pw), e.tfinger.y * float(ph)}));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, while the other controller events carry an
      // instance id. The id is therefore asked of the opened pad before it is reported.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        InputMap::PadAdded(int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      InputMap::PadRemoved(e.cdevice.which);
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        // Pads are matched by instance id. The erase further down invalidates the iterator, so the
        // loop must stop right after it.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != e.cdevice.which) continue;
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (std::optional<PadButton> b = PadButtonFromSdl(e.cbutton.button))
        InputMap::InjectPadButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // An event carries one axis, but InjectPadAxis wants both, so the other comes from the
        // last value kept for this pad. 32767 becomes 1; the lowest value, -32768, lands a hair
        // below -1. Axes other than the left stick are ignored.
        float& x = stickX_[e.caxis.which];
        float& y = stickY_[e.caxis.which];
        (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? x : y) = float(e.caxis.value) / 32767.0f;
        InputMap::InjectPadAxis(e.caxis.which, x, y);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.NotifyFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.NotifyFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: setPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: setPaused(false); break;
        case SDL_WINDOWEVENT_MOVED:
        // SDL sends this for size changes made by the program as well as by the user, so switching
        // full screen is covered too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (Window::onChange) Window::onChange();
          break;
        default: break;
      }
      break;
    default: break;
  }
}

std::optional<PadButton> SdlBackend::PadButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    // Buttons with no counterpart, such as the stick clicks, are ignored by HandleEvent.
    default: return std::nullopt;
  }
}

Key SdlBackend::KeyFromSdl(SDL_Keycode key) {
  // The three ranges need Key to list its letters, digits and function keys consecutively, in
  // SDL's order: SDLK_c is Key::A + 2. SDL's letter codes are the same with or without shift.
  if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::Num0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return Key(int(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    // HandleEvent drops Unknown, so a new key has to be added here before the game can see it.
    default: return Key::Unknown;
  }
}
