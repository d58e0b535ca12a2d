#pragma once
// The online lobby's amounts, read from assets/content/online.json at start and checked there:
// the stakes on the coin buttons of the match rooms and the entry fees on the tournament buttons.
#include <optional>
#include <string>
#include <vector>

struct OnlineContent {
  std::vector<int> stakes;
  std::vector<int> tournament_fees;

  // On failure returns nullopt with one line naming the file and the field in *error.
  static std::optional<OnlineContent> Load(std::string* error);
  static std::optional<OnlineContent> FromText(const std::string& text, std::string* error);
  static const OnlineContent& Current();
  static void SetCurrent(OnlineContent content);
};
