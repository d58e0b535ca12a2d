/*
 * Turns the lobby's amounts file into two checked lists and holds the set in use. Load reads the
 * text and hands it to FromText, which has ReadAmounts check each list; the first problem ends the
 * load. Neither touches the current set, so a loaded result counts only after SetCurrent.
 */
#include "online/OnlineContent.h"

#include "platform/Assets.h"
#include "platform/Json.h"

namespace {

constexpr const char* kFile = "online.json";
constexpr int kMaxAmount = 10'000'000;  // the largest amount a room name may carry

// The built-in amounts serve until SetCurrent replaces them.
OnlineContent& Slot() {
  static OnlineContent content{{100, 250, 500, 1000}, {500, 1000}};
  return content;
}

bool ReadAmounts(const Json& json, const char* key, size_t most, std::vector<int>* out, std::string* error) {
  auto fail = [&](const std::string& field, const std::string& what) {
    *error = std::string("assets/content/") + kFile + ": " + field + ": " + what;
    return false;
  };
  if (!json.contains(key) || !json[key].is_array()) return fail(key, "must be a list of coin amounts");
  const Json& list = json[key];
  if (list.empty() || list.size() > most)
    return fail(key, "needs 1 to " + std::to_string(most) + " amounts");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& v = list[i];
    // The type is tested first, so 2.5 or a quoted "100" is refused before it is read as a number.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kMaxAmount)
      return fail(std::string(key) + "[" + std::to_string(i) + "]",
                  "must be a whole number of coins from 1 to " + std::to_string(kMaxAmount));
    // Compares with all of *out, so the caller must pass it empty. In [100, 250, 100] the last
    // entry fails as [2].
    for (int earlier : *out)
      if (earlier == v.get<int>()) return fail(std::string(key) + "[" + std::to_string(i) + "]", "appears twice");
    out->push_back(v.get<int>());
  }
  return true;
}

}  // namespace

std::optional<OnlineContent> OnlineContent::Load(std::string* error) {
  std::optional<std::string> text = ReadContentFile(kFile, error);
  if (!text) return std::nullopt;
  return FromText(*text, error);
}

std::optional<OnlineContent> OnlineContent::FromText(const std::string& text, std::string* error) {
  // Exceptions are off, so bad syntax gives a discarded value and shares the error below.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *error = std::string("assets/content/") + kFile + ": not a JSON object";
    return std::nullopt;
  }
  OnlineContent content;
  if (!ReadAmounts(json, "stakes", 6, &content.stakes, error)) return std::nullopt;
  if (!ReadAmounts(json, "tournament_fees", 3, &content.tournament_fees, error)) return std::nullopt;
  return content;
}

const OnlineContent& OnlineContent::Current() { return Slot(); }
void OnlineContent::SetCurrent(OnlineContent content) { Slot() = std::move(content); }
