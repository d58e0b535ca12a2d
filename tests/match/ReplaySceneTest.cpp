// The scene "Replay" shows the recorded match's pitch: its goal variant and obstacle layout, which
// the simulation plays on, and the characters where the simulation has them. The simulation owns
// the pitch: the scene has no bodies or colliders of its own.
#include <gtest/gtest.h>

#include "match/GetHead_Shoe.h"
#include "match/ReplayViewer.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "platform/SceneManager.h"
#include "sim/PitchGeometry.h"
#include "support/GameDriver.h"

namespace {

class ReplaySceneTest : public ::testing::Test {
 protected:
  GameDriver game;
  void TearDown() override { ReplayViewer::replay.reset(); }

  void Open(int goalVariant, int obstacle) {
    sim::Replay r;
    r.config = sim::MatchConfig::PersonAgainstComputer(sim::Side::Left, 3, {310, 11, 9.11f, 50}, 30, 5);
    r.config.goalVariant = goalVariant;
    r.config.obstacle = obstacle;
    r.steps.assign(50 * 6, std::vector<sim::PlayerCommand>(2));
    ReplayViewer::replay = r;
    game.Load("Replay");
    game.RunFor(0.5f);
  }
  // The height scale of the goal shown on that side.
  float GoalHeight(const char* name) {
    GameObject* goal = FindByName(name);
    return goal ? goal->transform.localScale.y : 0;
  }
};

TEST_F(ReplaySceneTest, ThePitchIsTheRecordedMatchs) {
  struct Case {
    int goalVariant, obstacle;
    float left, right;
  } cases[] = {{0, -1, 1, 1}, {1, 3, 0.88f, 1.12f}, {2, 7, 1.12f, 0.88f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(c.goalVariant));
    Open(c.goalVariant, c.obstacle);
    EXPECT_FLOAT_EQ(GoalHeight("LeftGoal"), c.left);
    EXPECT_FLOAT_EQ(GoalHeight("RightGoal"), c.right);
    GameObject* obstacle = FindByName("Obstacle");
    if (c.obstacle < 0) {
      EXPECT_EQ(obstacle, nullptr);
      continue;
    }
    ASSERT_NE(obstacle, nullptr);
    const std::vector<sim::pitch::Cone>& cones = sim::pitch::ObstacleLayout(c.obstacle);
    ASSERT_EQ(obstacle->childCount(), int(cones.size()));
    for (size_t i = 0; i < cones.size(); ++i)
      EXPECT_FLOAT_EQ(obstacle->GetChild(int(i))->transform.localPosition.x, cones[i].x);
  }
}

TEST_F(ReplaySceneTest, TheSceneOnlyDrawsThePitchTheSimulationPlaysOn) {
  Open(1, 2);
  // Nothing to stand on, bounce off or score in, from wall to wall and ground to roof.
  for (float x = -14; x <= 14; x += 1)
    for (float y = -4; y <= 8; y += 1)
      EXPECT_TRUE(Physics2D::OverlapCircleAll({x, y}, 0.6f).empty()) << x << ", " << y;
  // The characters are pictures the simulation places: before kick-off on their spots.
  const sim::MatchSim fresh(ReplayViewer::replay->config);
  const std::pair<const char*, int> characters[] = {{"Player", 0}, {"AIPlayer", 1}};
  for (const auto& [name, player] : characters) {
    GameObject* character = FindByName(name);
    ASSERT_NE(character, nullptr) << name;
    EXPECT_EQ(character->GetComponent<Rigidbody2D>(), nullptr) << name;
    EXPECT_FLOAT_EQ(character->transform.position().x, fresh.state().players[size_t(player)].position.x) << name;
  }
  // The match's score board: each side's name, the clock and the goals from the state.
  auto text = [](const char* name) {
    GameObject* o = FindByName(name);
    Label* label = o ? o->GetComponent<Label>() : nullptr;
    return label ? label->text : std::string("(none)");
  };
  ASSERT_FALSE(GetHead_Shoe::HeadName(3).empty());
  EXPECT_EQ(text("nameTeamAI"), GetHead_Shoe::HeadName(3));  // the left side's, the person here
  EXPECT_EQ(text("nameTeamPlayer"), GetHead_Shoe::HeadName(30));
  EXPECT_EQ(text("timeText"), "90");
  game.RunFor(5);
  EXPECT_EQ(text("timeText"), "89");
  EXPECT_EQ(text("text_GoalsLeft"), "0");
}

}  // namespace
