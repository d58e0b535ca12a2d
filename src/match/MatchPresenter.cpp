/*
 * Copies simulation state onto rigs, ball and score board, and turns a step's events into sounds
 * and effects. Characters are matched to the config and the state by index, so the rigs must stay
 * in config order. BuildCharacters creates them, and Dress then sets their pictures and the clock
 * mode that Present reads. Present can run every frame because it mostly overwrites what was
 * there, while PlayEvents belongs once after each step.
 */
#include "match/MatchPresenter.h"

#include <string>
#include <utility>

#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GetHead_Shoe.h"
#include "match/Pitch.h"
#include "platform/Rendering.h"
#include "platform/SettingsStore.h"
#include "platform/UI.h"
#include "profile/StringUtils.h"

void MatchPresenter::BuildCharacters(const sim::MatchConfig& config) {
  for (size_t i = 0; i < config.players.size(); ++i) {
    const sim::PlayerConfig& p = config.players[i];
    const bool person = p.kind == sim::PlayerKind::Person;
    // The look's second argument alternates with the index: players 0 and 2 get 0, players 1 and 3
    // get 1. Dress uses the same rule, so both must change together.
    characters.push_back(BuildCharacterRig(person ? "Player" : "AIPlayer", LookOfHead(p.head, int(i % 2))));
  }
}

void MatchPresenter::Dress(const sim::MatchConfig& config) {
  firstGoalDecides_ = config.firstGoalDecides;
  const auto& players = config.players;
  for (size_t i = 0; i < characters.size() && i < players.size(); ++i) {
    const CharacterLook look = LookOfHead(players[i].head, int(i % 2));
    // These pointers refer into look, so the table must not outlive this pass of the loop.
    const std::pair<const char*, const std::string*> parts[] = {
        {"Root/Head", &look.head}, {"Root/Body", &look.body}, {"Root/Shoe", &look.shoe}};
    for (const auto& [path, art] : parts)
      if (GameObject* part = characters[i].root->Find(path))
        if (auto* picture = part->GetComponent<SpriteRenderer>()) picture->sprite = *art;
  }
  // The board shows the first player of each side (the config lists them first).
  for (size_t i = 0; i < players.size() && i < 2; ++i) {
    // The slot follows the player's side, not its index: a first player on the right fills
    // headRight and nameRight.
    const bool left = players[i].side == sim::Side::Left;
    if (Image* head = left ? board.headLeft : board.headRight) head->sprite = LookOfHead(players[i].head, 0).head;
    if (Label* name = left ? board.nameLeft : board.nameRight) name->text = GetHead_Shoe::HeadName(players[i].head);
  }
}

void MatchPresenter::DressBall() {
  if (!ball || !SelectTeam::Instance) return;
  const auto& balls = SelectTeam::Instance->sp_ball;
  // A negative stored id becomes a huge size_t, so the one bounds check below rejects it too and
  // the ball keeps its picture.
  const size_t index = size_t(Prefs().GetInt(StringUtils::id_ball, 0));
  if (auto* picture = ball->gameObject().GetComponent<SpriteRenderer>(); picture && index < balls.size())
    picture->sprite = balls[index].art;
}

void MatchPresenter::Present(const sim::MatchState& s) {
  PresentBall(s.ball);
  // Stops at the shorter of the rigs and the state's players, so a surplus on either side is left
  // alone.
  for (size_t i = 0; i < characters.size() && i < size_t(s.playerCount); ++i) PresentCharacter(characters[i], s.players[i]);
  if (board.clock) board.clock->text = firstGoalDecides_ ? "---" : std::to_string(s.secondsLeft);
  if (board.goalsLeft) board.goalsLeft->text = std::to_string(s.score[0]);
  if (board.goalsRight) board.goalsRight->text = std::to_string(s.score[1]);
}

