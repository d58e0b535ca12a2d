#include "engine/WorldRenderSystem.h"

#include <algorithm>

#include "engine/RenderDevice.h"
#include "engine/World.h"

WorldRenderSystem& WorldRenderSystem::Get() {
  static WorldRenderSystem system;
  return system;
}

// The first call runs the casts and stores the result in the component; later calls only read it.
// A component that matches none of the types is stored as Other, so it is not tested again either.
WorldRenderSystem::Kind WorldRenderSystem::KindOf(Component& c) {
  if (c.drawKind_ == uint8_t(Kind::Unknown)) {
    Kind k = Kind::Other;
    if (dynamic_cast<Animator*>(&c))
      k = Kind::Animator;
    else if (dynamic_cast<ParticleSystem*>(&c))
      k = Kind::Particles;
    else if (dynamic_cast<SpriteRenderer*>(&c))
      k = Kind::Sprite;
    else if (dynamic_cast<Camera*>(&c))
      k = Kind::Camera;
    c.drawKind_ = uint8_t(k);
  }
  return Kind(c.drawKind_);
}

namespace {

// The components the renderer advances or draws, in the order of their objects and, within one,
// of their components: found again only when the shape of the scene changes (an object or
// component added or gone, one shown or hidden, a parent changed), not by walking every object
// twice a frame. Whether each one's object is active and the component enabled is asked as it
// is reached.
struct KeptComponent {
  Component* component;
  WorldRenderSystem::Kind kind;
};

const std::vector<KeptComponent>& KeptComponents() {
  using Kind = WorldRenderSystem::Kind;
  static uint64_t generation = 0;
  static std::vector<KeptComponent> kept;
  if (generation != GameObject::hierarchyGeneration()) {
    kept.clear();
    for (GameObject* obj : World::Get().objects())
      for (auto& c : obj->components())
        if (const Kind k = WorldRenderSystem::KindOf(*c); k == Kind::Animator || k == Kind::Particles || k == Kind::Sprite)
          kept.push_back({c.get(), k});
    generation = GameObject::hierarchyGeneration();
  }
  return kept;
}

}  // namespace

void WorldRenderSystem::Update(float scaledDelta, float /*unscaledDelta*/) {
  // A copy: a pose function may spawn objects (they wait for next frame) and so change the list.
  const std::vector<KeptComponent> kept = KeptComponents();
  for (const KeptComponent& k : kept) {
    Component* c = k.component;
    const GameObject& obj = c->gameObject();
    if (obj.destroyed() || !obj.activeInHierarchy() || !c->enabled()) continue;
    if (k.kind == Kind::Animator)
      static_cast<Animator*>(c)->Advance(scaledDelta);
    else if (k.kind == Kind::Particles)
      static_cast<ParticleSystem*>(c)->Simulate(scaledDelta);
  }
}

std::vector<WorldRenderSystem::DrawItem> WorldRenderSystem::CollectDrawItems() {
  std::vector<DrawItem> items;
  for (const KeptComponent& k : KeptComponents()) {
    const Component* c = k.component;
    if (!c->gameObject().activeInHierarchy() || !c->enabled()) continue;
    if (k.kind == Kind::Sprite) {
      const auto* sprite = static_cast<const SpriteRenderer*>(c);
      if (!sprite->sprite.empty() && sprite->color.a > 0)
        items.push_back({sprite->sortingLayer, sprite->sortingOrder, items.size(), sprite, nullptr});
    } else if (k.kind == Kind::Particles) {
      const auto* particles = static_cast<const ParticleSystem*>(c);
      if (particles->particleCount() > 0)
        items.push_back({particles->sortingLayer, particles->sortingOrder, items.size(), nullptr, particles});
    }
  }
  std::sort(items.begin(), items.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    return x.sequence < y.sequence;
  });
  return items;
}

Affine2D WorldRenderSystem::SpriteToScreen(const SpriteRenderer& sprite, const Affine2D& worldToScreen) {
  const Vec2 size = sprite.DrawSize();
  const Vec2 extent{size.x != 0 ? size.x : 1, size.y != 0 ? size.y : 1};  // missing art: one unit
  // Texture space (u right, v down, 0..1) to the object's space (y up) around the pivot; a flip
  // mirrors about the pivot.
  const float fx = sprite.flipX ? -1.0f : 1.0f, fy = sprite.flipY ? -1.0f : 1.0f;
  // For a 2 by 4 picture with its pivot at (0.5, 0.5), x = 2u - 1 and y = 2 - 4v: the texture's
  // top left lands on (-1, 2), its bottom right on (1, -2). With flipX, x = 1 - 2u.
  const Affine2D local{fx * extent.x, 0, 0, -fy * extent.y, -fx * sprite.pivot.x * extent.x,
                       fy * (1 - sprite.pivot.y) * extent.y};
  return worldToScreen * sprite.transform().WorldMatrix() * local;
}

void WorldRenderSystem::DrawSprite(const SpriteRenderer& sprite, const Affine2D& worldToScreen) {
  RenderDevice& device = Renderer();
  const Affine2D m = SpriteToScreen(sprite, worldToScreen);
  const Texture tex = device.LoadTexture(sprite.sprite);
  if (tex.id == 0)
    device.FillQuad(m, Color(1, 0, 1, sprite.color.a));  // missing art shows as a magenta block
  else
    device.DrawTexture(tex, {}, m, sprite.color);
}

void WorldRenderSystem::DrawParticles(const ParticleSystem& system, const Affine2D& worldToScreen) {
  RenderDevice& device = Renderer();
  const Texture tex = system.sprite.empty() ? Texture{} : device.LoadTexture(system.sprite);
  // Width is the particle's size and height follows the picture: a 64 by 32 texture gives 0.5, so
  // size 2 draws 2 by 1. Without a texture the particle is a square.
  const float aspect = tex.id && tex.width > 0 ? float(tex.height) / float(tex.width) : 1;
  for (const ParticleSystem::Particle& p : system.particles()) {
    const float w = system.SizeAt(p), h = w * aspect;
    // Centres the quad on the particle. Its position goes straight to the camera's matrix, without
    // the system's own transform, so it counts as a world position.
    const Affine2D local{w, 0, 0, -h, p.position.x - w / 2, p.position.y + h / 2};
    const Affine2D m = worldToScreen * local;
    if (tex.id)
      device.DrawTexture(tex, {}, m, system.ColorAt(p));
    else
      device.FillQuad(m, system.ColorAt(p));
  }
}

void WorldRenderSystem::Render() {
  RenderDevice& device = Renderer();
  const Camera* camera = Camera::main();
  // Clearing comes before the early return, so a frame without a camera is black instead of
  // keeping the last picture.
  device.Clear(camera ? camera->backgroundColor : Color::Black());
  if (!camera || device.headless()) return;
  const Affine2D worldToScreen = camera->WorldToScreenMatrix(device.width(), device.height());
  for (const DrawItem& item : CollectDrawItems()) {
    if (item.sprite)
      DrawSprite(*item.sprite, worldToScreen);
    else
      DrawParticles(*item.particles, worldToScreen);
  }
}
