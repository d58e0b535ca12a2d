#pragma once
// What the ball touched during a world step. Box2D reports contacts from inside its step, where
// bodies must not be changed, so they are collected here and handed out after the step, in the
// order they came. Both the match and the training drill listen through one of these.

#include <box2d/box2d.h>

#include <utility>
#include <vector>

#include "CharacterMotor.h"

namespace sim {

class BallContacts : public b2ContactListener {
 public:
  const b2Fixture* ball = nullptr;  // set once the ball's fixture exists

  // A start or end found by the step's own geometry tests (zones that are not fixtures).
  void Add(PartTag other, bool begin) { contacts_.push_back({other, begin}); }

  // Hands every collected contact to each(other, begin). What each() adds waits for the next call.
  template <class OnContact>
  void Dispatch(OnContact&& each) {
    batch_.swap(contacts_);
    for (const Contact& c : batch_) each(c.other, c.begin);
    batch_.clear();
  }

  void BeginContact(b2Contact* contact) override { Collect(contact, true); }
  void EndContact(b2Contact* contact) override { Collect(contact, false); }

 private:
  struct Contact {
    PartTag other;  // what the ball touched
    bool begin;
  };

  void Collect(b2Contact* contact, bool begin) {
    const b2Fixture *a = contact->GetFixtureA(), *b = contact->GetFixtureB();
    if (b == ball) std::swap(a, b);
    if (a != ball) return;
    contacts_.push_back({TagOf(b), begin});
  }

  std::vector<Contact> contacts_, batch_;
};

}  // namespace sim
