#pragma once
// Sprites, the camera, animators and particle effects.
//
// Art is referred to by name ("ball_3", "stadium_1"): the file <name>.png from the art folders.
// Art is drawn at 100 pixels per world unit, so a 200-pixel-wide picture is 2 units wide unless a
// sprite asks for another size.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Graphic.h"
#include "platform/SceneObjects.h"
#include "platform/Types.h"

constexpr float kArtPixelsPerUnit = 100;

// Drawing layers, back to front. Spaced apart so a scene can slot a layer in between.
namespace SortingLayer {
enum : int { Background = 0, Pitch = 100, Characters = 200, Effects = 300 };
}

// Size of a picture in world units (its pixel size / 100); zero when the art is missing.
Vec2 SpriteSize(std::string_view artName);

class SpriteRenderer : public Graphic {
 public:
  std::string sprite;     // art name; empty draws nothing, missing art draws a placeholder
  bool flipX = false;     // mirrors the picture about its pivot
  bool flipY = false;
  int sortingLayer = SortingLayer::Background;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the picture's left and bottom edge
  Vec2 size{};             // world units; zero keeps the picture's own size
  // Per axis: a non-zero size overrides the art's, a zero keeps the art's for that axis.
  Vec2 DrawSize() const;

  void CollectArt(std::vector<std::string>& artNames) const override { artNames.push_back(sprite); }
};

// An orthographic camera looking along z. It shows 2 * orthographicSize world units from the bottom
// of the screen to the top, centred on its object's position. On a screen narrower than
// minWorldWidth / (2 * orthographicSize) (a 4:3 tablet), it widens the view to keep minWorldWidth
// units from left to right, so the pitch never loses its goals.
class Camera : public Component {
 public:
  float orthographicSize = 3.6f;  // art at its own pixel size on a 720-pixel-high screen
  float minWorldWidth = 0;
  Color backgroundColor = Color::Black();

  // The first active camera, or null.
  static Camera* main();

  float HalfHeight(float aspect) const;  // world units visible above the centre
  float HalfWidth(float aspect) const;
  // World units to output pixels (origin top-left, y down) for a screen of the given size.
  Affine2D WorldToScreenMatrix(int screenWidth, int screenHeight) const;
  // The same on the current render device's screen.
  Affine2D WorldToScreenMatrix() const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
};

// Drives a character's procedural poses from named parameters. The game supplies `pose`, called
// every frame with the scaled frame time; it reads the parameters, switches states with Play and
// moves the character's parts. Disabling the animator (SetEnabled(false), or hiding its object)
// freezes the pose where it is; enabling it again restarts from entryState with pending triggers
// dropped, while boolean parameters keep their values.
class Animator : public Component {
 public:
  using PoseFunction = std::function<void(Animator&, float dt)>;
  PoseFunction pose;
  std::string entryState = "Idle";
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when never set
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // True once per SetTrigger: clears the trigger and reports whether it was set.
  bool ConsumeTrigger(std::string_view name);

  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }  // seconds since the state began
  void Play(std::string_view state);              // switches state (or restarts it) at time 0

  // Advances by dt seconds of game time (called by the engine each frame).
  void Advance(float dt);

  void OnEnable() override;

 private:
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, bool> triggers_;
  std::string state_ = entryState;
  float stateTime_ = 0;
};

// A particle emitter. Particles are emitted at the object's world position and then move on their
// own in world space; directions follow the object's rotation and mirroring. They are simulated
// with the scaled frame time, so they freeze at time scale 0, and drawn as sprites (or squares
// when no sprite is set).
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
    Color color;
  };

  bool playOnAwake = true;
  bool loop = true;        // keeps emitting; otherwise emission stops after `duration`
  float duration = 1;
  Color startColor = Color::White();
  float emissionRate = 10;  // particles per second while playing
  int burstCount = 0;       // particles emitted at once by Play
  float lifetime = 1;       // seconds
  float minSpeed = 1, maxSpeed = 2;  // world units per second
  float direction = 90;     // degrees in the object's frame, 90 = up
  float coneAngle = 30;     // full spread around `direction`, degrees
  float emitRadius = 0;     // particles start anywhere within this distance of the object
  Vec2 gravity{};           // world units per second squared
  float startSize = 0.2f, endSize = 0.2f;  // world units, interpolated over each particle's life
  bool fadeOut = true;      // opacity falls to 0 over each particle's life
  int maxParticles = 500;
  float simulationSpeed = 1;  // scales the frame time it runs on: 0 holds every particle where it is
  std::string sprite;
  int sortingLayer = SortingLayer::Effects;
  int sortingOrder = 0;

  void Play();
  void Stop();   // stops emitting; live particles run out their lifetime
  void Clear();  // removes live particles
  bool isPlaying() const { return playing_; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  // Advances by dt seconds of game time (called by the engine each frame).
  void Simulate(float dt);

  void OnCreate() override;

 private:
  void Emit(int count);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the emission rate
  std::minstd_rand rng_{0x5eed};  // its own generator: effects never disturb the game's draws
};
