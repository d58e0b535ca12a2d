// The room server's head limits and the game's roster must describe the same heads: a fresh
// profile's playing values are exactly the server's lowest values for every head.
#include <gtest/gtest.h>

#include <string>

#include "platform/SettingsStore.h"
#include "rooms/RoomContent.h"
#include "support/GameDriver.h"

TEST(HeadTableTest, AFreshProfilesPlayingValuesAreTheServersBaseValues) {
  std::string error;
  const auto content = rooms::RoomContent::Load(BROVANTA_SOURCE_ASSETS "/content", &error);
  ASSERT_TRUE(content) << error;
  GameDriver game;
  game.Load("Menu");
  game.RunFor(6);  // the menu creates every head's values on its first start
  for (int id = 1; id <= content->headCount(); ++id) {
    SCOPED_TRACE("head " + std::to_string(id));
    const std::string i = std::to_string(id - 1);
    const rooms::HeadRange& r = content->Head(id);
    EXPECT_EQ(game.prefs().GetFloat("speed" + i), r.min.velocity);
    EXPECT_EQ(game.prefs().GetFloat("shoot" + i), r.min.shoot);
    EXPECT_EQ(game.prefs().GetFloat("jump" + i), r.min.jumpForce);
    EXPECT_EQ(game.prefs().GetFloat("angle_shoot" + i), r.min.angleShot);
  }
}
