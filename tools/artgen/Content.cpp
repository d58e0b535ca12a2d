#include "Content.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

using nlohmann::json;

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

  std::vector<Field> List(std::size_t minCount) const {
    if (!value_.is_array()) Fail("expected a list");
    if (value_.size() < minCount)
      Fail("expected at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries") +
           ", found " + std::to_string(value_.size()));
    std::vector<Field> items;
    for (std::size_t i = 0; i < value_.size(); ++i)
      items.emplace_back(value_[i], file_, path_ + "[" + std::to_string(i) + "]");
    return items;
  }

  std::int64_t Integer() const {
    if (!value_.is_number_integer()) Fail("expected a whole number");
    if (value_.is_number_unsigned() && value_.get<std::uint64_t>() > INT64_MAX)
      Fail("out of range: " + value_.dump());
    return value_.get<std::int64_t>();
  }

  Color Colour() const {
    if (value_.is_string())
      if (auto c = Color::FromHex(value_.get<std::string>())) return *c;
    Fail("expected a colour \"#rrggbb\", found " + value_.dump());
  }

  template <class E>
  E OneOf(std::initializer_list<std::pair<std::string_view, E>> choices) const {
    if (value_.is_string())
      for (const auto& [name, e] : choices)
        if (value_.get<std::string>() == name) return e;
    std::string names;
    for (const auto& choice : choices) names += (names.empty() ? "" : ", ") + std::string(choice.first);
    Fail("expected one of " + names + ", found " + value_.dump());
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
  if (!in) throw ContentError(file + ": cannot be opened");
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw ContentError(file + ": not valid JSON (" + e.what() + ")");
  }
}

HeadArt ReadHead(const Field& entry, int expectedId) {
  HeadArt h;
  if (entry["id"].Integer() != expectedId)
    entry["id"].Fail("expected " + std::to_string(expectedId) + " (ids run 1, 2, 3 ... in order)");
  h.id = expectedId;
  const Field art = entry["art"];
  h.face = art["face"].OneOf<Face>({{"round", Face::Round}, {"oval", Face::Oval},
                                    {"square", Face::Square}, {"long", Face::Long},
                                    {"heart", Face::Heart}});
  h.skin = art["skin"].Colour();
  h.hair = art["hair"].OneOf<Hair>(
      {{"short", Hair::Short}, {"spiky", Hair::Spiky}, {"afro", Hair::Afro}, {"bald", Hair::Bald},
       {"mohawk", Hair::Mohawk}, {"long", Hair::Long}, {"curly", Hair::Curly}, {"buzz", Hair::Buzz},
       {"ponytail", Hair::Ponytail}, {"bun", Hair::Bun}, {"cap", Hair::Cap}, {"slick", Hair::Slick}});
  h.hairColor = art["hairColor"].Colour();
  h.eyes = art["eyes"].OneOf<Eyes>({{"dot", Eyes::Dot}, {"wide", Eyes::Wide}, {"sleepy", Eyes::Sleepy},
                                    {"angry", Eyes::Angry}, {"happy", Eyes::Happy}});
  h.eyeColor = art["eyeColor"].Colour();
  h.brows = art["brows"].OneOf<Brows>(
      {{"thin", Brows::Thin}, {"thick", Brows::Thick}, {"angry", Brows::Angry}, {"none", Brows::None}});
  h.mouth = art["mouth"].OneOf<Mouth>({{"smile", Mouth::Smile}, {"grin", Mouth::Grin},
                                       {"open", Mouth::Open}, {"flat", Mouth::Flat},
                                       {"smirk", Mouth::Smirk}});
  h.facialHair = art["facialHair"].OneOf<FacialHair>(
      {{"none", FacialHair::None}, {"beard", FacialHair::Beard}, {"moustache", FacialHair::Moustache},
       {"goatee", FacialHair::Goatee}, {"stubble", FacialHair::Stubble}});
  h.accessory = art["accessory"].OneOf<Accessory>(
      {{"none", Accessory::None}, {"headband", Accessory::Headband}, {"glasses", Accessory::Glasses},
       {"sunglasses", Accessory::Sunglasses}, {"earring", Accessory::Earring},
       {"bandana", Accessory::Bandana}});
  h.accessoryColor = art["accessoryColor"].Colour();
  h.kit = art["kit"].Colour();
  h.kitTrim = art["kitTrim"].Colour();
  h.kitPattern = art["kitPattern"].OneOf<KitPattern>(
      {{"plain", KitPattern::Plain}, {"stripes", KitPattern::Stripes}, {"hoops", KitPattern::Hoops},
       {"sash", KitPattern::Sash}, {"halves", KitPattern::Halves}});
  return h;
}

BallArt ReadBall(const Field& entry) {
  const Field art = entry["art"];
  return {art["base"].Colour(), art["patch"].Colour(),
          art["pattern"].OneOf<BallPattern>(
              {{"pentagons", BallPattern::Pentagons}, {"stripes", BallPattern::Stripes},
               {"stars", BallPattern::Stars}, {"swirl", BallPattern::Swirl},
               {"panels", BallPattern::Panels}, {"beach", BallPattern::Beach}})};
}

ShoeArt ReadShoe(const Field& entry) {
  const Field art = entry["art"];
  return {art["color"].Colour(), art["sole"].Colour(), art["stripe"].Colour()};
}

StadiumArt ReadStadium(const Field& entry) {
  const Field art = entry["art"];
  StadiumArt s;
  s.skyTop = art["skyTop"].Colour();
  s.skyBottom = art["skyBottom"].Colour();
  s.stand = art["stand"].Colour();
  for (const Field& c : art["crowd"].List(1)) s.crowd.push_back(c.Colour());
  s.grass = art["grass"].Colour();
  s.grassStripe = art["grassStripe"].Colour();
  s.time = art["time"].OneOf<TimeOfDay>(
      {{"day", TimeOfDay::Day}, {"dusk", TimeOfDay::Dusk}, {"night", TimeOfDay::Night}});
  s.roof = art["roof"].OneOf<Roof>({{"none", Roof::None}, {"arch", Roof::Arch}, {"flat", Roof::Flat}});
  return s;
}

// Loads one file's list: `minCount` is the least number of entries the game needs.
template <class Read>
void ReadList(const std::filesystem::path& dir, const std::string& file, const char* key,
              std::size_t minCount, Read read) {
  const json doc = ReadJson(dir, file);
  const Field root(doc, file, "");
  for (const Field& entry : root[key].List(minCount)) read(entry);
}

}  // namespace

Content LoadContent(const std::filesystem::path& dir) {
  Content c;
  // Picture names carry the head id with two digits.
  ReadList(dir, "heads.json", "heads", 1, [&](const Field& e) {
    if (c.heads.size() == 99) e.Fail("more than 99 heads");
    c.heads.push_back(ReadHead(e, static_cast<int>(c.heads.size()) + 1));
  });
  ReadList(dir, "balls.json", "balls", 8, [&](const Field& e) { c.balls.push_back(ReadBall(e)); });
  ReadList(dir, "shoes.json", "shoes", 9, [&](const Field& e) { c.shoes.push_back(ReadShoe(e)); });
  ReadList(dir, "stadiums.json", "stadiums", 6,
           [&](const Field& e) { c.stadiums.push_back(ReadStadium(e)); });
  return c;
}

}  // namespace artgen
