#include "match/Ball.h"

#include <cmath>

#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "match/AIPlayer.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/Pitch.h"
#include "platform/Rendering.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

static StaticReset resetBall([] { Ball::instance = nullptr; });

namespace {

using MODE = Menu::MODE;

const std::string& TagOf(const Collider2D& c) { return c.gameObject().tag; }

bool IsCharacterBody(const std::string& tag) { return tag == "Body1" || tag == "Body2"; }

// The trail's tint during a fire shot.
constexpr Color kFireTrailColour{1, 0.55f, 0.1f, 0.9f};

}  // namespace

void Ball::OnCreate() {
  if (!instance) instance = this;
}

void Ball::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Runs when the ball is first shown, 4 s into the match.
void Ball::OnStart() {
  rigid2D->AddForce({0, 150});
  player = FindWithTag("Player");
  _AIPlayer = FindWithTag("AIPlayer");
  if (AIPlayer::instance) AIPlayer::instance->_ball = FindWithTag("Ball");
  const auto& balls = SelectTeam::Instance->sp_ball;
  const size_t index = size_t(Prefs().GetInt(StringUtils::id_ball, 0));
  if (SpriteRenderer* picture = gameObject().GetComponent<SpriteRenderer>(); picture && index < balls.size())
    picture->sprite = balls[index].art;
  rigid2D->SetAngularDrag(1);
}

void Ball::OnFrame() {
  // Flight: a touch of drag on the way up, a heavier fall on the way down.
  const Vec2 v = rigid2D->velocity();
  if (v.y >= 0) {
    rigid2D->SetLinearDrag(0.1f);
    rigid2D->SetGravityScale(1);
  } else {
    rigid2D->SetLinearDrag(0);
    rigid2D->SetGravityScale(1.25f);
  }

  // The shadow grows as the ball comes down to the ground and is gone while it is high up.
  const Vec3 p = transform().position();
  if (shadow) {
    shadow->transform.SetPosition({p.x, pitch::kShadowY, 0});
    shadow->transform.localScale = p.y < -0.5f ? Vec3{-0.035f * p.y, 0.035f * p.y, 0} : Vec3{0, 0, 0};
  }

  if (_AIPlayer)
    dirAITarget = std::abs(p.x - _AIPlayer->transform.position().x);

  PointFlame(v);
}

// The flame trails behind the ball whichever way the ball spins.
void Ball::PointFlame(Vec2 v) {
  GameObject* flame = gameObject().GetChild(1);
  if (!flame || !flame->activeSelf() || v.Length() < 0.5f) return;
  const float heading = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
  flame->transform.localEulerAngles = {0, 0, heading - transform().rotationZ()};
}

// ---- Contacts ----

void Ball::OnContactBegin(const Collision2D& c) {
  const std::string& tag = c.other->tag;
  if (tag == "UpCol") {
    Sounds().Play(Sounds().ballHit);
    SetGripFree();
    StartWaitPhysic(*this);
  }
  if (tag == "Wall") Sounds().Play(Sounds().ballHit);
  if (IsCharacterBody(tag)) {
    isColBody = true;
    rigid2D->SetVelocity({0, 12});
  }
}

void Ball::OnContactEnd(const Collision2D& c) {
  const std::string& tag = c.other->tag;
  if (IsCharacterBody(tag)) isColBody = false;
  if (tag == "UpCol") {
    Sounds().Play(Sounds().ballHit);
    SetNormalGrip();
  }
}

void Ball::OnTriggerBegin(Collider2D& other) {
  const std::string& tag = TagOf(other);
  if (tag == "CheckHead" && AIPlayer::instance) AIPlayer::instance->canHead = true;
  if (tag == "BehindCol") {
    rigid2D->SetVelocity({0, 0});
    Sounds().Play(Sounds().ballHit);
  }
  MatchTrigger(tag);
}

// What the nets and kick zones mean in a match.
void Ball::MatchTrigger(const std::string& tag) {
  const GameController* match = GameController::Instance;
  if (!match || match->Scored || match->EndMatch) return;
  if (tag == "RightNet" || tag == "LeftNet") {
    // The right goal is the computer's when the human plays on the left.
    const bool netOfAIPlayer = (tag == "RightNet") == GameController::HumanOnLeft();
    showGoalEffect();
    GameController::Instance->ScoredAgainst(netOfAIPlayer);
    Sounds().Play(Sounds().goal1);
    Sounds().Play(Sounds().goal2);
  }
  if (tag == "Player" && Character2DController::instance) Character2DController::instance->canShoot = true;
  if (tag == "Shoot2" && AIPlayer::instance) AIPlayer::instance->canShoot = true;
}

void Ball::OnTriggerEnd(Collider2D& other) {
  const std::string& tag = TagOf(other);
  if (tag == "CheckHead" && AIPlayer::instance) AIPlayer::instance->canHead = false;
  if (tag == "Player" && Character2DController::instance)
    Character2DController::instance->canShoot = false;
  if (tag == "Shoot2" && AIPlayer::instance) AIPlayer::instance->canShoot = false;
}

// ---- Surface ----

void Ball::StartWaitPhysic(Component& owner) {
  if (instance) owner.StartSequence(instance->WaitPhysic());
}

Sequence Ball::WaitPhysic() {
  co_await Wait(0.02f);
  SetNormalGrip();
}

void Ball::SetGripFree() { material->Set(0, kBounciness); }

void Ball::SetNormalGrip() { material->Set(kFriction, kBounciness); }

// ---- Effects ----

void Ball::showGoalEffect() {
  if (Goal_Effect && goalPos) Spawn(Goal_Effect, goalPos->transform.position());
}

void Ball::SetFireLook(bool on) {
  if (GameObject* trail = gameObject().GetChild(0))
    if (auto* particles = trail->GetComponent<ParticleSystem>()) particles->startColor = on ? kFireTrailColour : kTrailColour;
  GameObject* flame = gameObject().GetChild(1);
  if (!flame) return;
  flame->SetActive(on);
  if (on && rigid2D) PointFlame(rigid2D->velocity());
  for (ParticleSystem* particles : flame->GetComponentsInChildren<ParticleSystem>()) {
    if (on)
      particles->Play();
    else
      particles->Stop();
  }
}
