#pragma once
// A match with SDL's game-controller support on and virtual pads to plug in: their buttons and
// sticks are set through SDL, and the events SDL makes of them reach the desktop back-end as the
// run loop hands them over each frame. Pads left plugged in are taken out after each test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/SdlBackend.h"
#include "match/MatchFixture.h"

class VirtualPadFixture : public MatchFixture {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    for (auto& [index, joystick] : pads_) {
      SDL_JoystickClose(joystick);
      SDL_JoystickDetachVirtual(index);
    }
    Pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // Plugs in a virtual pad with a controller's buttons and axes; returns its instance id.
  int Plug() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    pads_.emplace_back(index, joystick);
    Pump();
    return int(SDL_JoystickInstanceID(joystick));
  }
  SDL_Joystick* pad(size_t i) const { return pads_[i].second; }
  // Hands SDL's queued events to the back-end, as the run loop does each frame.
  static void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlBackend::Get().HandleEvent(e);
  }
  void Button(size_t i, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad(i), b, down ? 1 : 0);
    Pump();
  }
  void StickX(size_t i, float x) {
    SDL_JoystickSetVirtualAxis(pad(i), SDL_CONTROLLER_AXIS_LEFTX, Sint16(x * 32767));
    Pump();
  }

  std::vector<std::pair<int, SDL_Joystick*>> pads_;  // (device index, opened pad) in plug order
};
