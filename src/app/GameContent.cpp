/*
 * Turns the seven JSON texts of the game's content into one GameContent, or into a single error
 * line naming the file, the place and the broken rule. Load gathers the texts for FromTexts, which
 * parses each one, wraps its root in a Field and passes it to that file's reader. The readers walk
 * down through Field, whose checks throw ContentError at the first bad value; FromTexts catches it
 * and drops the half-filled result. The rest are clamped lookups, helpers for picture names and
 * the slot of the content in use, which SetCurrent must fill before Current is called.
 */
#include "app/GameContent.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "platform/Assets.h"
#include "platform/Json.h"

namespace {

// The order must match kReaders in FromTexts, which pairs file and reader by index.
constexpr const char* kFiles[] = {"heads.json", "balls.json", "shoes.json", "stadiums.json",
                                  "progression.json", "settings.json", "achievements.json"};
// Lower limits for the lists that may grow: a shorter list is refused, a longer one passes.
constexpr int kMinLevels = 20;
constexpr size_t kMinBalls = 8, kMinShoes = 9, kMinStadiums = 6;
constexpr int kMaxNameChars = 20;  // what a roster or menu label can show
constexpr int kMaxMissionChars = 60;  // what one row of the achievement panel can show
constexpr int kMaxPrize = 100000;     // keeps the coin count far from overflowing

// Thrown by a failed check and turned into the one-line error of Load / FromTexts.
struct ContentError {
  std::string message;
};

std::string FilePath(std::string_view file) { return "assets/content/" + std::string(file); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). "é" is stored as C3 A9 and
// counts as 1, so the length limits do not punish accented names.
size_t CodePoints(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
}

// The start of a value's JSON text, at most kExcerptChars long, for an error message. Only as much
// of the value is visited as is shown, so neither a huge nor a deeply nested value costs more.
constexpr size_t kExcerptChars = 40;

// Writes `value` as compact JSON, recursing into lists and objects until `out` is full. `room` is
// the limit for the whole of `out`, not what is left of it, so it is passed down unchanged. The
// length is tested between pieces, so `out` can end up longer; Excerpt makes the final cut.
void AppendExcerpt(const Json& value, std::string& out, size_t room) {
  if (out.size() >= room) return;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < room; ++it) {
      if (!first) out += ',';
      first = false;
      if (value.is_object()) out += Json(it.key()).dump(-1, ' ', true) + ':';
      AppendExcerpt(*it, out, room);
    }
    if (out.size() < room) out += value.is_array() ? ']' : '}';
    return;
  }
  if (value.is_string() && value.get_ref<const std::string&>().size() > room) {
    out += Json(value.get_ref<const std::string&>().substr(0, room)).dump(-1, ' ', true);
    return;
  }
  out += value.dump(-1, ' ', true);  // ASCII only, so cutting it is safe
}

std::string Excerpt(const Json& value) {
  std::string text;
  AppendExcerpt(value, text, kExcerptChars);
  // The dots take three of the 40 places: a text of 41 or more becomes its first 37 characters and
  // "...", one of exactly 40 stays whole.
  if (text.size() > kExcerptChars) text = text.substr(0, kExcerptChars - 3) + "...";
  return text;
}

// Content is a few levels deep; anything far deeper is refused before it is parsed, as the
// library's own copies and dumps of a value recurse once per level.
constexpr int kMaxNesting = 64;

