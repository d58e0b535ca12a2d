/*
 * Builds a character from separate pictures and animates it by moving them in code. LookOfHead
 * picks the art names; BuildCharacterRig makes the objects and gives the animator a callback that
 * runs Pose, which places the pictures from the animator's state and time. The returned rig holds
 * bare pointers, good only while those objects live.
 */
#include "match/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/SelectTeam.h"
#include "match/Pitch.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Where the pictures rest in Root's frame (Root faces +x, the way the art is drawn).
constexpr Vec3 kHeadRest{0.04f, rig::kHeadY, 0};
constexpr Vec3 kBodyRest{0, 0.68f, 0};
constexpr Vec3 kShoeRest{0.1f, 0.13f, 0};

constexpr float kKickSeconds = 0.28f, kNodSeconds = 0.3f;

struct Parts {
  GameObject *art, *head, *body, *shoe;
};

// The character's pose for the animator's state: idle breathing, running, kicking, heading and
// celebrating. Bools pick the lasting state, the "Shoot" trigger plays one kick over it.
void Pose(Animator& a, const Parts& p) {
  const bool celebrate = a.GetBool("Celebrate"), move = a.GetBool("Move"), header = a.GetBool("HeadShoot");
  if (a.ConsumeTrigger("Shoot")) a.Play("Kick");
  // When several flags are set, celebrating wins over heading and heading over running.
  const std::string want = celebrate ? "Celebrate" : header ? "Header" : move ? "Run" : "Idle";
  // A kick holds off the lasting states until its 0.28 s are over, then gives way to whichever the
  // flags ask for by then.
  if (a.state() == "Kick" && a.stateTime() >= kKickSeconds) a.Play(want);
  if (a.state() != "Kick" && a.state() != want) a.Play(want);

  const float t = float(a.stateTime());
  // Each call starts again from the rest places and adds offsets to them, so nothing drifts and a
  // part the state leaves alone returns to rest.
  Vec3 head = kHeadRest, body = kBodyRest, shoe = kShoeRest, art{};
  float headTurn = 0, shoeTurn = 0;
  const std::string& s = a.state();
  if (s == "Idle") {
    const float breath = std::sin(t * 3.2f);
    body.y += 0.015f * breath;
    head.y += 0.03f * std::sin(t * 3.2f - 0.5f);
  } else if (s == "Run") {
    const float stride = std::sin(t * 15);
    body.y += 0.05f * std::fabs(stride);
    head.y += 0.06f * std::fabs(std::sin(t * 15 - 0.3f));
    headTurn = -4 * stride;
    shoe.x += 0.16f * stride;
    // The shoe lifts only while it swings back: at stride -1 it is at x -0.06 and y 0.18, while at
    // +1 it stays at its rest height.
    shoe.y += 0.05f * std::max(0.0f, -stride);
    shoeTurn = 18 * stride;
  } else if (s == "Kick") {
    // Forward and up fast, back a little slower.
    const float u = std::clamp(t / kKickSeconds, 0.0f, 1.0f);
    // Rises to 1 at 40% of the kick and falls to 0 at its end. At t = 0.196, u is 0.7 and swing
    // 0.5, which puts the shoe 0.19 forward and 0.11 up.
    const float swing = u < 0.4f ? u / 0.4f : 1 - (u - 0.4f) / 0.6f;
    shoe.x += 0.38f * swing;
    shoe.y += 0.22f * swing;
    shoeTurn = 55 * swing;
    headTurn = 6 * swing;
  } else if (s == "Header") {
    // Half a sine wave, deepest at 0.15 s and back to 0 at 0.3 s; if the header flag stays set
    // longer, the head waits at rest.
    const float nod = t < kNodSeconds ? std::sin(kPi * t / kNodSeconds) : 0;
    headTurn = -24 * nod;
    head.x += 0.12f * nod;
  } else {  // Celebrate: hops with a wobbling head and kicking heels
    const float hop = std::fabs(std::sin(t * 7));
    // The hop moves Root, so head, body and shoe rise together while the shadow, a separate
    // object, stays down.
    art.y = 0.35f * hop;
    headTurn = 10 * std::sin(t * 14);
    shoeTurn = -30 * hop;
    shoe.x -= 0.1f * hop;
  }
  p.art->transform.localPosition = art;
  p.head->transform.localPosition = head;
  // Only z is written here and for the shoe; Root's own half turn about y, set once when the rig
  // is built, is never touched by the pose.
  p.head->transform.localEulerAngles.z = headTurn;
  p.body->transform.localPosition = body;
  p.shoe->transform.localPosition = shoe;
  p.shoe->transform.localEulerAngles.z = shoeTurn;
}

SpriteRenderer& Picture(GameObject& parent, const std::string& name, const std::string& art, Vec3 at, Vec2 size,
                        int order) {
  GameObject& o = CreateObject(name, &parent);
  o.transform.localPosition = at;
  SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
  r.sprite = art;
  r.size = size;
  r.sortingLayer = SortingLayer::Characters;
  r.sortingOrder = order;
  return r;
}

