// The person's character in a real match scene: shots, jumps, the fire shot, both items, shadows.
#include <cmath>

#include "app/SoundManager.h"
#include "match/MatchFixture.h"
#include "platform/Audio.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "sim/MatchSim.h"
#include "sim/PitchGeometry.h"

namespace {

struct HeadValues {
  float speed = 310, shoot = 11, jump = 9.11f, angle = 50;
};

class CharacterTest : public MatchFixture {
 protected:
  void TearDown() override {
    StringUtils::item_x2_survival = StringUtils::item_ice_survival = 3;
  }
  // The roster's playing values of the player's head, as the profile holds them. The computer
  // stands still unless a case presses for it.
  void Start(MatchSetup setup = {}, HeadValues v = {}) {
    const int i = setup.player - 1;
    game.prefs().SetFloat(StringUtils::Key("speed", i), v.speed);
    game.prefs().SetFloat(StringUtils::Key("shoot", i), v.shoot);
    game.prefs().SetFloat(StringUtils::Key("jump", i), v.jump);
    game.prefs().SetFloat(StringUtils::Key("angle_shoot", i), v.angle);
    StartMatch(setup);
    match().computerStandsStill = true;
  }
  // Runs until the opening fill of the item buttons has completed.
  void WaitForItems() {
    auto filled = [&](int i) { return itemButton(i).GetChild(0)->GetComponent<Image>()->fillAmount >= 1; };
    ASSERT_TRUE(match().item);
    ASSERT_TRUE(game.RunUntil([&] { return filled(0) && filled(1); }, 10));
  }
  GameObject& itemButton(int i) const { return *match().item->GetChild(i); }
  // Runs until the match has taken one more step.
  void NextStep() {
    const uint32_t from = state().step;
    ASSERT_TRUE(game.RunUntil([&] { return state().step > from; }, 0.1f));
  }
  float Forward() const { return person().facingRight ? 1.0f : -1.0f; }
  // The ball resting against the person's shoe, in reach.
  void BallAtTheFeet() {
    sim().PlaceBall({person().position.x + Forward() * 0.5f, -2.6f}, {0, 0});
    NextStep();
    ASSERT_TRUE(person().canShoot);
  }
  void ChargeFull() { ASSERT_TRUE(game.RunUntil([&] { return person().fireCharge >= 15; }, 20)); }
  // A match whose computer owns both items (its draw from the match's seed).
  void StartWithComputerItems() {
    for (int tries = 0; tries < 60; ++tries) {
      Start();
      if (opponent().computer.randomItem == 3) return;
    }
    FAIL() << "no match drew both items for the computer";
  }
  // The opponent's ice, pressed for it.
  void FreezeByOpponent() {
    match().computerPresses.ice = true;
    ASSERT_TRUE(game.RunUntil([&] { return person().frozen; }, 0.1f));
  }
  Character2DController& human() const { return *Character2DController::instance; }
  const sim::CharacterState& opponent() const { return state().players[size_t(1 - match().personIndex())]; }
  GameObject& opponentRig() const { return *match().playerComputer; }
  Animator* opponentAnimator() const { return opponentRig().GetComponent<Animator>(); }
  GameObject* opponentIceBlock() const { return match().presenter.characters[size_t(1 - match().personIndex())].effIceBlock; }
  sim::Vec2 humanVelocity() const { return person().velocity; }
  bool Event(sim::EventType type) const {
    for (const sim::MatchEvent& e : state().events)
      if (e.type == type) return true;
    return false;
  }
  // Runs until cond stops holding; returns the seconds it held.
  float SecondsWhile(const std::function<bool()>& cond, float limit = 10) {
    int frames = 0;
    while (cond() && frames < int(limit * 60)) {
      game.RunFrames(1);
      ++frames;
    }
    return float(frames) / 60;
  }
};

constexpr float kG = 9.81f, kStep = 0.02f;

// ---- Shots ----

TEST_F(CharacterTest, AGroundShotSendsTheBallTowardsTheAttackedGoal) {
  for (const bool left : {true, false}) {
    Start({.humanOnLeft = left}, {.shoot = 10, .angle = 45});
    BallAtTheFeet();
    human().Shoot();
    NextStep();
    EXPECT_TRUE(Event(sim::EventType::Shot));
    // After the step's gravity: 10 forward, 10 x atan(0.7854) up.
    EXPECT_NEAR(state().ball.velocity.x, left ? 10 : -10, 0.05f);
    EXPECT_NEAR(state().ball.velocity.y, 10 * 0.6658f - kG * kStep, 0.05f);
  }
}

TEST_F(CharacterTest, AShotInTheAirUsesTheAirFactor) {
  Start({}, {.shoot = 10, .angle = 70});
  human().Jump();
  game.RunFor(0.2f);
  ASSERT_TRUE(person().airborne);
  sim().PlaceBall({person().position.x + Forward() * 0.5f, person().position.y + 0.35f}, {0, 0});
  NextStep();
  ASSERT_TRUE(person().canShoot);
  human().Shoot();
  NextStep();
  EXPECT_TRUE(Event(sim::EventType::Shot));
  EXPECT_NEAR(state().ball.velocity.y, 10 * 0.548370361328125f - kG * kStep, 0.05f);
}

// The match simulation is the measure of reach: a ball resting on the ground ahead of the feet
// is in the person's reach in the scene exactly when it is in the simulation's person's reach
// (one pressed against the shoe or just touching it is, one a little farther off is not, nor
// one as far off as the old, longer zone reached).
// A ball resting on the ground ahead of the feet is in reach when it is pressed against the shoe
// or just touching it, not a little farther off, nor as far off as the old, longer zone reached.
TEST_F(CharacterTest, TheKickReachesTheBallsTheSimulationsPersonReaches) {
  struct Case {
    float ahead;  // from the feet to the ball's centre
    bool inReach;
  };
  // The body's front is 0.41 ahead of the feet, so a ball up to 0.75 ahead touches it.
  const Case kCases[] = {{0.7f, true}, {0.74f, true}, {0.9f, false}, {1.3f, false}};
  const float restingY = sim::pitch::kGroundTop + sim::pitch::kBallRadius;
  for (const bool left : {true, false}) {
    Start({.humanOnLeft = left});
    for (const Case c : kCases) {
      SCOPED_TRACE(std::string(left ? "left " : "right ") + std::to_string(c.ahead));
      sim().PlaceBall({person().position.x + Forward() * c.ahead, restingY}, {0, 0});
      NextStep();
      EXPECT_EQ(person().canShoot, c.inReach);
      sim().PlaceBall({0, 3}, {0, 0});
      game.RunFor(0.1f);
    }
  }
}

TEST_F(CharacterTest, NothingActsBeforeKickOff) {
  Start();
  LoadMatch();  // again, and stay in the opening countdown
  game.RunFor(1);
  human().Shoot();
  human().Move(1);
  NextStep();
  EXPECT_EQ(person().run, 0);
  EXPECT_EQ(humanVelocity().x, 0);
  EXPECT_FALSE(Event(sim::EventType::Shot));
}

// ---- Running and jumping ----

TEST_F(CharacterTest, RunningSpeedIsTheAxisTimesStepTimesSpeedFactor) {
  Start({}, {.speed = 310});
  human().Move(1);
  game.RunFor(0.3f);
  EXPECT_NEAR(humanVelocity().x, 1 * 0.02f * 0.8f * 310, 1e-3f);
  EXPECT_TRUE(human().isMove);  // running forward on the left side
  human().StopMoveRigh();
  game.RunFor(0.1f);
  EXPECT_NEAR(humanVelocity().x, 0, 0.01f);  // it brakes to a stop within 0.1 s
}

// A jump keeps a third of the horizontal speed; a run held on sets the run's speed again in the
// same step, so what shows is the jump's rise at the running speed.
TEST_F(CharacterTest, AJumpKeepsAThirdOfTheHorizontalSpeed) {
  Start({}, {.speed = 310, .jump = 9.5f});
  human().Move(-1);
  game.RunFor(0.3f);
  ASSERT_TRUE(person().grounded);
  const float vx = humanVelocity().x;
  human().Jump();
  NextStep();
  EXPECT_NEAR(humanVelocity().x, vx, 1e-3f);
  EXPECT_GT(humanVelocity().y, 8.5f);
  EXPECT_LE(humanVelocity().y, 9.5f);
}

TEST_F(CharacterTest, StandsAtItsRestingHeightAndFacesTheAttackedGoal) {
  for (const bool left : {true, false}) {
    Start({.humanOnLeft = left});
    EXPECT_NEAR(human().transform().position().y, person().position.y, 1e-4f);
    EXPECT_NEAR(human().transform().position().y, -2.908148f, 0.02f);
    EXPECT_NEAR(human().transform().position().x, left ? -7.5f : 7.5f, 0.05f);
    // The head picture is drawn facing right: on the left it must show unmirrored.
    const GameObject* head = human().gameObject().Find("Root/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->transform.mirrored(), !left);
  }
}

TEST_F(CharacterTest, DesktopKeysRunAndJump) {
  struct Case {
    Key key;
    float axis;
  } cases[] = {{Key::Left, -1}, {Key::A, -1}, {Key::Right, 1}, {Key::D, 1}};
  for (const Case& c : cases) {
    Start();
    game.HoldKey(c.key);
    game.RunFor(0.1f);
    EXPECT_EQ(human().horizontalAxis, c.axis) << int(c.key);
    game.ReleaseKey(c.key);
    game.RunFor(0.1f);
    EXPECT_EQ(human().horizontalAxis, 0) << int(c.key);
  }
  for (const Key jump : {Key::Up, Key::W, Key::L}) {
    Start();
    game.PressKey(jump);
    game.RunFor(0.1f);
    EXPECT_GT(humanVelocity().y, 0) << int(jump);
  }
}

TEST_F(CharacterTest, ShootFireAndJumpKeysPressAndReleaseLikeTheirButtons) {
  game.prefs().SetInt("sound", 1);
  struct Case {
    Key key;
    const char* button;  // the control's tag
  } cases[] = {{Key::K, "ControlButtonShoot"}, {Key::J, "ControlButtonShootLow"}, {Key::L, "ControlButtonJump"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Start();
    if (c.key == Key::J) ChargeFull();
    if (c.key != Key::L) BallAtTheFeet();
    GameObject* button = FindWithTag(c.button);
    ASSERT_NE(button, nullptr);
    const size_t from = match().replay().steps.size();
    game.HoldKey(c.key);
    game.RunFrames(1);
    EXPECT_EQ(button->transform.localScale.x, 1.2f);  // pressed
    // Held on, the key does not press again: one press reaches the match, and the jump sound
    // played once and is not started anew.
    game.RunFrames(2);
    Sounds().jump->Stop();
    game.RunFor(0.5f);
    EXPECT_FALSE(Sounds().jump->isPlaying());
    int presses = 0;
    const auto& steps = match().replay().steps;
    for (size_t i = from; i < steps.size(); ++i) {
      const sim::PlayerCommand& cmd = steps[i][size_t(match().personIndex())];
      presses += c.key == Key::K ? cmd.kick : c.key == Key::J ? cmd.fire : cmd.jump;
    }
    EXPECT_EQ(presses, 1);
    game.ReleaseKey(c.key);
    game.RunFor(0.2f);
    EXPECT_EQ(button->transform.localScale.x, 1.0f);  // released
  }
}

TEST_F(CharacterTest, HoldingTheShootKeyKicksOnce) {
  Start({}, {.shoot = 10, .angle = 45});
  BallAtTheFeet();
  game.HoldKey(Key::K);
  NextStep();
  ASSERT_NEAR(state().ball.velocity.x, 10, 0.5f);
  BallAtTheFeet();
  game.RunFrames(3);
  EXPECT_NEAR(state().ball.velocity.x, 0, 0.01f);  // no second kick while the key stays down
  game.ReleaseKey(Key::K);
}

TEST_F(CharacterTest, ARunKeyHeldThroughTheCountdownRunsFromKickOff) {
  LoadMatch();
  game.HoldKey(Key::Right);
  game.RunFor(3);
  EXPECT_EQ(person().run, 0);  // nobody runs before kick-off
  game.RunFor(1.2f);
  EXPECT_EQ(person().run, 1);
}

// ---- Shadow ----

TEST(CharacterRules, ShadowShrinksAsTheCharacterRises) {
  struct Case {
    float y, yScale;
    bool active;
    float expected;
  } cases[] = {
      {-2.908148f, 1.25f, true, 2.908148f * 0.05f * 1.25f / 1.3f},
      {-1, 1.25f, true, 0.05f * 1.25f / 1.3f},
      {-2.9f, 2, true, 2.9f * 0.05f * 2 / 1.3f},  // double size
      {0, 1.25f, true, 0},
      {0.5f, 1.25f, true, 0},
      {-2.9f, 1.25f, false, 0},
  };
  for (const Case& c : cases) {
    const Vec3 s = Character2DController::ShadowScale(c.y, c.yScale, c.active);
    EXPECT_NEAR(s.x, c.expected, 1e-5f) << c.y;
    EXPECT_NEAR(s.y, c.expected, 1e-5f) << c.y;
    EXPECT_EQ(s.z, 0);
  }
}

TEST_F(CharacterTest, ShadowFollowsTheCharacterOnTheGroundLine) {
  Start();
  const GameObject& shadow = *human().shadow;
  EXPECT_NEAR(shadow.transform.position().x, human().transform().position().x, 1e-4f);
  EXPECT_NEAR(shadow.transform.position().y, -2.9f, 1e-5f);
  const float y = human().transform().position().y;
  EXPECT_NEAR(shadow.transform.localScale.x, y * -0.05f * 1.25f / 1.3f, 1e-3f);
}

// ---- Fire shot ----

TEST_F(CharacterTest, FireShotOutOfReachKicksTheAirAndKeepsTheCharge) {
  Start();
  ChargeFull();
  sim().PlaceBall({0, 3}, {0, 0});
  NextStep();
  ASSERT_TRUE(human().FireShotReady());
  ASSERT_FALSE(person().canShoot);
  human().Shoot2();
  NextStep();
  EXPECT_TRUE(person().kicking);
  match().presenter.Present(state());  // the kick animation comes from the step's kick
  EXPECT_TRUE(human()._animator->IsTriggerSet("Shoot"));
  EXPECT_GE(person().fireCharge, 15);
  EXPECT_TRUE(human().FireShotReady());
}

TEST_F(CharacterTest, FireShotInReachFliesFlatAndRestartsTheCharge) {
  for (const bool left : {true, false}) {
    Start({.humanOnLeft = left});
    ChargeFull();
    BallAtTheFeet();
    human().Shoot2();
    NextStep();
    EXPECT_NEAR(state().ball.velocity.x, left ? 25.0f : -25.0f, 0.1f);
    EXPECT_TRUE(state().ball.onFire);
    EXPECT_LT(person().fireCharge, 0.1f);
    game.RunFrames(1);
    GameObject* flame = ball().gameObject().GetChild(1);
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->activeSelf());
    game.RunFor(1.05f);
    EXPECT_FALSE(flame->activeSelf());  // the fire look lasts 1 s
  }
}

TEST_F(CharacterTest, TheChargeFillsInFifteenSecondsAfterKickOff) {
  Start();
  const float charge = person().fireCharge;
  EXPECT_LT(charge, 0.2f);
  game.RunFor(7);
  EXPECT_FALSE(human().FireShotReady());
  game.RunFor(8.1f - charge);
  EXPECT_TRUE(human().FireShotReady());
}

// ---- Items ----

TEST_F(CharacterTest, DoubleSizeLastsFiveSeconds) {
  Start();
  WaitForItems();
  GameObject& button = itemButton(0);
  human().ButtonX2Player(button);
  NextStep();
  EXPECT_TRUE(person().big);
  game.RunFrames(1);
  EXPECT_EQ(human().transform().localScale, Vec3(2, 2, 0));
  EXPECT_FALSE(button.activeSelf());  // one use per match
  EXPECT_NEAR(SecondsWhile([&] { return person().big; }), 5, 0.05f);
  game.RunFrames(1);
  EXPECT_EQ(human().transform().localScale, Vec3(1.25f, 1.25f, 0));
}

TEST_F(CharacterTest, ItemsWaitForTheirOpeningFill) {
  Start();
  ASSERT_TRUE(match().item);
  GameObject& button = itemButton(0);
  Image* fill = button.GetChild(0)->GetComponent<Image>();
  ASSERT_NE(fill, nullptr);
  fill->fillAmount = 0.5f;
  human().ButtonX2Player(button);
  NextStep();
  EXPECT_FALSE(person().big);
}

TEST_F(CharacterTest, TheOpponentStaysFrozenFor465Seconds) {
  Start();
  WaitForItems();
  human().ButtonItemIce(itemButton(1));
  NextStep();
  EXPECT_TRUE(opponent().frozen);
  game.RunFor(0.2f);
  EXPECT_FALSE(opponentAnimator()->enabled());
  EXPECT_TRUE(opponentIceBlock()->activeSelf());
  const float frozen = 0.2f + SecondsWhile([&] { return opponent().frozen; });
  EXPECT_NEAR(frozen, 4.65f, 0.03f);
  game.RunFrames(1);
  EXPECT_TRUE(opponentAnimator()->enabled());
  EXPECT_FALSE(opponentIceBlock()->activeSelf());
}

TEST_F(CharacterTest, IceOnADoubleSizeOpponentShrinksItFirst) {
  StartWithComputerItems();
  WaitForItems();
  match().computerPresses.x2 = true;
  NextStep();
  ASSERT_TRUE(opponent().big);
  human().ButtonItemIce(itemButton(1));
  NextStep();
  EXPECT_FALSE(opponent().big);
  EXPECT_EQ(opponent().scale, 1.25f);
  EXPECT_TRUE(opponent().frozen);
  game.RunFrames(1);
  EXPECT_EQ(opponentRig().transform.localScale, Vec3(1.25f, 1.25f, 0));
}

TEST_F(CharacterTest, TheOpponentsIceFreezesTheCharacterFor475Seconds) {
  StartWithComputerItems();
  WaitForItems();
  FreezeByOpponent();
  game.RunFrames(1);
  EXPECT_FALSE(human()._animator->enabled());
  human().Move(1);
  NextStep();
  EXPECT_EQ(person().run, 0);  // frozen: no running
  human().StopMoveRigh();
  EXPECT_NEAR(SecondsWhile([&] { return person().frozen; }), 4.75f - 0.04f, 2.0f / 60);
  game.RunFrames(1);
  EXPECT_TRUE(human()._animator->enabled());
  EXPECT_FALSE(human().eff_ice_block->activeSelf());
}

TEST_F(CharacterTest, DoubleSizeThawsAFrozenCharacterAtOnce) {
  StartWithComputerItems();
  WaitForItems();
  FreezeByOpponent();
  game.RunFor(1);
  ASSERT_TRUE(human().eff_ice_block->activeSelf());
  human().ButtonX2Player(itemButton(0));
  NextStep();
  EXPECT_FALSE(person().frozen);
  game.RunFrames(1);
  EXPECT_TRUE(human()._animator->enabled());
  EXPECT_FALSE(human().eff_ice_block->activeSelf());
  EXPECT_TRUE(human().eff_explo_ice->activeSelf());
  EXPECT_EQ(human().eff_explo_ice->transform.parent(), human().transform().parent());
  human().Move(1);
  NextStep();
  EXPECT_EQ(person().run, 1);  // free to run again
  // The rest of the opponent's freeze never comes: no second ice block, no late thaw.
  game.RunFor(4.5f);
  EXPECT_FALSE(person().frozen);
  EXPECT_FALSE(human().eff_ice_block->activeSelf());
}

TEST_F(CharacterTest, OnlySurvivalSpendsTheRunsItems) {
  struct Case {
    Menu::MODE mode;
    int expected;
  } cases[] = {{Menu::MODE::SIRVIVAL, 2}, {Menu::MODE::FRIENDMATCH, 3}, {Menu::MODE::LEAGUE, 3}};
  for (const Case& c : cases) {
    StringUtils::item_x2_survival = StringUtils::item_ice_survival = 3;
    Start({.mode = c.mode});
    WaitForItems();
    human().ButtonX2Player(itemButton(0));
    human().ButtonItemIce(itemButton(1));
    EXPECT_EQ(StringUtils::item_x2_survival, c.expected) << int(c.mode);
    EXPECT_EQ(StringUtils::item_ice_survival, c.expected) << int(c.mode);
  }
}

}  // namespace
