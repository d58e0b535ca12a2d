#include "Content.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace soundgen {

namespace {

using nlohmann::json;

constexpr std::size_t kHeads = 46;
constexpr std::size_t kMinStadiums = 6;

// One value inside a content file, with the path that leads to it, so every error can say
// exactly which file and field is wrong.
class Field {
 public:
  Field(const json& value, std::string file, std::string path)
      : value_(value), file_(std::move(file)), path_(std::move(path)) {}

  Field operator[](std::string_view key) const {
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_.is_object()) Fail("expected an object");
    const auto it = value_.find(key);
    if (it == value_.end()) Field(value_, file_, path).Fail("missing");
    return Field(*it, file_, path);
  }

  std::vector<Field> List() const {
    if (!value_.is_array()) Fail("expected a list");
    std::vector<Field> items;
    for (std::size_t i = 0; i < value_.size(); ++i)
      items.emplace_back(value_[i], file_, path_ + "[" + std::to_string(i) + "]");
    return items;
  }

  int Integer(int lo, int hi) const {
    if (!value_.is_number_integer() || value_.get<long long>() < lo || value_.get<long long>() > hi)
      Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", found " + value_.dump());
    return value_.get<int>();
  }

  // `loOpen` leaves the lower bound out of the range.
  double Number(double lo, double hi, bool loOpen = false) const {
    const bool ok = value_.is_number() && (loOpen ? value_.get<double>() > lo : value_.get<double>() >= lo) &&
                    value_.get<double>() <= hi;
    if (!ok) {
      std::ostringstream range;
      range << (loOpen ? "above " : "from ") << lo << (loOpen ? " up to " : " to ") << hi;
      Fail("expected a number " + range.str() + ", found " + value_.dump());
    }
    return value_.get<double>();
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + what);
  }

 private:
  const json& value_;
  std::string file_, path_;
};

json ReadJson(const std::filesystem::path& dir, const std::string& file) {
  std::ifstream in(dir / file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot open " + (dir / file).string());
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw ContentError(file + ": not valid JSON (" + e.what() + ")");
  }
}

}  // namespace

Content LoadContent(const std::filesystem::path& dir) {
  Content content;

  const json heads = ReadJson(dir, "heads.json");
  const Field headList = Field(heads, "heads.json", "")["heads"];
  const std::vector<Field> headEntries = headList.List();
  if (headEntries.size() != kHeads)
    headList.Fail("expected " + std::to_string(kHeads) + " heads, found " + std::to_string(headEntries.size()));
  for (const Field& entry : headEntries) {
    const int expected = static_cast<int>(content.heads.size()) + 1;
    const int id = entry["id"].Integer(1, static_cast<int>(kHeads));
    if (id != expected)
      entry["id"].Fail("expected " + std::to_string(expected) + " (ids run 1, 2, 3 ... in order)");
    const Field voice = entry["voice"];
    content.heads.push_back({id, voice["pitch"].Number(0.5, 2.0), voice["syllables"].Integer(1, 5)});
  }

  const json stadiums = ReadJson(dir, "stadiums.json");
  const Field stadiumList = Field(stadiums, "stadiums.json", "")["stadiums"];
  const std::vector<Field> stadiumEntries = stadiumList.List();
  if (stadiumEntries.size() < kMinStadiums)
    stadiumList.Fail("expected at least " + std::to_string(kMinStadiums) + " stadiums, found " +
                     std::to_string(stadiumEntries.size()));
  for (const Field& entry : stadiumEntries) {
    const Field clip = entry["crowdClip"];
    // A chant faster than ten beats a second is no longer a chant but a buzz.
    content.stadiums.push_back({clip["roar"].Number(0, 1), clip["chant"].Number(0, 10, true)});
  }
  return content;
}

}  // namespace soundgen
