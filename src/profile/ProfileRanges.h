#pragma once
// The valid range of every number the profile keeps. The profile is a file on the player's device
// and can be edited; a value outside its range (a negative visit count, coins at the top of the
// int range, a head id of 1000) would otherwise divide by zero, wrap round or index past a
// table. At start-up every stored number is brought into its range, so each reader can trust
// what it reads; a value that is no number at all (a NaN float) is removed, and its reader's
// default applies.
#include <string>
#include <vector>

class SettingsStore;
class GameContent;

class ProfileRanges {
 public:
  // Counters stop here, far below the int limit, so adding to one can never wrap it.
  static constexpr int kCounterMax = 1000000000;

  struct Range {
    std::string key;
    double min, max;
  };
  // Every ranged key with its range, for the content in use.
  static std::vector<Range> All(const GameContent& content);

  // Brings every stored value into its range; returns how many it changed.
  static int Apply(SettingsStore& store, const GameContent& content);
};
