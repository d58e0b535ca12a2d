#include "match/ReplayViewer.h"

#include <cstdio>
#include <utility>

#include "app/KeptObjects.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/GameScene.h"
#include "match/Pitch.h"
#include "platform/Device.h"
#include "platform/Physics2D.h"
#include "platform/Rendering.h"

namespace {

constexpr float kEndPause = 3;  // seconds the final picture stays after the log

}  // namespace

void ReplayViewer::OnStart() {
  if (!replay) return;
  match_.emplace(replay->config);
  // Dressed now: the catalogue fills its pictures when it starts, after the scene was built.
  const auto& players = replay->config.players;
  for (size_t i = 0; i < characters.size() && i < players.size(); ++i) {
    const CharacterLook look = LookOfHead(players[i].head, int(i % 2));
    const std::pair<const char*, const std::string*> parts[] = {
        {"Root/Head", &look.head}, {"Root/Body", &look.body}, {"Root/Shoe", &look.shoe}};
    for (const auto& [path, art] : parts)
      if (GameObject* part = characters[i].root->Find(path))
        if (auto* picture = part->GetComponent<SpriteRenderer>()) picture->sprite = *art;
  }
  Present();
}

// The match's clock is the physics step: one step of the log per step of the scene.
void ReplayViewer::OnPhysicsStep() {
  if (!match_ || over_) return;
  if (next_ >= replay->steps.size()) {
    over_ = true;
    StartSequence(EndOfReplay());
    return;
  }
  if (match_->state().goldenGoalPending) match_->StartGoldenGoal();
  match_->Step(replay->steps[next_++]);
  PlayEventSounds();
}

void ReplayViewer::OnFrame() { Present(); }

void ReplayViewer::Present() {
  if (!match_) return;
  const sim::MatchState& s = match_->state();
  if (ball) {
    GameObject& b = ball->gameObject();
    b.SetActive(s.ball.inPlay);
    b.transform.SetPosition({s.ball.position.x, s.ball.position.y, 0});
    b.transform.localEulerAngles = {0, 0, s.ball.rotation};
    if (ball->shadow) {
      const float y = s.ball.position.y;
      ball->shadow->transform.SetPosition({s.ball.position.x, pitch::kShadowY, 0});
      ball->shadow->transform.localScale = y < -0.5f && s.ball.inPlay ? Vec3{-0.035f * y, 0.035f * y, 0} : Vec3{};
    }
    if (s.ball.onFire != onFire_) {
      onFire_ = s.ball.onFire;
      ball->SetFireLook(onFire_);
    }
  }
  for (size_t i = 0; i < characters.size() && i < size_t(s.playerCount); ++i) {
    const sim::CharacterState& c = s.players[i];
    CharacterRig& rig = characters[i];
    rig.root->transform.SetPosition({c.position.x, c.position.y, 0});
    // The rig looks towards -x; turned round it looks towards +x.
    rig.root->transform.localEulerAngles = {0, c.facingRight ? 180.0f : 0.0f, 0};
    rig.root->transform.localScale = {c.scale, c.scale, 0};
    if (rig.animator) {
      rig.animator->SetBool(Character2DController::moveHash, c.walking);
      rig.animator->SetBool(Character2DController::celebrateHash, c.celebrate);
      rig.animator->SetBool(Character2DController::headShootHash, c.headShoot);
      if (c.kicking) rig.animator->SetTrigger(Character2DController::shootTrigger);
      rig.animator->SetEnabled(!c.frozen);
    }
    if (rig.effIceBlock) rig.effIceBlock->SetActive(c.frozen);
    if (rig.effX2 && c.big && !rig.effX2->activeSelf()) rig.effX2->Show();
    if (rig.shadow) {
      rig.shadow->transform.SetPosition({c.position.x, pitch::kShadowY, 0});
      rig.shadow->transform.localScale = Character2DController::ShadowScale(c.position.y, c.scale, true);
    }
  }
  if (score) score->text = std::to_string(s.score[0]) + " - " + std::to_string(s.score[1]);
}

void ReplayViewer::PlayEventSounds() {
  SoundManager& sounds = Sounds();
  for (const sim::MatchEvent& e : match_->state().events) {
    switch (e.type) {
      case sim::EventType::Whistle: sounds.Play(sounds.refereeStartGame); break;
      case sim::EventType::End: sounds.Play(sounds.refereeEndGame); break;
      case sim::EventType::Jump: sounds.Play(sounds.jump); break;
      case sim::EventType::Shot:
      case sim::EventType::FireShot:
      case sim::EventType::Header: sounds.Play(sounds.ballKick); break;
      case sim::EventType::Bounce: sounds.Play(sounds.ballHit); break;
      case sim::EventType::Goal:
        sounds.Play(sounds.goal1);
        sounds.Play(sounds.goal2);
        if (ball) ball->showGoalEffect();
        break;
      default: break;
    }
  }
}

Sequence ReplayViewer::EndOfReplay() {
  co_await Wait(kEndPause);
  const sim::MatchState& s = match_->state();
  std::printf("%s\n", GameController::ScoreLine(s.score[0], s.score[1], match_->personSide() == sim::Side::Left).c_str());
  std::fflush(stdout);
  Device::Quit();
}

void BuildReplayScene() {
  EnsureKeptObjects();
  GameSceneParts parts;
  BuildField(parts);
  // The simulation plays the match: the scene's ball is only its picture.
  if (parts.ball) {
    parts.ball->SetEnabled(false);
    if (parts.ball->rigid2D) parts.ball->rigid2D->SetKinematic(true);
    parts.ballObject->Hide();
  }
  GameObject& viewerObj = CreateObject("ReplayViewer");
  ReplayViewer& viewer = viewerObj.AddComponent<ReplayViewer>();
  viewer.ball = parts.ball;
  if (ReplayViewer::replay) {
    const auto& players = ReplayViewer::replay->config.players;
    for (size_t i = 0; i < players.size(); ++i) {
      const bool person = players[i].kind == sim::PlayerKind::Person;
      CharacterRig rig = BuildCharacterRig(person ? "Player" : "AIPlayer", person ? "Body1" : "Body2",
                                           LookOfHead(players[i].head, int(i % 2)));
      rig.rigidbody->SetKinematic(true);
      viewer.characters.push_back(rig);
    }
  }
  GameObject& canvas = ui::MakeCanvas("Canvas");
  viewer.score = &ui::MakeLabel(canvas, "score", "0 - 0", {0.5f, 1}, {0, -50}, {400, 80}, 56, TextFont::Display);
}
