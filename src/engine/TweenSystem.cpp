/*
 * Owns the tweens and moves them once per frame. Start stores a tween under a rising id; Update
 * passes each one to Advance, which turns elapsed time into a fraction and lets Write apply it to
 * the object. Entries are only marked done while the map is being walked, by Cancel as well as by
 * Update, and are erased after the walk, so callbacks can call back into the system. A tween whose
 * object has gone ends without onComplete.
 */
#include "engine/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace {
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

TweenSystem& TweenSystem::Get() {
  static TweenSystem system;
  return system;
}

TweenSystem::TweenSystem() { Engine::Get().AddSystem(this); }

// Both ends of each fade begin as the graphic's present alpha; the caller then overwrites the one
// that was given. Graphics with different alphas therefore each keep their own other end.
std::vector<TweenSystem::Fade> TweenSystem::Graphics(const GameObject& obj, bool includeChildren) const {
  std::vector<Fade> fades;
  auto add = [&](Graphic* g) { fades.push_back({Ref<Graphic>(g), g->color.a, g->color.a}); };
  if (includeChildren) {
    for (Graphic* g : obj.GetComponentsInChildren<Graphic>(true)) add(g);
  } else {
    for (auto& c : obj.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) add(g);
  }
  return fades;
}

// Alpha has no single value to read, since each graphic keeps its own in `fades`.
Vec3 TweenSystem::Read(const Tween& t) const {
  const Transform& tr = t.target->transform;
  switch (t.property) {
    case Property::Position: return t.options.local ? tr.localPosition : tr.position();
    case Property::Scale: return tr.localScale;
    case Property::Rotation: return {tr.localEulerAngles.z, 0, 0};
    case Property::Alpha: break;
  }
  return {};
}

// `fraction` may lie outside 0 to 1 with the Back curves, and the value then overshoots its ends.
void TweenSystem::Write(Tween& t, float fraction) const {
  Transform& tr = t.target->transform;
  const Vec3 v = Lerp(t.start, t.end, fraction);
  switch (t.property) {
    case Property::Position:
      if (t.options.local)
        tr.localPosition = v;
      else
        tr.SetPosition(v);
      break;
    case Property::Scale: tr.localScale = v; break;
    case Property::Rotation: tr.localEulerAngles.z = v.x; break;
    case Property::Alpha:
      // A graphic destroyed during the fade is passed over and the others go on.
      for (Fade& f : t.fades)
        if (Graphic* g = f.graphic.get()) g->color.a = Lerp(f.start, f.end, fraction);
      break;
  }
}

TweenHandle TweenSystem::Start(GameObject& obj, Property property, Vec3 value, bool from, float duration,
                               TweenOptions options) {
  auto t = std::make_unique<Tween>();
  t->target = &obj;
  t->property = property;
  t->from = from;
  // A negative duration counts as 0, which ends the tween on its first advance after the delay.
  t->duration = std::max(0.0f, duration);
  t->options = std::move(options);
  t->createdFrame = Time::frameCount();
  if (from) {
    // The object jumps to the given value now; where it is now is where it ends.
    if (property == Property::Alpha) {
      t->fades = Graphics(obj, t->options.includeChildren);
      for (Fade& f : t->fades) f.start = value.x;
    } else {
      t->start = value;
      t->end = Read(*t);
    }
    // Applied before any delay runs, so the object does not show its old value while waiting.
    Write(*t, 0);
  } else {
    t->end = value;
  }
  const int id = nextId_++;
  tweens_.emplace(id, std::move(t));
  return TweenHandle(id);
}

// Time beyond the delay counts towards the tween: with a delay of 0.5 and 0.6 elapsed, it is
// already 0.1 in.
bool TweenSystem::Advance(Tween& t, float delta) {
  t.elapsed += delta;
  const float running = t.elapsed - t.options.delay;
  if (running < 0) return false;
  if (!t.started) {
    t.started = true;
    // The start of a "To" tween is read only now, so whatever moved the object during the delay is
    // taken into account.
    if (!t.from) {
      if (t.property == Property::Alpha) {
        t.fades = Graphics(*t.target, t.options.includeChildren);
        for (Fade& f : t.fades) f.end = t.end.x;
      } else {
        t.start = Read(t);
      }
    }
  }
  const int passes = t.options.passes;
  const bool pingPong = t.options.loop == TweenLoop::PingPong;
  // The tolerance lets a tween end on the frame its duration is reached, whatever the rounding of
  // the summed frame times.
  if (t.duration <= 0 || (passes > 0 && running >= t.duration * float(passes) - 1e-5f)) {
    // The last pass of a ping-pong with an even number of passes ends back at the start.
    const bool backAtStart = pingPong && passes > 0 && passes % 2 == 0;
    // Writes the exact end without the easing curve, so no rounding remains in the final value.
    Write(t, backAtStart ? 0.0f : 1.0f);
    return true;
  }
  // With a duration of 2 and 5 seconds run, this is pass 2 at fraction 0.5. When `passes` is 0 or
  // less the tween repeats until it is cancelled or its object goes.
  const long pass = long(running / t.duration);
  float fraction = (running - float(pass) * t.duration) / t.duration;
  // Odd passes run backwards: 2.5 seconds into a duration of 2 is fraction 0.25 of pass 1, played
  // as 0.75.
  if (pingPong && pass % 2 == 1) fraction = 1 - fraction;
  Write(t, Evaluate(t.options.ease, fraction));
  return false;
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
  const long frame = Time::frameCount();
  // onComplete may start or cancel tweens: started ones have later ids and wait for the next
  // frame, cancelled ones are only marked here and removed below.
  for (auto& [id, ptr] : tweens_) {
    Tween& t = *ptr;
    // A tween made in this frame waits for the next, so it is not charged for time that passed
    // before it existed.
    if (t.done || t.createdFrame == frame) continue;
    if (!t.target) {
      t.done = true;
      continue;
    }
    if (Advance(t, t.options.unscaledTime ? unscaledDelta : scaledDelta)) {
      // Marked before the callback runs, so its handle already reads as inactive in there.
      t.done = true;
      if (auto done = std::move(t.options.onComplete)) done();
    }
  }
  std::erase_if(tweens_, [](const auto& entry) { return entry.second->done; });
}

bool TweenSystem::Active(int id) const {
  auto it = tweens_.find(id);
  return it != tweens_.end() && !it->second->done && it->second->target;
}

void TweenSystem::Cancel(int id) {
  // Marks instead of erasing, as this may be called from a callback inside Update's loop. The
  // object keeps the value it has, and onComplete is not called.
  if (auto it = tweens_.find(id); it != tweens_.end()) it->second->done = true;
}

void TweenSystem::CancelAll(GameObject& obj) {
  for (auto& [id, t] : tweens_)
    if (t->target.get() == &obj) t->done = true;
}

size_t TweenSystem::activeCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return !e.second->done && e.second->target; });
}

void TweenSystem::Reset() {
  // Drops everything at once, without onComplete.
  tweens_.clear();
  nextId_ = 1;
}
