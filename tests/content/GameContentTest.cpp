/*
 * Checks the loading of the game's content from JSON: the shipped files must load and keep the
 * roster's order, and damaged ones must be refused with a single line that names the file and the
 * place. The error tests take the shipped texts, spoil one in memory and pass the whole set to
 * GameContent::FromTexts, so the files on disk are never changed. Errors are compared by their
 * start or in full, which ties the tables here to the loader's wording. The last tests cover the
 * picture-name helpers, the tiers and lookups beyond the ends of the tables.
 */
#include "app/GameContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "platform/Assets.h"
#include "platform/Json.h"

namespace {

// FromTexts refuses a set that lacks a file, as MissingFileIsNamed shows, so a newly required file
// has to be listed here too.
const char* const kFiles[] = {"heads.json", "balls.json", "shoes.json", "stadiums.json",
                              "progression.json", "settings.json", "achievements.json"};

// The shipped content files, as texts keyed by file name.
std::map<std::string, std::string> ShippedTexts() {
  std::map<std::string, std::string> files;
  for (const char* name : kFiles) {
    std::string error;
    auto text = ReadContentFile(name, &error);
    EXPECT_TRUE(text) << error;
    // An unreadable file still gets an entry, with empty text, so that the map keeps all its keys
    // and the failed expectation above tells the cause.
    files[name] = text.value_or("");
  }
  return files;
}

TEST(GameContent, ShippedFilesLoad) {
  std::string error;
  auto content = GameContent::Load(&error);
  // Has to stop the test on failure, since everything below reads through content.
  ASSERT_TRUE(content) << error;

  // Heads and upgrade prices are exact because the loader accepts no other number; the other lists
  // may grow, so only their lower bound is checked.
  ASSERT_EQ(content->heads.size(), 46u);
  EXPECT_GE(content->balls.size(), 8u);
  EXPECT_GE(content->shoes.size(), 9u);
  EXPECT_GE(content->stadiums.size(), 6u);
  EXPECT_GE(content->kn_level_user.size(), 50u);
  EXPECT_EQ(content->upgrade_prices.size(), 10u);
  EXPECT_EQ(content->Head(1).pictureName, "1_Tico Barros");
}

// Properties of the shipped roster that the loader leaves to the designer but the game relies on:
// grades and prices climb with the tiers, and no two heads look or are called alike.
TEST(GameContent, ShippedRosterClimbsAndIsDistinct) {
  std::string error;
  auto content = GameContent::Load(&error);
  ASSERT_TRUE(content) << error;

  std::set<std::string> names;
  std::set<std::tuple<std::string, std::string, std::string>> looks;
  for (const HeadInfo& head : content->heads) {
    SCOPED_TRACE(head.pictureName);
    // Name and grade are stored twice, as fields and inside the picture name: "1_Tico Barros" must
    // go with the name "Tico Barros" and grade 1.
    EXPECT_EQ(GameContent::DisplayName(head.pictureName), head.name);
    EXPECT_EQ(GameContent::StarGrade(head.pictureName), head.grade);
    // insert().second is false when the value was already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(head.name).second) << "name used twice";
    EXPECT_TRUE(looks.insert({head.art.hair, head.art.hairColor, head.art.kit}).second)
        << "hair and kit used twice";
    // Ids start at 1, so the first head has no predecessor to compare with.
    if (head.id > 1) {
      const HeadInfo& previous = content->Head(head.id - 1);
      EXPECT_GE(head.grade, previous.grade);
      EXPECT_GE(head.price, previous.price);
      // Inside a tier equal grades are fine, but head 11, the first of tier 1, must have a higher
      // grade than head 10.
      if (GameContent::Tier(head.id) != GameContent::Tier(previous.id)) {
        EXPECT_GT(head.grade, previous.grade) << "a new tier starts at a higher grade";
      }
    }
  }
  // Levels may repeat a value but not fall.
  EXPECT_TRUE(std::is_sorted(content->kn_level_user.begin(), content->kn_level_user.end()));
  // With greater_equal, adjacent_find stops at the first pair that does not strictly rise, so two
  // equal prices in a row fail here although they would pass is_sorted.
  EXPECT_TRUE(std::adjacent_find(content->upgrade_prices.begin(), content->upgrade_prices.end(),
                                 std::greater_equal<>()) == content->upgrade_prices.end())
      << "upgrade prices must rise";
}

// One change to one shipped file, and the error it must cause.
struct BrokenCase {
  const char* file;
  const char* pointer;        // JSON pointer of the mutated value
  std::optional<Json> value;  // nullopt: remove it
  const char* expected;       // the error, after "assets/content/<file>: ", starts with this
};

class BrokenContent : public testing::TestWithParam<BrokenCase> {};

// Changes the parsed file at the pointer, writes it back as text and loads the whole set; the
// other files stay valid, so the error can only come from this change.
TEST_P(BrokenContent, IsRejectedNamingFileAndField) {
  const BrokenCase& c = GetParam();
  auto files = ShippedTexts();
  Json json = Json::parse(files[c.file]);
  const Json::json_pointer pointer(c.pointer);
  if (c.value) {
    // Writing also covers two special pointers: an index equal to the list's size appends, as
    // /heads/46 does with a 47th head, and the empty pointer replaces the whole document.
    json[pointer] = *c.value;
  } else if (Json& parent = json[pointer.parent_pointer()]; parent.is_array()) {
    // A list element is erased by number and an object member by key, so the last part of the
    // pointer is converted only for lists.
    parent.erase(std::stoul(pointer.back()));
  } else {
    parent.erase(pointer.back());
  }
  files[c.file] = json.dump(2);

  std::string error;
  EXPECT_FALSE(GameContent::FromTexts(files, &error));
  // rfind from position 0 matches only at the very start, so this is a prefix test. An expectation
  // that ends after the field name leaves the rest of the message open.
  EXPECT_EQ(error.rfind("assets/content/" + std::string(c.file) + ": " + c.expected, 0), 0u)
      << error;
  // Holds even if the rejected value has a line break in it, as one of the mission texts does.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// List indexes count from 0 but head ids from 1, so /heads/3 must have id 4. The price of
// 3000000000 is beyond a signed 32-bit integer and must be refused, not wrapped. Cases that remove
// an entry take the last one, which keeps the ids before it in order. For balls, shoes and
// stadiums they need a shipped list at exactly its minimum: dropping /balls/7 leaves 7 of 8, so
// once a ninth ball ships that case has to remove more to fail.
INSTANTIATE_TEST_SUITE_P(
    OneFieldEach, BrokenContent,
    testing::Values(
        BrokenCase{"heads.json", "/heads/12/grade", 12,
                   "heads[12].grade: must be a single digit 0..9 (got 12)"},
        BrokenCase{"heads.json", "/heads/12/grade", 1.5, "heads[12].grade: "},
        BrokenCase{"heads.json", "/heads/3/id", 5,
                   "heads[3].id: must be 4, ids run 1..46 in order (got 5)"},
        BrokenCase{"heads.json", "/heads/45", std::nullopt,
                   "heads: must hold exactly 46 entries (got 45)"},
        BrokenCase{"heads.json", "/heads/46", Json::parse(R"({"id": 47})"),
                   "heads: must hold exactly 46 entries (got 47)"},
        BrokenCase{"heads.json", "/heads", Json::object(), "heads: must be a list"},
        BrokenCase{"heads.json", "/separator", "12", "separator: "},
        BrokenCase{"heads.json", "/separator", std::nullopt, "separator: missing"},
        BrokenCase{"heads.json", "/heads/0/name", "", "heads[0].name: "},
        BrokenCase{"heads.json", "/heads/0/name", "   ", "heads[0].name: "},
        BrokenCase{"heads.json", "/heads/0/name", "Bartholomew Kowalczyk-Smith",
                   "heads[0].name: must be a name of 1 to 20 characters"},
        BrokenCase{"heads.json", "/heads/7/price", 0, "heads[7].price: "},
        BrokenCase{"heads.json", "/heads/7/price", "500", "heads[7].price: "},
        BrokenCase{"heads.json", "/heads/7/price", 3000000000LL, "heads[7].price: "},
        BrokenCase{"heads.json", "/heads/2/art/skin", "#12345", "heads[2].art.skin: "},
        BrokenCase{"heads.json", "/heads/2/art/kit", "red", "heads[2].art.kit: "},
        BrokenCase{"heads.json", "/heads/4/art/hair", "dreadlocks",
                   "heads[4].art.hair: must be one of short, spiky,"},
        BrokenCase{"heads.json", "/heads/9/art", std::nullopt, "heads[9].art: missing"},
        BrokenCase{"heads.json", "/heads/9/voice/pitch", 3.0, "heads[9].voice.pitch: "},
        BrokenCase{"heads.json", "/heads/9/voice/syllables", 0, "heads[9].voice.syllables: "},
        BrokenCase{"balls.json", "/balls/7", std::nullopt,
                   "balls: must hold at least 8 entries (got 7)"},
        BrokenCase{"balls.json", "/balls/1/art/pattern", "dots", "balls[1].art.pattern: "},
        BrokenCase{"shoes.json", "/shoes/8", std::nullopt,
                   "shoes: must hold at least 9 entries (got 8)"},
        BrokenCase{"shoes.json", "/shoes/0/art/sole", "#gggggg", "shoes[0].art.sole: "},
        BrokenCase{"stadiums.json", "/stadiums/5", std::nullopt,
                   "stadiums: must hold at least 6 entries (got 5)"},
        BrokenCase{"stadiums.json", "/stadiums/2/art/crowd/1", "blue",
                   "stadiums[2].art.crowd[1]: "},
        BrokenCase{"stadiums.json", "/stadiums/2/art/crowd", Json::array(),
                   "stadiums[2].art.crowd: "},
        BrokenCase{"stadiums.json", "/stadiums/0/art/time", "noon", "stadiums[0].art.time: "},
        BrokenCase{"stadiums.json", "/stadiums/0/crowdClip/roar", 1.5,
                   "stadiums[0].crowdClip.roar: "},
        BrokenCase{"progression.json", "/kn_level_user/4", -100,
                   "kn_level_user[4]: must be a positive whole number (got -100)"},
        BrokenCase{"progression.json", "/upgrade_prices/9", std::nullopt,
                   "upgrade_prices: must hold exactly 10 entries (got 9)"},
        BrokenCase{"progression.json", "/upgrade_prices/0", 0, "upgrade_prices[0]: "},
        BrokenCase{"progression.json", "/champion_cup_prize", 0, "champion_cup_prize: "},
        BrokenCase{"progression.json", "", Json::array(), "must be an object"},
        BrokenCase{"settings.json", "/policy_url", "javascript:alert(1)",
                   "policy_url: must be an http:// or https:// address"},
        BrokenCase{"settings.json", "/policy_url", "https://", "policy_url: "},
        BrokenCase{"settings.json", "/store_url", std::nullopt, "store_url: missing"},
        BrokenCase{"achievements.json", "/achievements/34", std::nullopt,
                   "achievements: must hold exactly 35 entries (got 34)"},
        BrokenCase{"achievements.json", "/achievements/3/mission", " ",
                   "achievements[3].mission: must be a text of 1 to 60 characters"},
        BrokenCase{"achievements.json", "/achievements/3/mission", "Score 100 goals\nin total",
                   "achievements[3].mission: "},
        BrokenCase{"achievements.json", "/achievements/20/reward", 0, "achievements[20].reward: "},
        BrokenCase{"achievements.json", "/achievements/20/reward", "500", "achievements[20].reward: "}));

TEST(GameContent, InvalidJsonNamesFileLineAndColumn) {
  auto files = ShippedTexts();
  files["shoes.json"] = "{\n  \"shoes\": [\n    { \"name\" \"Red Flash\" }\n  ]\n}\n";
  std::string error;
  EXPECT_FALSE(GameContent::FromTexts(files, &error));
  EXPECT_EQ(error.rfind("assets/content/shoes.json: line 3, column 24: invalid JSON (", 0), 0u)
      << error;

  // Broken UTF-8 and an empty file are reported the same way, on one line.
  for (std::string text : {std::string("{\"balls\": [\"\xff\n\"]}"), std::string()}) {
    // Starts again from the shipped texts, so that balls.json is the only broken file. The byte
    // 0xff never occurs in UTF-8, and the line break behind it must not get into the message.
    files = ShippedTexts();
    files["balls.json"] = text;
    EXPECT_FALSE(GameContent::FromTexts(files, &error));
    EXPECT_EQ(error.rfind("assets/content/balls.json: line 1, column ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Hostile files: a deeply nested value is refused before it is parsed, and a huge or deep value
// in the wrong place is quoted only by its start; each error is one short line.
TEST(GameContent, HostileFilesGiveOneShortLine) {
  // The text replaces the whole file, and says is the complete error. With 64 levels allowed, the
  // 65th bracket of the first case is the one refused, at column 65. A quoted value is cut to 40
  // characters: the opening quote, 36 brackets and three dots. The last two cases stay within the
  // depth limit and fail on the number of entries, where a nested or huge list counts as one.
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    std::string says;
  } cases[] = {
      {"a million nested lists", "heads.json", std::string(1000000, '[') + std::string(1000000, ']'),
       "assets/content/heads.json: line 1, column 65: nested more than 64 levels deep"},
      {"nested objects, spread over lines", "balls.json",
       [] {
         std::string t;
         for (int i = 0; i < 5000; ++i) t += "{\"a\":\n";
         return t + "1" + std::string(5000, '}');
       }(),
       "assets/content/balls.json: line 65, column 1: nested more than 64 levels deep"},
      {"brackets inside a text do not count", "settings.json",
       "{\"policy_url\": \"" + std::string(100, '[') + "\", \"store_url\": 5}",
       "assets/content/settings.json: policy_url: must be an http:// or https:// address (got \"" +
           std::string(36, '[') + "...)"},
      {"a huge list where a name belongs", "shoes.json",
       "{\"shoes\": [" + [] {
         std::string t = "[1";
         for (int i = 0; i < 200000; ++i) t += ",1";
         return t + "]";
       }() + "]}",
       "assets/content/shoes.json: shoes: must hold at least 9 entries (got 1)"},
      {"a nested value where a name belongs", "achievements.json",
       "{\"achievements\": " + std::string(60, '[') + std::string(60, ']') + "}",
       "assets/content/achievements.json: achievements: must hold exactly 35 entries (got 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto files = ShippedTexts();
    files[c.file] = c.text;
    std::string error;
    EXPECT_FALSE(GameContent::FromTexts(files, &error));
    EXPECT_EQ(error, c.says);
    // Bounds the table as well: an expected text of 200 characters or more fails here even if it
    // matches.
    EXPECT_LT(error.size(), 200u);
  }
}

TEST(GameContent, MissingFileIsNamed) {
  auto files = ShippedTexts();
  files.erase("stadiums.json");
  std::string error;
  EXPECT_FALSE(GameContent::FromTexts(files, &error));
  EXPECT_EQ(error, "assets/content/stadiums.json: file missing");

  // Through the asset folder: an empty content folder fails on its first file.
  const auto empty = std::filesystem::temp_directory_path() / "brovanta-content-test";
  // The folder exists but holds no files, so the load gets as far as opening heads.json and fails
  // there.
  std::filesystem::create_directories(empty / "content");
  const AssetRoots saved = Assets();
  // Only the first root is swapped; the generated one stays as it was.
  SetAssetRoots({empty.string(), saved.generated});
  EXPECT_FALSE(GameContent::Load(&error));
  // The roots are shared by the whole process, so they are put back before the folder is removed
  // and before other tests load content.
  SetAssetRoots(saved);
  EXPECT_NE(error.find("heads.json"), std::string::npos) << error;
  std::filesystem::remove_all(empty);
}

TEST(GameContent, UnknownFieldsAreAllowed) {
  auto files = ShippedTexts();
  Json heads = Json::parse(files["heads.json"]);
  // Unknown fields are tried at three depths: the top of the file, a head and the art inside a
  // head.
  heads["comment"] = "tuned for the spring update";
  heads["heads"][0]["nickname"] = "El Rayo";
  heads["heads"][0]["art"]["freckles"] = true;
  files["heads.json"] = heads.dump();
  std::string error;
  EXPECT_TRUE(GameContent::FromTexts(files, &error)) << error;
}

TEST(GameContent, PictureNameHelpers) {
  struct Case {
    std::string_view picture, display;
    int grade;
  };
  // The name is whatever follows the first two characters, with no check that the second is an
  // underscore, so "_Nameless" loses its N. The grade is the first character if that is a digit,
  // otherwise 0. Texts shorter than two characters give an empty name.
  for (const Case& c :
       {Case{"1_Tico Barros", "Tico Barros", 1}, Case{"9_The Maestro", "The Maestro", 9},
        Case{"0_X", "X", 0}, Case{"7", "", 7}, Case{"", "", 0}, Case{"_Nameless", "ameless", 0}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(GameContent::DisplayName(c.picture), c.display);
    EXPECT_EQ(GameContent::StarGrade(c.picture), c.grade);
  }
}

TEST(GameContent, Tiers) {
  // Both ends of each tier are listed: three tiers of ten heads, then 31 to 38 and 39 to 46. Ids
  // outside the roster fall into the nearest tier, 0 into the first and 47 into the last.
  const std::pair<int, int> cases[] = {{1, 0},  {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2},
                                       {31, 3}, {38, 3}, {39, 4}, {46, 4}, {0, 0},  {47, 4}};
  for (auto [id, tier] : cases) EXPECT_EQ(GameContent::Tier(id), tier) << "head " << id;
}

// Stored levels and head ids come from the profile; one past a table's end must not read past it.
TEST(GameContent, LookupsStayInsideTheTables) {
  std::string error;
  auto content = GameContent::Load(&error);
  ASSERT_TRUE(content) << error;
  const auto& kn = content->kn_level_user;
  // Levels count from 1, so level 1 reads the first entry and level kn.size() the last. Level 0
  // and levels past the end get the nearest entry.
  EXPECT_EQ(content->ExperienceToPass(1), kn.front());
  EXPECT_EQ(content->ExperienceToPass(static_cast<int>(kn.size())), kn.back());
  EXPECT_EQ(content->ExperienceToPass(static_cast<int>(kn.size()) + 1), kn.back());
  EXPECT_EQ(content->ExperienceToPass(0), kn.front());
  // Upgrade steps count from 1 as well: step 10 reads index 9, and step 11 stays there.
  EXPECT_EQ(content->UpgradePrice(10), content->upgrade_prices[9]);
  EXPECT_EQ(content->UpgradePrice(11), content->upgrade_prices[9]);
  EXPECT_EQ(content->Head(46).id, 46);
  // An id past the roster gives the last head and 0 the first, so a stored id that is out of range
  // still yields a head.
  EXPECT_EQ(content->Head(47).id, 46);
  EXPECT_EQ(content->Head(0).id, 1);
}

}  // namespace
