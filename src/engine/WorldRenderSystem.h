#pragma once
// Draws the scene through the active camera and advances animators and particle effects.
#include <vector>

#include "engine/Engine.h"
#include "platform/Rendering.h"

class WorldRenderSystem : public EngineSystem {
 public:
  static WorldRenderSystem& Get();

  // Something drawn in the world, with the keys that order drawing: layer, then sorting order,
  // then creation order (the order of `sequence`).
  struct DrawItem {
    int layer = 0, order = 0;
    size_t sequence = 0;
    const SpriteRenderer* sprite = nullptr;  // one of these two is set
    const ParticleSystem* particles = nullptr;
  };
  // Everything active that would be drawn this frame, back to front.
  static std::vector<DrawItem> CollectDrawItems();
  // Maps the picture's unit square (texture space, y down) to output pixels.
  static Affine2D SpriteToScreen(const SpriteRenderer& sprite, const Affine2D& worldToScreen);

  // What a component is to the renderer, worked out on its first frame and kept, so the frame
  // does not test the type of every component again.
  enum class Kind : uint8_t { Unknown, Other, Animator, Particles, Sprite, Camera };
  static Kind KindOf(Component& c);

  void Update(float scaledDelta, float unscaledDelta) override;
  void Render() override;

 private:
  void DrawSprite(const SpriteRenderer& sprite, const Affine2D& worldToScreen);
  void DrawParticles(const ParticleSystem& system, const Affine2D& worldToScreen);
};
