#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

// A fresh engine for every test: no objects, time at zero, time scale 1.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }

  static void RunFrames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  static void RunFor(float seconds, float dt = 1.0f / 60) { RunFrames(int(seconds / dt + 0.5f), dt); }
};
