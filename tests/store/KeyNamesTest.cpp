// The profile's key texts and the defaults the game reads on an empty profile.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "profile/GameConstants.h"
#include "profile/StringUtils.h"
#include "services/SqliteSettingsStore.h"

namespace {

TEST(KeyNames, ConstantsHaveTheStoredTexts) {
  const std::pair<const std::string&, const char*> cases[] = {
      {StringUtils::str_money, "money"},
      {StringUtils::id_player, "IDPlayer"},
      {StringUtils::id_ball, "indexBall"},
      {StringUtils::id_stadium, "index_Stadium"},
      {GameConstants::SOUND, "sound"},
      {GameConstants::MUSIC, "music"},
      {StringUtils::win, "win"},
      {StringUtils::draw, "draw"},
      {StringUtils::lose, "lose"},
      {StringUtils::level_user, "level_user"},
      {StringUtils::kn_user, "kn_user"},
      {StringUtils::str_open_head, "open_head"},
      {StringUtils::level_head, "level_head"},
      {StringUtils::str_point_speed, "point_speed"},
      {StringUtils::str_point_shoot, "point_shoot"},
      {StringUtils::str_point_jump, "point_jump"},
      {StringUtils::str_speed, "speed"},
      {StringUtils::str_shoot, "shoot"},
      {StringUtils::str_jump, "jump"},
      {StringUtils::str_angle_shoot, "angle_shoot"},
      {StringUtils::str_upgrade_max, "upgrade_max"},
      {StringUtils::str_number_daily, "number_daily"},
      {StringUtils::str_time_open_daily_bonus, "time_open_daily_bonus"},
      {StringUtils::str_id_head_open_daily_6, "id_head_open_daily_6"},
      {StringUtils::str_id_head_open_daily_13, "id_head_open_daily_13"},
      {StringUtils::str_time_daily, "time_daily"},
      {StringUtils::str_watchads_daily, "watchads_daily"},
      {StringUtils::str_show_rate, "show_rate"},
      {StringUtils::str_is_achievement, "is_achievement"},
      {StringUtils::str_goal, "goal"},
      {StringUtils::str_keep_goal, "keep_goal"},
      {StringUtils::str_win_ai, "win_ai"},
      {StringUtils::value_team_player_wc, "wcPlayer"},
      {StringUtils::value_team_ai_wc, "wcAI"},
      {StringUtils::str_mode_wc, "mode_wc"},
      {StringUtils::str_list_top_1, "list_top_1"},
      {StringUtils::value_team_ai_friendmatch, "team_AI_friendMatch"},
      {StringUtils::value_team_player_friendmatch, "team_player_friendMatch"},
      {StringUtils::match_survival, "match_survival"},
      {StringUtils::life_player_survival, "life_player_survival"},
      {StringUtils::str_nunber_daily_challenge, "nunber_daily_challenge"},
      {StringUtils::str_time_daily_challenge, "time_daily_challenge"},
      {StringUtils::str_level_open, "str_level_open"},
      {StringUtils::str_mode_league, "mode_league"},
      {StringUtils::str_value_team_ai_league, "str_value_team_ai_league"},
      {StringUtils::str_number_training, "str_number_training"},
  };
  for (const auto& [constant, text] : cases) EXPECT_EQ(constant, text);
}

TEST(KeyNames, IndexedKeysAppendTheDecimalIndex) {
  EXPECT_EQ(StringUtils::Key(StringUtils::level_head, 45), "level_head45");  // head id 46
  EXPECT_EQ(StringUtils::Key(StringUtils::level_head, 0), "level_head0");
  EXPECT_EQ(StringUtils::Key(StringUtils::str_is_achievement, 12), "is_achievement12");
  EXPECT_EQ(StringUtils::Key2("valueTeam[", 2, 5), "valueTeam[2,5]");
  EXPECT_EQ(StringUtils::Key2("valueTeam[", 7, 10), "valueTeam[7,10]");
}

TEST(KeyNames, SurvivalItemsResetToThree) {
  StringUtils::item_ice_survival = 0;
  StringUtils::item_x2_survival = -2;
  StringUtils::ResetStatics();
  EXPECT_EQ(StringUtils::item_ice_survival, 3);
  EXPECT_EQ(StringUtils::item_x2_survival, 3);
}

// The defaults the game's readers pass, read from a profile that has just been created.
TEST(KeyNames, EmptyProfileReadsTheDefaults) {
  TempDir dir;
  auto opened = SqliteSettingsStore::Open(dir.File("profile.db"));
  ASSERT_TRUE(opened.store) << opened.error;
  const SqliteSettingsStore& prefs = *opened.store;
  struct Case {
    const std::string& key;
    int def;
    int expected;
  };
  const Case cases[] = {
      {GameConstants::SOUND, 1, 1},
      {GameConstants::MUSIC, 1, 1},
      {StringUtils::level_user, 1, 1},
      {StringUtils::str_money, 0, 0},
      {StringUtils::str_nunber_daily_challenge, 1, 1},
      {StringUtils::Key(StringUtils::level_head, 45), 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prefs.GetInt(c.key, c.def), c.expected) << c.key;
    EXPECT_FALSE(prefs.HasKey(c.key)) << c.key;
  }
  EXPECT_EQ(prefs.GetInt(StringUtils::win), 0);
  EXPECT_EQ(prefs.GetFloat(StringUtils::Key(StringUtils::str_speed, 3)), 0.0f);
  EXPECT_EQ(prefs.GetString(StringUtils::str_mode_wc, "NORMAL"), "NORMAL");
  EXPECT_EQ(prefs.GetString(StringUtils::str_time_daily), "");
  EXPECT_FALSE(prefs.GetBool("isFinished3"));
}

}  // namespace
