#pragma once
// Runs the tweens: advances each one per frame (after the timed sequences), drops those whose
// object is gone and calls onComplete when one ends.
#include <map>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/Graphic.h"
#include "platform/Tween.h"

class TweenSystem : public EngineSystem {
 public:
  // Joins the engine's frame on first use.
  static TweenSystem& Get();

  enum class Property { Position, Scale, Rotation, Alpha };

  // Starts a tween of the property. For a "To" tween `value` is the target and the start is read
  // when the delay ends; for a "From" tween the object is set to `value` now and returns to its
  // present value.
  TweenHandle Start(GameObject& obj, Property property, Vec3 value, bool from, float duration, TweenOptions options);
  bool Active(int id) const;
  void Cancel(int id);
  void CancelAll(GameObject& obj);
  size_t activeCount() const;

  void Update(float scaledDelta, float unscaledDelta) override;
  void Reset() override;

 private:
  TweenSystem();

  struct Fade {
    Ref<Graphic> graphic;
    float start = 0, end = 0;
  };
  struct Tween {
    ObjectRef target;
    Property property = Property::Position;
    bool from = false;
    float duration = 0;
    TweenOptions options;
    Vec3 start, end;          // position, scale, or the angle in x
    std::vector<Fade> fades;  // alpha: one entry per graphic
    float elapsed = 0;        // counts the delay too
    bool started = false;
    bool done = false;
    long createdFrame = 0;
  };

  Vec3 Read(const Tween& t) const;
  void Write(Tween& t, float fraction) const;
  std::vector<Fade> Graphics(const GameObject& obj, bool includeChildren) const;
  bool Advance(Tween& t, float delta);  // true when it has just ended

  std::map<int, std::unique_ptr<Tween>> tweens_;  // by id, so in the order they were started
  int nextId_ = 1;
};
