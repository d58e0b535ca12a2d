/*
 * Reads and changes the stored coin count; a negative count reads as 0, and taking 300 from 100
 * stores 0.
 */
#include "profile/Coins.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

int Coins::Balance() { return std::max(Prefs().GetInt(StringUtils::str_money, 0), 0); }

void Coins::Add(int coins) {
  Prefs().SetInt(StringUtils::str_money, std::max(SaturatingAdd(Balance(), coins), 0));
}

int Coins::SaturatingAdd(int a, int b) {
  // Widening to 64 bits first keeps the sum itself from overflowing before the clamp.
  return int(std::clamp<int64_t>(int64_t(a) + int64_t(b), INT_MIN, INT_MAX));
}
