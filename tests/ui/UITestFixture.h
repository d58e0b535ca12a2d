#pragma once
// A fresh engine with the UI system for every test, a canvas to build on, and pointers driven
// through the same input queue the platform back-end uses. On the headless 1280x720 screen one
// canvas unit is one pixel, so canvas (x, y) is screen (x, 720 - y).
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/RenderDevice.h"
#include "engine/UISystem.h"
#include "platform/Input.h"
#include "platform/UI.h"

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Engine::Get().AddSystem(&UISystem::Get());
  }
  void TearDown() override {
    Engine::Get().Reset();
    SetRenderDevice(nullptr);
  }

  static void RunFrames(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60);
  }

  static GameObject& MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
    GameObject& obj = CreateObject(std::move(name));
    obj.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return obj;
  }
  // A UI object of `size` with its centre (and pivot) at `centre`, in units from the parent's
  // bottom-left corner.
  static GameObject& MakeRect(std::string name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject& obj = CreateObject(std::move(name), &parent);
    RectTransform& rt = obj.AddComponent<RectTransform>().Place({0, 0}, centre, size);
    rt.pivot = {0.5f, 0.5f};
    return obj;
  }
  static Button& MakeButton(std::string name, GameObject& parent, Vec2 centre, Vec2 size = {120, 120}) {
    GameObject& obj = MakeRect(std::move(name), parent, centre, size);
    obj.AddComponent<Image>();
    return obj.AddComponent<Button>();
  }

  static Vec2 Screen(Vec2 canvas) { return {canvas.x, 720 - canvas.y}; }
  static void Pointer(int id, PointerPhase phase, Vec2 canvas) { Input::InjectPointer({id, phase, Screen(canvas)}); }
  static void Down(int id, Vec2 canvas) { Pointer(id, PointerPhase::Down, canvas); }
  static void Move(int id, Vec2 canvas) { Pointer(id, PointerPhase::Move, canvas); }
  static void Up(int id, Vec2 canvas) { Pointer(id, PointerPhase::Up, canvas); }
  static void Tap(int id, Vec2 canvas) {
    Down(id, canvas);
    Up(id, canvas);
    RunFrames();
  }
  static std::string PickedName(Vec2 canvas) {
    GameObject* obj = UISystem::Get().Pick(Screen(canvas));
    return obj ? obj->name : "";
  }
};

// Counts every event of a button.
struct ButtonEvents {
  int press = 0, release = 0, click = 0, enter = 0, exit = 0;
  explicit ButtonEvents(Button& b) {
    b.onPress.Add([this] { ++press; });
    b.onRelease.Add([this] { ++release; });
    b.onClick.Add([this] { ++click; });
    b.onEnter.Add([this] { ++enter; });
    b.onExit.Add([this] { ++exit; });
  }
};