void MatchPresenter::PresentBall(const sim::BallState& state) {
  if (!ball) return;
  GameObject& b = ball->gameObject();
  b.SetActive(state.inPlay);
  b.transform.SetPosition({state.position.x, state.position.y, 0});
  b.transform.localEulerAngles = {0, 0, state.rotation};
  if (ball->shadow) {
    const float y = state.position.y;
    ball->shadow->transform.SetPosition({state.position.x, pitch::kShadowY, 0});
    // The shadow shrinks as the ball rises: y = -2 gives 0.07 and -0.07. From y = -0.5 upwards, or
    // out of play, it gets an empty scale.
    ball->shadow->transform.localScale = y < -0.5f && state.inPlay ? Vec3{-0.035f * y, 0.035f * y, 0} : Vec3{};
  }
  // onFire_ holds the look last applied, so SetFireLook runs only on a change; the flame's
  // direction is refreshed every frame below.
  if (state.onFire != onFire_) {
    onFire_ = state.onFire;
    ball->SetFireLook(onFire_);
  }
  if (onFire_) ball->PointFlame({state.velocity.x, state.velocity.y});
}

void MatchPresenter::PresentCharacter(CharacterRig& rig, const sim::CharacterState& c) {
  rig.root->transform.SetPosition({c.position.x, c.position.y, 0});
  // The rig looks towards -x; turned round it looks towards +x.
  rig.root->transform.localEulerAngles = {0, c.facingRight ? 180.0f : 0.0f, 0};
  rig.root->transform.localScale = {c.scale, c.scale, 0};
  if (rig.animator) {
    rig.animator->SetBool(Character2DController::moveHash, c.walking);
    rig.animator->SetBool(Character2DController::celebrateHash, c.celebrate);
    rig.animator->SetBool(Character2DController::headShootHash, c.headShoot);
    if (c.kicking) rig.animator->SetTrigger(Character2DController::shootTrigger);
    // Freezing disables the animator, whereas a pause sets its speed, so thawing and resuming
    // don't undo each other.
    rig.animator->SetEnabled(!c.frozen);
  }
  if (rig.effIceBlock) rig.effIceBlock->SetActive(c.frozen);
  // The activeSelf check keeps Show from being called again on every frame the character stays
  // big.
  if (rig.effX2 && c.big && !rig.effX2->activeSelf()) rig.effX2->Show();
  if (rig.shadow) {
    rig.shadow->transform.SetPosition({c.position.x, pitch::kShadowY, 0});
    rig.shadow->transform.localScale = Character2DController::ShadowScale(c.position.y, c.scale, true);
  }
}

void MatchPresenter::PlayEvents(const sim::MatchState& state) {
  SoundManager& sounds = Sounds();
  // The events are read but not cleared here, so a second call with the same state would repeat
  // every sound and effect.
  for (const sim::MatchEvent& e : state.events) {
    switch (e.type) {
      case sim::EventType::Whistle: sounds.Play(sounds.refereeStartGame); break;
      case sim::EventType::End: sounds.Play(sounds.refereeEndGame); break;
      case sim::EventType::Jump: sounds.Play(sounds.jump); break;
      case sim::EventType::Shot:
      case sim::EventType::FireShot:
      case sim::EventType::Header:
        sounds.Play(sounds.ballKick);
        // A flash of sparks where the shoe or the head met the ball.
        if (ball && ball->eff_head) Spawn(ball->eff_head, ball->transform().position());
        break;
      case sim::EventType::Thawed:
        // The ice bursts, its shards left behind where the character stood.
        if (e.player >= 0 && size_t(e.player) < characters.size())
          if (GameObject* shatter = characters[size_t(e.player)].effIceShatter) {
            shatter->Show();
            // Moved up beside the rig, the shards no longer follow the character as it walks away.
            shatter->transform.SetParent(characters[size_t(e.player)].root->transform.parent(), true);
          }
        break;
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

void MatchPresenter::SetPaused(bool paused) {
  const float speed = paused ? 0.0f : 1.0f;
  auto hold = [speed](GameObject* obj) {
    if (!obj) return;
    // Passing true takes in inactive children as well, so an effect hidden at the time of the
    // pause still gets its speed set, and set back to 1 on resuming.
    for (Animator* animator : obj->GetComponentsInChildren<Animator>(true)) animator->speed = speed;
    for (ParticleSystem* particles : obj->GetComponentsInChildren<ParticleSystem>(true)) particles->simulationSpeed = speed;
  };
  if (ball) hold(&ball->gameObject());
  for (CharacterRig& rig : characters) hold(rig.root);
}