// Where the text first opens its (kMaxNesting + 1)th level, outside strings; npos when it never does.
size_t TooDeepAt(std::string_view text) {
  // Stray closing brackets can take this below zero; the parser refuses such a text afterwards.
  int depth = 0;
  // Brackets inside a string are plain text, and an escaped quote does not end the string, so both
  // states have to be tracked.
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Level 64 still passes; the bracket that would open level 65 is the one reported.
      if (++depth > kMaxNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// "line L, column C" of a byte offset.
std::string Position(std::string_view text, size_t at) {
  // An offset at the very end is allowed: it is where a text that stops too early is reported.
  at = std::min(at, text.size());
  const size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
  const size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// One value inside a content file together with its path ("heads[12].art.skin"), so a failed
// check names exactly where the designer has to look.
class Field {
 public:
  Field(std::string_view file, const Json& value, std::string path = {})
      : file_(file), value_(value), path_(std::move(path)) {}

  // Steps into an object and extends the path: "art" below "heads[12]" becomes "heads[12].art". A
  // missing key is reported under its own path, as there is no value to quote; a value that is no
  // object is reported under the path of this Field.
  Field operator[](std::string_view key) const {
    if (!value_.is_object()) Fail("an object");
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    auto it = value_.find(key);
    if (it == value_.end()) throw ContentError{Prefix(path) + "missing"};
    return Field(file_, *it, std::move(path));
  }

  // The entries of a list, which must hold at least `minCount` and at most `maxCount` of them.
  std::vector<Field> Items(size_t minCount, size_t maxCount = SIZE_MAX) const {
    if (!value_.is_array()) Fail("a list");
    const size_t n = value_.size();
    if (n < minCount || n > maxCount) {
      // Words the limit by its shape: 46 and 46 give "exactly 46", 8 without an upper limit gives
      // "at least 8".
      const std::string rule = minCount == maxCount ? "exactly " + std::to_string(minCount)
                               : maxCount == SIZE_MAX
                                   ? "at least " + std::to_string(minCount)
                                   : std::to_string(minCount) + " to " + std::to_string(maxCount);
      // The number standing next to the noun decides its form: "at least 1 entry", but "1 to 5
      // entries".
      const size_t shown = maxCount == SIZE_MAX ? minCount : maxCount;
      throw ContentError{Prefix(path_) + "must hold " + rule +
                         (shown == 1 ? " entry" : " entries") + " (got " + std::to_string(n) + ")"};
    }
    std::vector<Field> items;
    for (size_t i = 0; i < n; ++i)
      items.emplace_back(file_, value_[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }

  // Accepts whole numbers from `min` to `max`, both included; 3.0 is refused, since the parser
  // stores it as a floating-point value. The comparison is made in long long, so a number too big
  // for int is caught before the cast. The limits themselves must fit an int.
  int Int(long long min, long long max, std::string_view rule) const {
    if (!value_.is_number_integer()) Fail(rule);
    // An unsigned value above LLONG_MAX wraps to a negative one here.
    const long long v = value_.get<long long>();
    // The last test matters for a range that starts below zero: 18446744073709551615 arrives here
    // as -1 and would otherwise pass.
    if (v < min || v > max || (value_.is_number_unsigned() && v < 0)) Fail(rule);
    return static_cast<int>(v);
  }
  int Positive() const { return Int(1, INT_MAX, "a positive whole number"); }

  float Number(double min, double max, std::string_view rule) const {
    if (!value_.is_number()) Fail(rule);
    const double v = value_.get<double>();
    // Compared as double, before narrowing, so a limit typed in the file, such as 0.1, equals the
    // literal and passes. The negated form also refuses NaN, for which both comparisons are false.
    if (!(v >= min && v <= max)) Fail(rule);
    return static_cast<float>(v);
  }

  std::string Name() const { return Text(kMaxNameChars, "a name"); }
  std::string Mission() const { return Text(kMaxMissionChars, "a text"); }

  // The display name is the picture name minus its first two bytes, so the separator between
  // grade and name must be a single byte: a printable ASCII character other than a digit.
  std::string Separator() const {
    constexpr std::string_view rule = "a single printable character that is not a digit";
    if (!value_.is_string()) Fail(rule);
    const auto& s = value_.get_ref<const std::string&>();
    // The range tests come before isdigit, which must not get a negative value: a byte from 0x80
    // up is already refused, whether char is signed or not. A space is allowed.
    if (s.size() != 1 || s[0] < 0x20 || s[0] >= 0x7f || std::isdigit(s[0])) Fail(rule);
    return s;
  }

  // Takes '#' and exactly six hex digits in either case: "#FFd43b" passes, "#fff" does not. The
  // text is kept as written.
  std::string Colour() const {
    constexpr std::string_view rule = "a colour #rrggbb";
    if (!value_.is_string()) Fail(rule);
    const auto& s = value_.get_ref<const std::string&>();
    const bool hex =
        s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
          // The cast is needed because isxdigit is undefined for negative values, which the bytes
          // of non-ASCII characters can be.
          return std::isxdigit(static_cast<unsigned char>(c));
        });
    if (!hex) Fail(rule);
    return s;
  }

  // An http or https address, the only kind the device opens.
  std::string WebAddress() const {
    constexpr std::string_view rule = "an http:// or https:// address";
    if (!value_.is_string()) Fail(rule);
    const auto& s = value_.get_ref<const std::string&>();
    // The schemes are 8 and 7 characters long, so the size tests demand something after them. The
    // match is case-sensitive.
    const bool web = (s.starts_with("https://") && s.size() > 8) || (s.starts_with("http://") && s.size() > 7);
    if (!web || s.find_first_of(" \t\n") != std::string::npos) Fail(rule);
    return s;
  }

  std::string OneOf(std::initializer_list<std::string_view> words) const {
    std::string rule = "one of";
    // "one of" is 6 characters long, so the first word follows a space and the later ones a comma:
    // "one of day, dusk, night".
    for (auto w : words) rule += (rule.size() > 6 ? ", " : " ") + std::string(w);
    if (!value_.is_string()) Fail(rule);
    const auto& s = value_.get_ref<const std::string&>();
    if (std::find(words.begin(), words.end(), s) == words.end()) Fail(rule);
    return s;
  }

  // A one-line text that is not blank and fits its label.
  std::string Text(int maxChars, std::string_view kind) const {
    const std::string rule = std::string(kind) + " of 1 to " + std::to_string(maxChars) + " characters";
    if (!value_.is_string()) Fail(rule);
    const auto& s = value_.get_ref<const std::string&>();
    // An empty string counts as blank too, as the search finds nothing in it.
    const bool blank = s.find_first_not_of(" \t") == std::string::npos;
    if (blank || s.find('\n') != std::string::npos || CodePoints(s) > size_t(maxChars)) Fail(rule);
    return s;
  }

  // `rule` has to read on after "must be". The function does not return, so callers use the value
  // after it as checked.
  [[noreturn]] void Fail(std::string_view rule) const {
    throw ContentError{Prefix(path_) + "must be " + std::string(rule) + " (got " + Excerpt(value_) + ")"};
  }

 private:
  std::string Prefix(const std::string& path) const {
    return FilePath(file_) + ": " + (path.empty() ? "" : path + ": ");
  }

  // A Field owns just its path. The file name and the parsed document must outlive it and each
  // Field taken from it.
  std::string_view file_;
  const Json& value_;
  std::string path_;
};

// Reports both too deep nesting and a syntax error as ContentError, the one type FromTexts
// catches.
Json Parse(std::string_view file, const std::string& text) {
  if (const size_t at = TooDeepAt(text); at != std::string_view::npos)
    throw ContentError{FilePath(file) + ": " + Position(text, at) + ": nested more than " +
                       std::to_string(kMaxNesting) + " levels deep"};
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Line and column from the byte offset; the library's own reason without its echo of the
    // input, which may hold raw control characters or broken UTF-8.
    const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    // The library puts an id and its own position before the reason and "; last read" with the
    // input after it; both are cut off. If a marker is not found, that end of the text stays as it
    // is.
    std::string reason = e.what();
    if (auto p = reason.find("column "); p != std::string::npos)
      if (auto colon = reason.find(": ", p); colon != std::string::npos)
        reason = reason.substr(colon + 2);
    reason = reason.substr(0, reason.find("; last read"));
    throw ContentError{FilePath(file) + ": " + Position(text, at) + ": invalid JSON (" + reason + ")"};
  }
}

void ReadHeads(const Field& root, GameContent& c) {
  // Read before the heads, since each picture name below is built with it.
  c.separator = root["separator"].Separator();

  int index = 0;
  for (const Field& h : root["heads"].Items(GameContent::kHeadCount, GameContent::kHeadCount)) {
    HeadInfo head;
    ++index;
    // The id must equal the position in the list, because Head(id) reads heads[id - 1] without
    // searching.
    head.id = h["id"].Int(index, index, std::to_string(index) + ", ids run 1..46 in order");
    head.grade = h["grade"].Int(0, 9, "a single digit 0..9");
    head.name = h["name"].Name();
    // DisplayName and StarGrade take this apart by position: one digit, one separator byte, then
    // the name. A grade of two digits would shift the name.
    head.pictureName = std::to_string(head.grade) + c.separator + head.name;
    head.price = h["price"].Positive();

    const Field art = h["art"];
    HeadArt& a = head.art;
    // The words listed in these calls are the whole choice; a new one must be added here before a
    // file can use it.
    a.face = art["face"].OneOf({"round", "oval", "square", "long", "heart"});
    a.skin = art["skin"].Colour();
    a.hair = art["hair"].OneOf({"short", "spiky", "afro", "bald", "mohawk", "long", "curly", "buzz",
                                "ponytail", "bun", "cap", "slick"});
    a.hairColor = art["hairColor"].Colour();
    a.eyes = art["eyes"].OneOf({"dot", "wide", "sleepy", "angry", "happy"});
    a.eyeColor = art["eyeColor"].Colour();
    a.brows = art["brows"].OneOf({"thin", "thick", "angry", "none"});
    a.mouth = art["mouth"].OneOf({"smile", "grin", "open", "flat", "smirk"});
    a.facialHair = art["facialHair"].OneOf({"none", "beard", "moustache", "goatee", "stubble"});
    a.accessory =
        art["accessory"].OneOf({"none", "headband", "glasses", "sunglasses", "earring", "bandana"});
    a.accessoryColor = art["accessoryColor"].Colour();
    a.kit = art["kit"].Colour();
    a.kitTrim = art["kitTrim"].Colour();
    a.kitPattern = art["kitPattern"].OneOf({"plain", "stripes", "hoops", "sash", "halves"});

    const Field voice = h["voice"];
    head.voice.pitch = voice["pitch"].Number(0.5, 2.0, "a number 0.5..2");
    head.voice.syllables = voice["syllables"].Int(1, 5, "a whole number 1..5");
    c.heads.push_back(std::move(head));
  }
}

void ReadBalls(const Field& root, GameContent& c) {
  for (const Field& b : root["balls"].Items(kMinBalls)) {
    const Field art = b["art"];
    // The braces fill BallInfo by position. Its members are all strings, so reordering them would
    // mix up the values without a compile error.
    c.balls.push_back(
        {b["name"].Name(), art["base"].Colour(), art["patch"].Colour(),
         art["pattern"].OneOf({"pentagons", "stripes", "stars", "swirl", "panels", "beach"})});
  }
}

void ReadShoes(const Field& root, GameContent& c) {
  for (const Field& s : root["shoes"].Items(kMinShoes)) {
    const Field art = s["art"];
    // Filled by position as well: name, color, sole, stripe.
    c.shoes.push_back(
        {s["name"].Name(), art["color"].Colour(), art["sole"].Colour(), art["stripe"].Colour()});
  }
}

void ReadStadiums(const Field& root, GameContent& c) {
  for (const Field& s : root["stadiums"].Items(kMinStadiums)) {
    StadiumInfo st;
    st.name = s["name"].Name();
    const Field art = s["art"];
    st.skyTop = art["skyTop"].Colour();
    st.skyBottom = art["skyBottom"].Colour();
    st.stand = art["stand"].Colour();
    for (const Field& colour : art["crowd"].Items(1)) st.crowd.push_back(colour.Colour());
    st.grass = art["grass"].Colour();
    st.grassStripe = art["grassStripe"].Colour();
    st.time = art["time"].OneOf({"day", "dusk", "night"});
    st.roof = art["roof"].OneOf({"none", "arch", "flat"});
    const Field clip = s["crowdClip"];
    st.crowdRoar = clip["roar"].Number(0, 1, "a number 0..1");
    // The lower limit keeps the tempo above zero: 0.1 is a beat every 10 seconds, 8 is one every
    // 0.125 seconds.
    st.crowdChant = clip["chant"].Number(0.1, 8, "a number 0.1..8 (beats per second)");
    c.stadiums.push_back(std::move(st));
  }
}

void ReadProgression(const Field& root, GameContent& c) {
  // This table may be longer than the minimum, as ExperienceToPass adapts to its size; the upgrade
  // prices below have a fixed count.
  for (const Field& e : root["kn_level_user"].Items(kMinLevels))
    c.kn_level_user.push_back(e.Positive());
  for (const Field& p :
       root["upgrade_prices"].Items(GameContent::kUpgradeLevels, GameContent::kUpgradeLevels))
    c.upgrade_prices.push_back(p.Positive());
  c.champion_cup_prize = root["champion_cup_prize"].Int(1, kMaxPrize, "a whole number 1..100000");
}

void ReadSettings(const Field& root, GameContent& c) {
  c.policy_url = root["policy_url"].WebAddress();
  c.store_url = root["store_url"].WebAddress();
}

void ReadAchievements(const Field& root, GameContent& c) {
  const size_t count = GameContent::kAchievementCount;
  // The file's rows carry no number: an achievement is known by its position, so moving a row
  // gives its mission and reward to another number.
  for (const Field& a : root["achievements"].Items(count, count))
    c.achievements.push_back({a["mission"].Mission(), a["reward"].Int(1, kMaxPrize, "a whole number 1..100000")});
}

}  // namespace

// Stops at the first error, so one message is reported per run. `error` may be null and is left
// untouched on success; entries of `files` under other names are ignored.
std::optional<GameContent> GameContent::FromTexts(const std::map<std::string, std::string>& files,
                                                  std::string* error) {
  using Reader = void (*)(const Field&, GameContent&);
  constexpr Reader kReaders[] = {ReadHeads,       ReadBalls,    ReadShoes,       ReadStadiums,
                                 ReadProgression, ReadSettings, ReadAchievements};
  GameContent content;
  try {
    for (size_t i = 0; i < std::size(kFiles); ++i) {
      auto it = files.find(kFiles[i]);
      if (it == files.end()) throw ContentError{FilePath(kFiles[i]) + ": file missing"};
      // Must live until the reader returns, as the Fields refer into it; the readers copy out what
      // they keep.
      const Json json = Parse(kFiles[i], it->second);
      kReaders[i](Field(kFiles[i], json), content);
    }
  } catch (const ContentError& e) {
    if (error) *error = e.message;
    return std::nullopt;
  }
  return content;
}

std::optional<GameContent> GameContent::Load(std::string* error) {
  std::map<std::string, std::string> files;
  for (const char* name : kFiles) {
    // A file that cannot be read ends the load here, before any text is parsed.
    auto text = ReadContentFile(name, error);
    if (!text) return std::nullopt;
    files.emplace(name, std::move(*text));
  }
  return FromTexts(files, error);
}

// Id 0 gives the first head and 99 the last. The list must not be empty, since clamp needs an
// upper limit of at least 1; ReadHeads ensures this by demanding 46 entries.
const HeadInfo& GameContent::Head(int id) const {
  return heads[std::clamp(id, 1, static_cast<int>(heads.size())) - 1];
}

// With 20 entries, level 25 reads index 19 and level 0 reads index 0.
int GameContent::ExperienceToPass(int level) const {
  return kn_level_user[std::clamp(level, 1, static_cast<int>(kn_level_user.size())) - 1];
}

int GameContent::UpgradePrice(int level) const {
  return upgrade_prices[std::clamp(level, 1, static_cast<int>(upgrade_prices.size())) - 1];
}

// Cutting at most the actual length keeps substr from throwing on a name shorter than two bytes,
// which gives an empty string.
std::string GameContent::DisplayName(std::string_view pictureName) {
  return std::string(pictureName.substr(std::min<size_t>(2, pictureName.size())));
}

// Looks at the first character alone, so "12" gives 1.
int GameContent::StarGrade(std::string_view pictureName) {
  if (pictureName.empty() || !std::isdigit(static_cast<unsigned char>(pictureName[0]))) return 0;
  return pictureName[0] - '0';
}

// Counts the tiers whose last id lies below `headId`: 10 gives 0, 11 gives 1, and 39 passes all
// four limits and gives 4.
int GameContent::Tier(int headId) {
  constexpr int kLastIdOfTier[] = {10, 20, 30, 38};
  int tier = 0;
  while (tier < 4 && headId > kLastIdOfTier[tier]) ++tier;
  return tier;
}

// A static inside a function is made at the first call, so its use does not depend on the order in
// which source files are initialised.
static std::optional<GameContent>& CurrentSlot() {
  static std::optional<GameContent> current;
  return current;
}

const GameContent& GameContent::Current() {
  assert(CurrentSlot() && "start-up loads the content before any scene");
  return *CurrentSlot();
}

// Replaces the lists of the previous content, so references to its entries must not be kept across
// this call.
void GameContent::SetCurrent(GameContent content) { CurrentSlot() = std::move(content); }
