// The profile's key texts and the defaults the game reads on an empty profile.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SoundManager.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "platform/WallClock.h"
#include "profile/GameConstants.h"
#include "profile/StringUtils.h"
#include "services/SqliteSettingsStore.h"
#include "support/GameDriver.h"

namespace {

// These texts are the keys inside saved profiles. Changing one would make the game miss the value
// a player already has, so odd spellings such as "nunber_daily_challenge" and prefixes such as the
// one in "str_level_open" must stay as they are.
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
  // Key2 expects a prefix that already ends in the opening bracket. It adds the first index, a
  // comma, the second index and the closing bracket, so 2 and 5 give "valueTeam[2,5]".
  EXPECT_EQ(StringUtils::Key2("valueTeam[", 2, 5), "valueTeam[2,5]");
  EXPECT_EQ(StringUtils::Key2("valueTeam[", 7, 10), "valueTeam[7,10]");
}

// The item counts are statics shared by the whole process. The reset assigns 3 whatever was there
// before: a used-up 0 and a negative -2 both end at 3, so it is not a top-up.
TEST(KeyNames, SurvivalItemsResetToThree) {
  StringUtils::item_ice_survival = 0;
  StringUtils::item_x2_survival = -2;
  StringUtils::ResetStatics();
  EXPECT_EQ(StringUtils::item_ice_survival, 3);
  EXPECT_EQ(StringUtils::item_x2_survival, 3);
}

// The defaults the game's readers pass, read from a profile that has just been created.
// What the game's own readers make of an empty profile: each check goes through the code that
// reads the key, so a reader with the wrong default fails it.
TEST(KeyNames, EmptyProfileReadsTheDefaults) {
  GameDriver game;
  const std::string* absent[] = {&GameConstants::SOUND, &GameConstants::MUSIC, &StringUtils::level_user,
                                 &StringUtils::str_money, &StringUtils::str_nunber_daily_challenge};
  // The checks below prove a default only while the key is absent. A stored value could make them
  // pass for the wrong reason, so the test stops here if one exists.
  for (const std::string* key : absent) ASSERT_FALSE(game.prefs().HasKey(*key)) << *key;

  EXPECT_TRUE(SoundManager::SoundOn()) << "\"sound\" reads 1: on";
  EXPECT_TRUE(SoundManager::MusicOn()) << "\"music\" reads 1: on";

  // A first win: the coins start from 0, and the level from 1 (one level gained with just
  // enough experience).
  game.prefs().SetInt(StringUtils::kn_user, GameContent::Current().ExperienceToPass(1));
  // The match result travels between scenes in statics. A friendly match won 1-0 has to be in
  // place before the FullTime scene loads.
  Menu::mode = Menu::MODE::FRIENDMATCH;
  Loadding::leftOrRight = 1;
  Loadding::teamPlayer = 1;
  Loadding::teamAI = 1;
  GameController::goals = 1;
  GameController::goalsConceded = 0;
  game.Load("FullTime");
  game.RunFrames(2);
  // The fallback of -1 makes a key that was never written fail the check. Coins equal to the
  // reward alone mean the sum started from 0.
  EXPECT_EQ(game.prefs().GetInt(StringUtils::str_money, -1), FullTime::kWinReward);
  // Experience was set to exactly what level 1 needs, which already counts as enough, so the
  // default level 1 becomes 2. A default of 0 would not end at 2 with one level gained.
  EXPECT_EQ(game.prefs().GetInt(StringUtils::level_user, -1), 2);

  // The menu's upgrade panel shows head 46 at level 1, and the first challenger is head 1.
  game.prefs().SetInt(StringUtils::id_player, 46);
  // A stored time two days back makes the daily challenge due. The challenge number is not set
  // here, so its default has to lead to head 1.
  game.prefs().SetString(StringUtils::str_time_daily_challenge, FormatStoredTime(game.clock().Now().AddDays(-2)));
  // Head levels are stored under the id minus one, so head 46 uses index 45. The key must still be
  // absent, or "Level: 1" would come from the profile and not from the default.
  ASSERT_FALSE(game.prefs().HasKey(StringUtils::Key(StringUtils::level_head, 45)));
  game.Relaunch();  // the challenge is offered at the first menu of a run
  game.Load("Menu");
  game.RunFor(6);
  EXPECT_EQ(game.LabelText("txt_level_head"), "Level: 1");
  // The name comes from the loaded content, so renaming the head there does not break the check.
  const std::string firstChallenger = GameContent::Current().Head(1).name;
  EXPECT_EQ(game.LabelText("txt_messenger"), firstChallenger + " sends the challenge to you.");

  // Unlike the checks above, these two read the store directly. They show that nothing in the run
  // so far has left another mode or a true flag under these keys.
  EXPECT_EQ(game.prefs().GetString(StringUtils::str_mode_wc, "NORMAL"), "NORMAL");
  EXPECT_FALSE(game.prefs().GetBool("isFinished3"));
}

}  // namespace
