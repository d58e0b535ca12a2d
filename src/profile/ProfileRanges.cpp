#include "profile/ProfileRanges.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/GameContent.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

std::vector<ProfileRanges::Range> ProfileRanges::All(const GameContent& content) {
  constexpr int kHeads = GameContent::kHeadCount;
  std::vector<Range> ranges{
      {SU::str_money, 0, INT_MAX},
      {SU::id_player, 1, kHeads},
      {SU::id_player2, 1, kHeads},
      {SU::id_ball, 0, double(content.balls.size()) - 1},
      {SU::id_stadium, 0, double(content.stadiums.size()) - 1},
      {SU::level_user, 1, kCounterMax},
      // Heads chosen for a mode; 0 stands for none chosen yet.
      {SU::value_team_player_wc, 0, kHeads},
      {SU::value_team_ai_wc, 0, kHeads},
      {SU::value_team_ai_friendmatch, 0, kHeads},
      {SU::value_team_player_friendmatch, 0, kHeads},
      {SU::str_value_team_ai_league, 0, kHeads},
      {SU::str_number_daily, 0, 13},
      {SU::str_id_head_open_daily_6, 0, kHeads},
      {SU::str_id_head_open_daily_13, 0, kHeads},
      // The survival run: stages won, at most one per opponent (every head but the player's);
      // lives start at 3.
      {SU::match_survival, 0, kHeads - 1},
      {SU::life_player_survival, 0, 3},
      // The next challenger; one past the last head starts the challengers again.
      {SU::str_nunber_daily_challenge, 1, kHeads + 1},
  };
  for (const std::string* counter : {&SU::win, &SU::draw, &SU::lose, &SU::kn_user, &SU::str_goal, &SU::str_keep_goal,
                                     &SU::str_show_rate, &SU::str_watchads_daily, &SU::str_upgrade_max})
    ranges.push_back({*counter, 0, kCounterMax});
  ranges.push_back({"start_notify", 0, kCounterMax});
  for (int i = 0; i < kHeads; ++i) {
    ranges.push_back({SU::Key(SU::str_win_ai, i), 0, kCounterMax});
    ranges.push_back({SU::Key(SU::level_head, i), 1, 10});
    for (const std::string* points : {&SU::str_point_speed, &SU::str_point_shoot, &SU::str_point_jump})
      ranges.push_back({SU::Key(*points, i), 0, 100});
    // The playing values of a head's character, with room around every value the game gives.
    ranges.push_back({SU::Key(SU::str_speed, i), 0, 1000});
    ranges.push_back({SU::Key(SU::str_shoot, i), 0, 100});
    ranges.push_back({SU::Key(SU::str_jump, i), 0, 100});
    ranges.push_back({SU::Key(SU::str_angle_shoot, i), 0, 90});
  }
  for (int n = 0; n < GameContent::kAchievementCount; ++n) ranges.push_back({SU::Key(SU::str_is_achievement, n), 0, 2});
  return ranges;
}

int ProfileRanges::Apply(SettingsStore& store, const GameContent& content) {
  // Looked up once per key instead of searching the sorted entries.
  std::vector<SettingsStore::Entry> entries = store.Entries();
  auto find = [&](const std::string& key) -> const SettingsStore::Entry* {
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const SettingsStore::Entry& e, const std::string& k) { return e.key < k; });
    return it != entries.end() && it->key == key ? &*it : nullptr;
  };
  int changed = 0;
  for (const Range& r : All(content)) {
    const SettingsStore::Entry* e = find(r.key);
    if (!e) continue;
    if (e->type == SettingsStore::Type::Int) {
      const int fixed = int(std::clamp<double>(e->i, r.min, r.max));
      if (fixed == e->i) continue;
      store.SetInt(r.key, fixed);
    } else if (e->type == SettingsStore::Type::Float) {
      if (!std::isfinite(e->f)) {
        store.DeleteKey(r.key);
      } else {
        const float fixed = float(std::clamp<double>(e->f, r.min, r.max));
        if (fixed == e->f) continue;
        store.SetFloat(r.key, fixed);
      }
    } else {
      continue;  // a text where a number belongs reads as the reader's default already
    }
    DebugLog("profile: \"" + r.key + "\" was out of its range and has been brought back into it");
    ++changed;
  }
  return changed;
}
