/*
 * Gives the physics tests a shared engine life cycle, quick scene building and a record of
 * callbacks. SetUp registers the physics system and resets the engine, the builders then create
 * objects in it, and RunFrames drives it so that contact and trigger callbacks reach a ContactLog
 * attached to one of those objects. The engine is a singleton, so what a test builds is shared
 * state until TearDown resets it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PhysicsSystem.h"
#include "platform/Physics2D.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

// Writes every contact and trigger callback as "contact+Tag", "contact-Tag", "trigger+Tag" or
// "trigger-Tag", naming the other object's tag.
struct ContactLog : Component {
  std::vector<std::string> events;
  Collision2D lastBegin;
  void OnContactBegin(const Collision2D& c) override {
    events.push_back("contact+" + c.other->tag);
    lastBegin = c;
  }
  void OnContactEnd(const Collision2D& c) override { events.push_back("contact-" + c.other->tag); }
  void OnTriggerBegin(Collider2D& other) override { events.push_back("trigger+" + other.gameObject().tag); }
  void OnTriggerEnd(Collider2D& other) override { events.push_back("trigger-" + other.gameObject().tag); }
};

// A fresh engine with the physics system for every test.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().AddSystem(&PhysicsSystem::Get());
    Engine::Get().Reset();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Engine::Get().RemoveSystem(&PhysicsSystem::Get());
  }

  // The count is in frames, not physics steps: 60 frames at the default dt give 50 steps.
  static void RunFrames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }

  static GameObject& Tagged(const std::string& tag, Vec2 position) {
    GameObject& obj = CreateObject(tag);
    obj.tag = tag;
    obj.transform.localPosition = {position.x, position.y, 0};
    return obj;
  }
  // A box with no body: a static collider.
  static GameObject& StaticBox(const std::string& tag, Vec2 position, Vec2 size, bool trigger = false) {
    GameObject& obj = Tagged(tag, position);
    auto& box = obj.AddComponent<BoxCollider2D>();
    // The size is the full extent, not half of it: a box of height 1 at y 0 has its top at 0.5, so
    // a ball of radius 0.25 comes to rest at y 0.75.
    box.size = size;
    box.isTrigger = trigger;
    return obj;
  }
  static GameObject& Ball(const std::string& tag, Vec2 position, float radius = 0.25f) {
    GameObject& obj = Tagged(tag, position);
    obj.AddComponent<Rigidbody2D>();
    obj.AddComponent<CircleCollider2D>().radius = radius;
    return obj;
  }
  // Dereferences the lookup unchecked, so the object must have a Rigidbody2D, as one from Ball
  // does and one from StaticBox does not.
  static Rigidbody2D& Body(GameObject& obj) { return *obj.GetComponent<Rigidbody2D>(); }
};