void BuildAura(GameObject& o) {
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.sprite = "glow";
  ps.loop = false;
  ps.duration = 5;
  ps.emissionRate = 14;
  ps.burstCount = 6;
  ps.lifetime = 0.7f;
  ps.minSpeed = 0.3f;
  ps.maxSpeed = 1.2f;
  ps.direction = 90;
  ps.coneAngle = 120;
  ps.emitRadius = 1.1f;
  ps.startSize = 1.6f;
  ps.endSize = 2.6f;
  ps.startColor = Color::FromHex("#ffd43b").WithAlpha(0.55f);
  ps.sortingLayer = SortingLayer::Characters;
  ps.sortingOrder = -5;
}

void BuildShatter(GameObject& o) {
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.sprite = "ice_shard";
  ps.loop = false;
  ps.duration = 0.1f;
  // With no steady emission, all the shards come from the single burst.
  ps.emissionRate = 0;
  ps.burstCount = 24;
  ps.lifetime = 0.9f;
  ps.minSpeed = 2.5f;
  ps.maxSpeed = 6;
  ps.direction = 90;
  ps.coneAngle = 170;
  ps.emitRadius = 0.6f;
  ps.gravity = {0, -12};
  ps.startSize = 0.32f;
  ps.endSize = 0.14f;
  ps.sortingLayer = SortingLayer::Characters;
  ps.sortingOrder = 20;
}

}  // namespace

CharacterLook LookOfHead(int headId, int shoeIndex) {
  CharacterLook look;
  const SelectTeam* cat = SelectTeam::Instance;
  if (!cat) return look;
  const auto at = [](const std::vector<Sprite>& list, int i, const std::string& fallback) {
    return i >= 0 && i < int(list.size()) ? list[size_t(i)].art : fallback;
  };
  // Head ids count from 1 and the lists from 0, so id 1 reads entry 0, while id 0 or one past the
  // end keeps the default art. The shoe index already counts from 0.
  look.head = at(cat->AI_Head, headId - 1, look.head);
  look.body = at(cat->sp_Body, headId - 1, look.body);
  look.shoe = at(cat->sp_shoe, shoeIndex, look.shoe);
  return look;
}

CharacterRig BuildCharacterRig(const std::string& name, const CharacterLook& look) {
  CharacterRig r;
  GameObject& root = CreateObject(name);
  root.layer = pitch::kLayerCharacter;
  r.root = &root;

  // The x2 glow: a golden aura that rises around the character for the 5 s of double size and
  // then dies out by itself, so nothing has to switch it off.
  GameObject& glow = CreateObject("eff_x2", &root);
  glow.transform.localPosition = {0, 1.3f, 0};
  BuildAura(glow);
  glow.Hide();
  r.effX2 = &glow;

  GameObject& art = CreateObject("Root", &root);
  art.transform.localEulerAngles = {0, 180, 0};  // the art faces right; the character faces -x
  r.art = &art;
  Parts parts{&art, nullptr, nullptr, nullptr};
  SpriteRenderer& body = Picture(art, "Body", look.body, kBodyRest, {0.72f, 0.9f}, 1);
  body.color = look.kit;
  parts.body = &body.gameObject();
  // The orders 1, 2 and 3 draw the shoe over the body and the head over both; the aura at -5 lies
  // behind them, the ice block at 10 and the shards at 20 in front.
  parts.shoe = &Picture(art, "Shoe", look.shoe, kShoeRest, {0.5f, 0.28f}, 2).gameObject();
  parts.head = &Picture(art, "Head", look.head, kHeadRest, {1.62f, 1.62f}, 3).gameObject();

  Animator& anim = root.AddComponent<Animator>();
  // The parts are captured by value because the local struct is gone once this function returns,
  // while the animator keeps calling the pose.
  anim.pose = [parts](Animator& a, float) { Pose(a, parts); };
  r.animator = &anim;

  GameObject& ice = CreateObject("eff_ice_block", &root);
  ice.transform.localPosition = {0, 1.38f, 0};
  SpriteRenderer& iceArt = ice.AddComponent<SpriteRenderer>();
  iceArt.sprite = "ice_block";
  iceArt.size = {2.0f, 2.85f};
  iceArt.sortingLayer = SortingLayer::Characters;
  iceArt.sortingOrder = 10;
  ice.Hide();
  r.effIceBlock = &ice;

  GameObject& shatter = CreateObject("eff_explo_ice", &root);
  shatter.transform.localPosition = {0, 1.38f, 0};
  BuildShatter(shatter);
  shatter.Hide();
  r.effIceShatter = &shatter;

  // The shadow's picture is large because the shadow rule scales it by about 0.14 at rest.
  GameObject& shadow = CreateObject(name + "_shadow");
  shadow.transform.localPosition = {0, pitch::kShadowY, 0};
  SpriteRenderer& shadowArt = shadow.AddComponent<SpriteRenderer>();
  shadowArt.sprite = "shadow";
  // At a scale of 0.14 this shows as about 1.8 by 0.48 units.
  shadowArt.size = {13.0f, 3.4f};
  shadowArt.sortingLayer = SortingLayer::Pitch;
  shadowArt.sortingOrder = 50;
  r.shadow = &shadow;
  return r;
}
