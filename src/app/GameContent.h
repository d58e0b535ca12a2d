#pragma once
// The designer-tuned content of the game: the heads, balls, shoes and stadiums with their art and
// voice parameters, and the experience and upgrade price tables. Read once at start-up from
// assets/content/*.json and validated there, so the rest of the game can trust every value.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Colours are kept as "#rrggbb" text (Color::FromHex reads them); the choice fields hold one of
// the words listed in assets/content/README.md.
struct HeadArt {
  std::string face, skin, hair, hairColor, eyes, eyeColor, brows, mouth, facialHair, accessory,
      accessoryColor, kit, kitTrim, kitPattern;
};

struct HeadVoice {
  float pitch = 1;    // scales the voice clip's pitch, 0.5..2
  int syllables = 1;  // 1..5
};

struct HeadInfo {
  int id = 0;               // 1..46
  int grade = 0;            // star grade 0..9
  std::string name;         // display name
  std::string pictureName;  // grade digit, separator, display name: "1_Tico Barros"
  int price = 0;            // purchase price in coins
  HeadArt art;
  HeadVoice voice;
};

struct BallInfo {
  std::string name;
  std::string base, patch, pattern;
};

struct ShoeInfo {
  std::string name;
  std::string color, sole, stripe;
};

struct StadiumInfo {
  std::string name;
  std::string skyTop, skyBottom, stand, grass, grassStripe;
  std::vector<std::string> crowd;  // crowd colours, at least one
  std::string time, roof;
  float crowdRoar = 0;   // loudness of the crowd bed, 0..1
  float crowdChant = 1;  // chant tempo in beats per second
};

// One achievement's row: what the player has to do and the coins its prize pays.
struct AchievementInfo {
  std::string mission;
  int reward = 0;
};

class GameContent {
 public:
  static constexpr int kHeadCount = 46;
  static constexpr int kUpgradeLevels = 10;
  static constexpr int kAchievementCount = 35;

  // Reads and validates the content files. On failure returns nullopt and sets *error to one
  // line naming the file and the field, e.g.
  // "assets/content/heads.json: heads[12].grade: must be a single digit 0..9 (got 12)".
  static std::optional<GameContent> Load(std::string* error);
  // The same from texts keyed by file name ("heads.json", ...), for callers that hold the files.
  static std::optional<GameContent> FromTexts(const std::map<std::string, std::string>& files,
                                              std::string* error);

  // The content the game runs with, set once by start-up.
  static const GameContent& Current();
  static void SetCurrent(GameContent content);

  // Head by id, 1-based. An id outside 1..46 is clamped, so a corrupt stored id never reads past
  // the table.
  const HeadInfo& Head(int id) const;
  // Experience needed to pass user level `level`; levels past the end of the table reuse its last
  // entry, levels below 1 read the first.
  int ExperienceToPass(int level) const;
  // Price of the upgrade from `level` (1..10, clamped).
  int UpgradePrice(int level) const;

  // A picture name without its grade digit and separator.
  static std::string DisplayName(std::string_view pictureName);
  // The star grade a picture name starts with; 0 when it does not start with a digit.
  static int StarGrade(std::string_view pictureName);
  // Tier 0..4 of a head: ids 1–10, 11–20, 21–30, 31–38, 39–46 (ids outside 1..46 are clamped).
  static int Tier(int headId);

  std::string separator;
  std::vector<HeadInfo> heads;  // index = id − 1
  std::vector<BallInfo> balls;
  std::vector<ShoeInfo> shoes;
  std::vector<StadiumInfo> stadiums;
  std::vector<int> kn_level_user;   // [L − 1]: experience needed to pass level L
  std::vector<int> upgrade_prices;  // [L − 1]: price of the upgrade from level L
  int champion_cup_prize = 0;       // coins for a won Champion Cup ladder
  std::string policy_url;           // the privacy policy page the menu opens
  std::string store_url;            // the game's store page the rate prompt opens
  std::vector<AchievementInfo> achievements;  // index = achievement number 0..34
};
