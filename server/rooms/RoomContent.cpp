/*
 * Reads the list sizes and the per-head playing limits from four JSON files, then uses those
 * limits to force a set of head values into range. Loading is all or nothing: the first fault
 * fills the error text, when the caller passed one, and yields no content. The heads in
 * head_values.json must match heads.json in number and carry ids equal to their place counted from
 * 1, because later lookups turn an id straight into an index.
 */
#include "rooms/RoomContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Json.h"

namespace rooms {

namespace {

// Parsing runs with exceptions switched off, so malformed text comes back as a discarded value and
// is reported like any other fault.
bool ReadJson(const std::string& path, Json& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = Json::parse(ss.str(), nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    if (error) *error = path + ": not a JSON object";
    return false;
  }
  return true;
}

// Writes n only on success; a missing key, a value that is not an array and an empty array all
// give the same error.
bool ListSize(const std::string& path, const char* key, int& n, std::string* error) {
  Json j;
  if (!ReadJson(path, j, error)) return false;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->empty()) {
    if (error) *error = path + ": " + key + ": must be a non-empty list";
    return false;
  }
  n = int(it->size());
  return true;
}

// NaN compares false with both bounds and would pass through std::clamp unchanged, so it becomes
// lo. Infinity of either sign becomes lo as well, not the nearer bound.
float Clamp1(float v, float lo, float hi) {
  if (!std::isfinite(v)) return lo;
  return std::clamp(v, lo, hi);
}

}  // namespace

std::optional<RoomContent> RoomContent::Load(const std::string& dir, std::string* error) {
  RoomContent c;
  if (!ListSize(dir + "/stadiums.json", "stadiums", c.stadiums_, error) ||
      !ListSize(dir + "/balls.json", "balls", c.balls_, error))
    return std::nullopt;
  int headCount = 0;
  if (!ListSize(dir + "/heads.json", "heads", headCount, error)) return std::nullopt;

  const std::string path = dir + "/head_values.json";
  Json j;
  if (!ReadJson(path, j, error)) return std::nullopt;
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what;
    return std::nullopt;
  };
  if (!j.contains("max_level") || !j["max_level"].is_number_integer() || j["max_level"].get<int>() < 1 ||
      j["max_level"].get<int>() > 100)
    return fail("max_level: must be a whole number 1..100");
  if (!j.contains("angle_per_upgrade") || !j["angle_per_upgrade"].is_number())
    return fail("angle_per_upgrade: must be a number");
  // Level 1 is the fresh head, so max_level 10 means 9 upgrades.
  const int upgrades = j["max_level"].get<int>() - 1;
  const float anglePerUpgrade = j["angle_per_upgrade"].get<float>();
  // A missing "heads" becomes a null value, which fails the array test below with the same message
  // as a wrong count.
  const Json& heads = j.contains("heads") ? j["heads"] : Json();
  if (!heads.is_array() || int(heads.size()) != headCount)
    return fail("heads: must list the " + std::to_string(headCount) + " heads of heads.json");
  for (size_t i = 0; i < heads.size(); ++i) {
    const Json& h = heads[i];
    const std::string at = "heads[" + std::to_string(i) + "]";
    if (!h.is_object() || !h.contains("id") || !h["id"].is_number_integer() || h["id"].get<int>() != int(i) + 1)
      return fail(at + ".id: must be " + std::to_string(i + 1));
    for (const char* k : {"speedPoints", "shootPoints", "jumpPoints", "shootStrength", "shootAngle"})
      if (!h.contains(k) || !h[k].is_number()) return fail(at + "." + k + ": must be a number");
    // The playing values a fresh profile creates for the head; upgrades raise only the shot angle.
    HeadValues base;
    // For example, speedPoints 10 gives velocity 310 and jumpPoints 5 gives jumpForce 9.1.
    base.velocity = h["speedPoints"].get<float>() + 300;
    base.jumpForce = h["jumpPoints"].get<float>() / 100 + 9.05f;
    base.shoot = h["shootStrength"].get<float>();
    base.angleShot = h["shootAngle"].get<float>();
    HeadValues top = base;
    // With 9 upgrades of 0.75 each, a base angle of 50 tops out at 56.75.
    top.angleShot += anglePerUpgrade * float(upgrades);
    c.heads_.push_back({base, top});
  }
  return c;
}

RoomContent RoomContent::ForTests(int heads, int stadiums, int balls) {
  RoomContent c;
  for (int i = 0; i < heads; ++i) c.heads_.push_back({{310, 11, 9.1f, 50}, {310, 11, 9.1f, 56.75f}});
  c.stadiums_ = stadiums;
  c.balls_ = balls;
  return c;
}

// The id must have passed HasHead, since Head indexes without a check. For loaded heads only
// angleShot has a real range; the other three have equal bounds, so whatever comes in is replaced
// by the head's own value.
HeadValues RoomContent::Clamp(int id, HeadValues v) const {
  const HeadRange& r = Head(id);
  auto c = [](float x, float lo, float hi) { return Clamp1(x, lo, hi); };
  return {c(v.velocity, r.min.velocity, r.max.velocity), c(v.shoot, r.min.shoot, r.max.shoot),
          c(v.jumpForce, r.min.jumpForce, r.max.jumpForce), c(v.angleShot, r.min.angleShot, r.max.angleShot)};
}

}  // namespace rooms
