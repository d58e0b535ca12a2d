/*
 * Turns the game's content, where looks are words and hex strings, into the enums and colours that
 * the drawing code uses. LoadContent reads the game data, passes each head, ball, shoe and stadium
 * through its ToArt overload, and then adds the emoji list from a separate file. The words are
 * settled here once, so the painters can switch on enums without handling text. Emoji problems
 * stop the load with a ContentError.
 */
#include "Content.h"

#include "online/ReadyTextCatalogue.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <utility>

namespace artgen {

namespace {

// The content is checked by the game's loader before it gets here, so every word and colour is
// one the drawing knows; the first choice stands in for anything else.
template <class E>
E Choice(const std::string& word, std::initializer_list<std::pair<std::string_view, E>> choices) {
  // An exact, case-sensitive match, so "Round" is not "round".
  for (const auto& [name, e] : choices)
    if (word == name) return e;
  // The order of each list therefore matters: its first pair is the fallback, as Face::Round is
  // for an unlisted face word. The list must not be empty, or there would be nothing to return.
  return choices.begin()->second;
}

// Text that isn't "#rrggbb" comes out as a default Color, which is opaque black.
Color Colour(const std::string& hex) { return Color::FromHex(hex).value_or(Color{}); }

HeadArt ToArt(const HeadInfo& head) {
  // The leading :: picks the game's HeadArt, which holds words, over the artgen one of the same
  // name being filled in below.
  const ::HeadArt& a = head.art;
  HeadArt h;
  // The id travels with the art because picture names are built from it: id 7 gives body_07.
  h.id = head.id;
  h.face = Choice<Face>(a.face, {{"round", Face::Round}, {"oval", Face::Oval}, {"square", Face::Square},
                                 {"long", Face::Long}, {"heart", Face::Heart}});
  h.skin = Colour(a.skin);
  h.hair = Choice<Hair>(a.hair, {{"short", Hair::Short}, {"spiky", Hair::Spiky}, {"afro", Hair::Afro},
                                 {"bald", Hair::Bald}, {"mohawk", Hair::Mohawk}, {"long", Hair::Long},
                                 {"curly", Hair::Curly}, {"buzz", Hair::Buzz}, {"ponytail", Hair::Ponytail},
                                 {"bun", Hair::Bun}, {"cap", Hair::Cap}, {"slick", Hair::Slick}});
  h.hairColor = Colour(a.hairColor);
  h.eyes = Choice<Eyes>(a.eyes, {{"dot", Eyes::Dot}, {"wide", Eyes::Wide}, {"sleepy", Eyes::Sleepy},
                                 {"angry", Eyes::Angry}, {"happy", Eyes::Happy}});
  h.eyeColor = Colour(a.eyeColor);
  h.brows = Choice<Brows>(a.brows, {{"thin", Brows::Thin}, {"thick", Brows::Thick}, {"angry", Brows::Angry},
                                    {"none", Brows::None}});
  h.mouth = Choice<Mouth>(a.mouth, {{"smile", Mouth::Smile}, {"grin", Mouth::Grin}, {"open", Mouth::Open},
                                    {"flat", Mouth::Flat}, {"smirk", Mouth::Smirk}});
  h.facialHair = Choice<FacialHair>(a.facialHair, {{"none", FacialHair::None}, {"beard", FacialHair::Beard},
                                                   {"moustache", FacialHair::Moustache},
                                                   {"goatee", FacialHair::Goatee}, {"stubble", FacialHair::Stubble}});
  h.accessory = Choice<Accessory>(a.accessory, {{"none", Accessory::None}, {"headband", Accessory::Headband},
                                                {"glasses", Accessory::Glasses}, {"sunglasses", Accessory::Sunglasses},
                                                {"earring", Accessory::Earring}, {"bandana", Accessory::Bandana}});
  h.accessoryColor = Colour(a.accessoryColor);
  h.kit = Colour(a.kit);
  h.kitTrim = Colour(a.kitTrim);
  h.kitPattern = Choice<KitPattern>(a.kitPattern, {{"plain", KitPattern::Plain}, {"stripes", KitPattern::Stripes},
                                                   {"hoops", KitPattern::Hoops}, {"sash", KitPattern::Sash},
                                                   {"halves", KitPattern::Halves}});
  return h;
}

BallArt ToArt(const BallInfo& ball) {
  return {Colour(ball.base), Colour(ball.patch),
          Choice<BallPattern>(ball.pattern, {{"pentagons", BallPattern::Pentagons}, {"stripes", BallPattern::Stripes},
                                             {"stars", BallPattern::Stars}, {"swirl", BallPattern::Swirl},
                                             {"panels", BallPattern::Panels}, {"beach", BallPattern::Beach}})};
}

ShoeArt ToArt(const ShoeInfo& shoe) { return {Colour(shoe.color), Colour(shoe.sole), Colour(shoe.stripe)}; }

StadiumArt ToArt(const StadiumInfo& stadium) {
  StadiumArt s;
  s.skyTop = Colour(stadium.skyTop);
  s.skyBottom = Colour(stadium.skyBottom);
  s.stand = Colour(stadium.stand);
  // The crowd can have any number of colours, kept in the order they are listed.
  for (const std::string& c : stadium.crowd) s.crowd.push_back(Colour(c));
  s.grass = Colour(stadium.grass);
  s.grassStripe = Colour(stadium.grassStripe);
  s.time = Choice<TimeOfDay>(stadium.time, {{"day", TimeOfDay::Day}, {"dusk", TimeOfDay::Dusk},
                                            {"night", TimeOfDay::Night}});
  s.roof = Choice<Roof>(stadium.roof, {{"none", Roof::None}, {"arch", Roof::Arch}, {"flat", Roof::Flat}});
  return s;
}

}  // namespace

Content LoadContent(const std::filesystem::path& dir) {
  // The game's structures live only for this call; what the drawing needs is converted into the
  // Content that is returned.
  const GameContent game = tools::ReadGameContent(dir);
  Content c;
  for (const HeadInfo& h : game.heads) c.heads.push_back(ToArt(h));
  // Order must be kept: a ball carries no id, and AddBalls names its picture by its position in
  // this list.
  for (const BallInfo& b : game.balls) c.balls.push_back(ToArt(b));
  for (const ShoeInfo& s : game.shoes) c.shoes.push_back(ToArt(s));
  for (const StadiumInfo& s : game.stadiums) c.stadiums.push_back(ToArt(s));
  // The emoji are pictures named in the ready-text catalogue, checked by the game's own loader.
  std::ifstream in(dir / "ready_texts.json", std::ios::binary);
  // The whole file is read into memory first, since the catalogue's loader takes text and not a
  // path.
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<ReadyTextCatalogue> readyTexts = ReadyTextCatalogue::FromText(text.str(), &error);
  // The loader reports failure by returning nothing and putting the reason in the error string,
  // which becomes the exception's message.
  if (!readyTexts) throw ContentError(error);
  c.emojis = readyTexts->text_emojis;
  // Each emoji needs a drawing, so a missing one is caught before any picture is made. The message
  // gives the zero-based position in the list, the emoji itself and the names that can be drawn,
  // enough to correct the entry.
  for (size_t i = 0; i < c.emojis.size(); ++i)
    if (!DrawsEmoji(c.emojis[i]))
      throw ContentError("ready_texts.json: emojis[" + std::to_string(i) + "]: no drawing for \"" + c.emojis[i] +
                         "\" (drawn: " + DrawnEmojiNames() + ")");
  return c;
}

}  // namespace artgen
