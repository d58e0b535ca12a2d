/*
 * Turns world state into what the renderer and game code ask for: sprite sizes in world units, the
 * camera's world-to-pixel mapping, animator state and particles. Camera conversions in both
 * directions come from one matrix, so drawing and picking agree. Animator flags and triggers wait
 * in maps until read or consumed, while Advance moves the state's clock. Particles are born in
 * Emit, reached from Play's burst and Simulate's steady rate, and aged only by Simulate.
 */
#include "platform/Rendering.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "engine/WorldRenderSystem.h"

Vec2 SpriteSize(std::string_view artName) {
  const Texture tex = Renderer().LoadTexture(artName);
  return {float(tex.width) / kArtPixelsPerUnit, float(tex.height) / kArtPixelsPerUnit};
}

// ---- SpriteRenderer ----

Vec2 SpriteRenderer::DrawSize() const {
  // A zero component means "take it from the art", separately for each axis; the texture is looked
  // up only when one is zero.
  if (size.x != 0 && size.y != 0) return size;
  const Vec2 art = SpriteSize(sprite);
  return {size.x != 0 ? size.x : art.x, size.y != 0 ? size.y : art.y};
}

// ---- Camera ----

Camera* Camera::main() {
  for (GameObject* obj : World::Get().objects())
    if (obj->activeInHierarchy())
      for (auto& c : obj->components())
        if (WorldRenderSystem::KindOf(*c) == WorldRenderSystem::Kind::Camera && c->enabled())
          return static_cast<Camera*>(c.get());
  return nullptr;
}

float Camera::HalfWidth(float aspect) const {
  // A narrow screen widens the view instead of cropping it: size 5, aspect 0.5 and minimum width 8
  // give max(2.5, 4) = 4, so HalfHeight becomes 8.
  return std::max(orthographicSize * aspect, minWorldWidth / 2);
}

float Camera::HalfHeight(float aspect) const { return aspect > 0 ? HalfWidth(aspect) / aspect : orthographicSize; }

Affine2D Camera::WorldToScreenMatrix(int screenWidth, int screenHeight) const {
  const float w = float(std::max(screenWidth, 1)), h = float(std::max(screenHeight, 1));
  const float pixelsPerUnit = h / (2 * HalfHeight(w / h));
  const Vec3 centre = transform().position();
  // World y points up and screen y down, hence the negative scale: at 72 pixels per unit, one unit
  // above the centre lands 72 pixels higher.
  return {pixelsPerUnit, 0, 0, -pixelsPerUnit, w / 2 - centre.x * pixelsPerUnit, h / 2 + centre.y * pixelsPerUnit};
}

Affine2D Camera::WorldToScreenMatrix() const {
  return WorldToScreenMatrix(Renderer().width(), Renderer().height());
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }

// ---- Animator ----

void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(std::string(name));
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }

void Animator::ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(std::string(name)); }

// True once per set trigger; setting it twice before this call still counts once.
bool Animator::ConsumeTrigger(std::string_view name) { return triggers_.erase(std::string(name)) > 0; }

void Animator::Play(std::string_view state) {
  state_ = state;
  stateTime_ = 0;
}

void Animator::Advance(float dt) {
  dt *= speed;
  stateTime_ += dt;
  if (pose) pose(*this, dt);
}

void Animator::OnEnable() {
  // Triggers left from before are dropped, but bools keep their values.
  triggers_.clear();
  Play(entryState);
}

// ---- ParticleSystem ----

void ParticleSystem::OnCreate() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  if (!fadeOut || p.lifetime <= 0) return p.color;
  return p.color.WithAlpha(p.color.a * std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::Emit(int count) {
  const Affine2D world = transform().WorldMatrix();
  const Vec2 origin{world.tx, world.ty};
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); };
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    const float angle = (direction + uniform(-coneAngle / 2, coneAngle / 2)) * float(M_PI) / 180.0f;
    // Normalized, so the transform's scale turns the heading without changing the speed.
    const Vec2 heading = world.ApplyVector({std::cos(angle), std::sin(angle)}).Normalized();
    Vec2 offset{};
    if (emitRadius > 0) {
      // The square root spreads particles evenly over the disc's area instead of crowding the
      // centre.
      const float at = uniform(0, 2 * float(M_PI)), r = emitRadius * std::sqrt(uniform(0, 1));
      offset = {r * std::cos(at), r * std::sin(at)};
    }
    particles_.push_back({origin + offset, heading * uniform(minSpeed, std::max(minSpeed, maxSpeed)), 0,
                          lifetime, startColor});
  }
}

void ParticleSystem::Simulate(float dt) {
  dt *= simulationSpeed;
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removed before emitting, so the dead free room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  emitDebt_ += emissionRate * dt;
  // Fractions carry over: 30 a second at 1/60 s adds 0.5, emitting one particle every second step.
  const int due = int(emitDebt_);
  emitDebt_ -= float(due);
  Emit(due);
  if (!loop && playTime_ >= duration) playing_ = false;
}
