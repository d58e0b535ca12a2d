#pragma once
// The key names of the profile store, and the two survival item counts that live only in memory.
// Indexed keys are a base name followed by the decimal index: Key(level_head, 12) is
// "level_head12"; two-index keys close with a bracket: Key2("valueTeam[", 2, 5) is
// "valueTeam[2,5]".
#include <string>

class StringUtils {
 public:
  // Profile, settings and record.
  static inline const std::string str_money = "money";
  static inline const std::string id_player = "IDPlayer";
  static inline const std::string id_player2 = "IDPlayer2";  // player 2's head in a friend match for two
  static inline const std::string id_ball = "indexBall";
  static inline const std::string id_stadium = "index_Stadium";
  static inline const std::string win = "win";
  static inline const std::string draw = "draw";
  static inline const std::string lose = "lose";
  static inline const std::string level_user = "level_user";
  static inline const std::string kn_user = "kn_user";

  // Heads and upgrades, indexed by head id - 1.
  static inline const std::string str_open_head = "open_head";
  static inline const std::string level_head = "level_head";
  static inline const std::string str_point_speed = "point_speed";
  static inline const std::string str_point_shoot = "point_shoot";
  static inline const std::string str_point_jump = "point_jump";
  static inline const std::string str_speed = "speed";
  static inline const std::string str_shoot = "shoot";
  static inline const std::string str_jump = "jump";
  static inline const std::string str_angle_shoot = "angle_shoot";
  static inline const std::string str_upgrade_max = "upgrade_max";

  // Daily rewards, rate prompt, achievements.
  static inline const std::string str_number_daily = "number_daily";
  static inline const std::string str_time_open_daily_bonus = "time_open_daily_bonus";
  static inline const std::string str_id_head_open_daily_6 = "id_head_open_daily_6";
  static inline const std::string str_id_head_open_daily_13 = "id_head_open_daily_13";
  static inline const std::string str_time_daily = "time_daily";
  static inline const std::string str_watchads_daily = "watchads_daily";
  static inline const std::string str_show_rate = "show_rate";
  static inline const std::string str_is_achievement = "is_achievement";
  static inline const std::string str_goal = "goal";
  static inline const std::string str_keep_goal = "keep_goal";
  static inline const std::string str_win_ai = "win_ai";

  // Modes.
  static inline const std::string value_team_player_wc = "wcPlayer";
  static inline const std::string value_team_ai_wc = "wcAI";
  static inline const std::string str_mode_wc = "mode_wc";
  static inline const std::string str_list_top_1 = "list_top_1";
  static inline const std::string value_team_ai_friendmatch = "team_AI_friendMatch";
  static inline const std::string value_team_player_friendmatch = "team_player_friendMatch";
  static inline const std::string match_survival = "match_survival";
  static inline const std::string life_player_survival = "life_player_survival";
  static inline const std::string str_nunber_daily_challenge = "nunber_daily_challenge";
  static inline const std::string str_time_daily_challenge = "time_daily_challenge";
  static inline const std::string str_level_open = "str_level_open";
  static inline const std::string str_mode_league = "mode_league";
  static inline const std::string str_value_team_ai_league = "str_value_team_ai_league";
  static inline const std::string str_number_training = "str_number_training";

  // Items left in the current survival run; never stored, so a new process starts with 3 of each.
  static inline int item_ice_survival = 3;
  static inline int item_x2_survival = 3;

  static void ResetStatics();

  static std::string Key(const std::string& base, int i);
  static std::string Key2(const std::string& base, int r, int c);
};
