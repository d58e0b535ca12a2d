#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Color.h"
#include "common/ContentFiles.h"

namespace artgen {

using tools::ContentError;

enum class Face { Round, Oval, Square, Long, Heart };
enum class Hair { Short, Spiky, Afro, Bald, Mohawk, Long, Curly, Buzz, Ponytail, Bun, Cap, Slick };
enum class Eyes { Dot, Wide, Sleepy, Angry, Happy };
enum class Brows { Thin, Thick, Angry, None };
enum class Mouth { Smile, Grin, Open, Flat, Smirk };
enum class FacialHair { None, Beard, Moustache, Goatee, Stubble };
enum class Accessory { None, Headband, Glasses, Sunglasses, Earring, Bandana };
enum class KitPattern { Plain, Stripes, Hoops, Sash, Halves };

struct HeadArt {
  int id = 0;
  Face face{};
  Color skin;
  Hair hair{};
  Color hairColor;
  Eyes eyes{};
  Color eyeColor;
  Brows brows{};
  Mouth mouth{};
  FacialHair facialHair{};
  Accessory accessory{};
  Color accessoryColor;
  Color kit, kitTrim;
  KitPattern kitPattern{};
};

enum class BallPattern { Pentagons, Stripes, Stars, Swirl, Panels, Beach };

struct BallArt {
  Color base, patch;
  BallPattern pattern{};
};

struct ShoeArt {
  Color color, sole, stripe;
};

enum class TimeOfDay { Day, Dusk, Night };
enum class Roof { None, Arch, Flat };

struct StadiumArt {
  Color skyTop, skyBottom, stand;
  std::vector<Color> crowd;
  Color grass, grassStripe;
  TimeOfDay time{};
  Roof roof{};
};

struct Content {
  std::vector<HeadArt> heads;
  std::vector<BallArt> balls;
  std::vector<ShoeArt> shoes;
  std::vector<StadiumArt> stadiums;
  std::vector<std::string> emojis;  // picture names from ready_texts.json
};

// Whether the emoji drawings know this picture name ("emoji_smile"); the names they know, for a
// message (Emoji.cpp).
bool DrawsEmoji(const std::string& name);
std::string DrawnEmojiNames();

// Reads and checks the content files of `dir` (the game's own loader) and turns the art
// parameters into drawing values; throws ContentError.
Content LoadContent(const std::filesystem::path& dir);

}  // namespace artgen
