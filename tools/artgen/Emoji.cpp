// emoji_*: the emoji players send in a match (one per name in ready_texts.json), 128x128; the
// chat bubbles they and the ready texts appear in; the chat and emoji icons of the picker.
// Faces are glossy yellow discs in the house style; the name after "emoji_" picks the face.

#include <cmath>
#include <map>
#include <string>

#include "Art.h"
#include "Glyph.h"

namespace artgen {

namespace {

const Color kFace{1.0, 0.80, 0.20}, kAngryFace{0.98, 0.42, 0.26}, kPaleFace{1.0, 0.88, 0.55};
// kBlush carries an alpha of 0.45, so the face shows through the cheeks.
const Color kTear{0.35, 0.72, 1.0}, kBlush{1.0, 0.45, 0.45, 0.45}, kTongue{0.95, 0.36, 0.42};
const Color kMouth{0.42, 0.10, 0.14};

// The base of the faces, to be drawn before any feature because it covers what lies beneath. It
// spans y = 12 to 120, which leaves 8 units at the bottom for the shadow.
void Disc(cairo_t* cr, Color face) {
  const Shape disc = [](cairo_t* c) { Ellipse(c, 64, 66, 54, 54); };
  DropShadow(cr, disc, 0, 4, 6, 0.4, 4);
  Toon(cr, disc, face, 5);
  Gloss(cr, disc, 0.4);
}

// Strokes the path built so far and clears it. The width, round caps and round joins stay set on
// the context afterwards.
void Ink(cairo_t* cr, double width) {
  SetColor(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The highlight follows `ry`, so it stays in the upper part of flatter eyes. It is shifted left in
// both eyes, as if lit from one side.
void DotEyes(cairo_t* cr, double y, double ry = 9) {
  for (double x : {46.0, 82.0}) {
    Ellipse(cr, x, y, 6.5, ry);
    SetColor(cr, kInk);
    cairo_fill(cr);
    Ellipse(cr, x - 2, y - ry * 0.45, 2.2, 2.6);
    SetColor(cr, kWhite);
    cairo_fill(cr);
  }
}

// Closed happy eyes: arcs bowed upwards.
void HappyEyes(cairo_t* cr, double y) {
  for (double x : {46.0, 82.0}) {
    cairo_new_path(cr);
    // Angles grow clockwise on screen, so 198 to 342 degrees passes through 270, the top of the
    // circle.
    cairo_arc(cr, x, y + 5, 10, kPi * 1.1, kPi * 1.9);
    Ink(cr, 6);
  }
}

void Blush(cairo_t* cr) {
  for (double x : {32.0, 96.0}) {
    Ellipse(cr, x, 82, 10, 6);
    SetColor(cr, kBlush);
    cairo_fill(cr);
  }
}

// The corners stay at y = 82 and the curve sinks by three quarters of `drop`: 18 puts its lowest
// point at 95.5.
void SmileMouth(cairo_t* cr, double width, double drop) {
  cairo_new_path(cr);
  cairo_move_to(cr, 64 - width, 82);
  cairo_curve_to(cr, 64 - width * 0.5, 82 + drop, 64 + width * 0.5, 82 + drop, 64 + width, 82);
  Ink(cr, 6);
}

// An open grin: a filled half moon with teeth along the top and a tongue.
void OpenGrin(cairo_t* cr, double top, double width, double depth) {
  // The control points lie 1.3 * depth below the corners, and a cubic curve covers three quarters
  // of that, so the mouth is about 0.975 * depth deep.
  const Shape mouth = [=](cairo_t* c) {
    cairo_move_to(c, 64 - width, top);
    cairo_curve_to(c, 64 - width, top + depth * 1.3, 64 + width, top + depth * 1.3, 64 + width, top);
    cairo_close_path(c);
  };
  cairo_new_path(cr);
  mouth(cr);
  SetColor(cr, kMouth);
  cairo_fill(cr);
  // The teeth span the whole picture and the tongue is centred below the lower lip; the clip cuts
  // both to the mouth.
  Clipped(cr, mouth, [&] {
    cairo_rectangle(cr, 0, top, 128, depth * 0.28);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    Ellipse(cr, 64, top + depth * 1.05, width * 0.55, depth * 0.4);
    SetColor(cr, kTongue);
    cairo_fill(cr);
  });
  // Last, so that the line covers the edges of the teeth and tongue.
  Outline(cr, mouth, 5);
}

void Frown(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 44, 94);
  cairo_curve_to(cr, 54, 80, 74, 80, 84, 94);
  Ink(cr, 6);
}

// `s` scales the drop around (x, y): the point is 12 * s above, the round bottom 14 * s below. The
// arc from 0 to pi runs through the bottom.
void Tear(cairo_t* cr, double x, double y, double s) {
  const Shape drop = [=](cairo_t* c) {
    cairo_move_to(c, x, y - 12 * s);
    cairo_curve_to(c, x + 4 * s, y - 4 * s, x + 9 * s, y, x + 9 * s, y + 5 * s);
    cairo_arc(c, x, y + 5 * s, 9 * s, 0, kPi);
    cairo_curve_to(c, x - 9 * s, y, x - 4 * s, y - 4 * s, x, y - 12 * s);
    cairo_close_path(c);
  };
  Toon(cr, drop, kTear, 3);
}

// The lower edge at y = 34 is meant to overlap the top of a head, so the crown has to be drawn
// after the face.
void Crown(cairo_t* cr) {
  const Shape crown = [](cairo_t* c) {
    Polygon(c, {{30, 34}, {26, 4}, {46, 20}, {64, 0}, {82, 20}, {102, 4}, {98, 34}});
  };
  DropShadow(cr, crown, 0, 3, 4, 0.35, 3);
  Toon(cr, crown, kGold, 4);
  Gloss(cr, crown, 0.5);
  for (const Point p : {Point{46, 27}, Point{64, 25}, Point{82, 27}}) {
    Toon(cr, [p](cairo_t* c) { Ellipse(c, p.x, p.y, 4.5, 4.5); }, Color{0.9, 0.2, 0.35}, 2);
  }
}

void Sunglasses(cairo_t* cr) {
  // The bridge reaches 2 units into each lens, so one fill joins the three parts into a single
  // pair of glasses.
  const Shape lenses = [](cairo_t* c) {
    RoundedRect(c, 24, 46, 34, 22, 9);
    RoundedRect(c, 70, 46, 34, 22, 9);
    cairo_rectangle(c, 56, 49, 16, 6);
  };
  cairo_new_path(cr);
  lenses(cr);
  FillPattern(cr, Linear(0, 46, 0, 68, {{0, Color{0.25, 0.25, 0.35}}, {1, kInk}}));
  Outline(cr, lenses, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 52);
  cairo_line_to(cr, 40, 48);
  cairo_move_to(cr, 76, 52);
  cairo_line_to(cr, 86, 48);
  SetColor(cr, kWhite.WithAlpha(0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

using Draw = void (*)(cairo_t*);

// The one table behind the name check, the list of known names and the pictures; an entry added
// here reaches all three. Keys leave out "emoji_". The map is built on the first call, and the
// lambdas capture nothing, which lets them convert to plain function pointers. All faces draw in
// 128x128 coordinates.
const std::map<std::string, Draw>& Faces() {
  static const std::map<std::string, Draw> faces = {
      {"smile", [](cairo_t* cr) {
         Disc(cr, kFace);
         DotEyes(cr, 54);
         Blush(cr);
         SmileMouth(cr, 22, 18);
       }},
      {"laugh", [](cairo_t* cr) {
         Disc(cr, kFace);
         HappyEyes(cr, 50);
         OpenGrin(cr, 72, 28, 22);
         Tear(cr, 20, 60, 0.9);
         Tear(cr, 108, 60, 0.9);
       }},
      {"wink", [](cairo_t* cr) {
         Disc(cr, kFace);
         DotEyes(cr, 54);
         // The right eye closed over the open one.
         Ellipse(cr, 82, 54, 9, 11);
         // The patch of 9 by 11 is larger than the 6.5 by 9 eye, so it hides the highlight as
         // well.
         SetColor(cr, kFace);
         cairo_fill(cr);
         cairo_new_path(cr);
         cairo_arc(cr, 82, 60, 10, kPi * 1.1, kPi * 1.9);
         Ink(cr, 6);
         Blush(cr);
         SmileMouth(cr, 20, 16);
         // Painted after the mouth line so that the tongue hangs over it.
         Ellipse(cr, 72, 92, 8, 7);
         SetColor(cr, kTongue);
         cairo_fill(cr);
       }},
      {"cool", [](cairo_t* cr) {
         Disc(cr, kFace);
         Sunglasses(cr);
         cairo_new_path(cr);
         cairo_move_to(cr, 48, 88);
         cairo_curve_to(cr, 60, 96, 74, 94, 86, 82);
         Ink(cr, 6);
       }},
      {"angry", [](cairo_t* cr) {
         Disc(cr, kAngryFace);
         // Lower and flatter eyes than in the smile leave room for the brows.
         DotEyes(cr, 60, 7);
         // Both brows go into one path; their inner ends are 10 units lower than the outer ones,
         // which gives the scowl.
         cairo_new_path(cr);
         cairo_move_to(cr, 32, 40);
         cairo_line_to(cr, 56, 50);
         cairo_move_to(cr, 96, 40);
         cairo_line_to(cr, 72, 50);
         Ink(cr, 7);
         Frown(cr);
       }},
      {"cry", [](cairo_t* cr) {
         Disc(cr, kFace);
         for (double x : {46.0, 82.0}) {
           cairo_new_path(cr);
           // Here 18 to 162 degrees passes through the bottom of the circle, so the lids sag, the
           // reverse of HappyEyes.
           cairo_arc(cr, x, 50, 9, kPi * 0.1, kPi * 0.9);
           Ink(cr, 6);
         }
         Frown(cr);
         Tear(cr, 40, 74, 1.1);
         Tear(cr, 90, 78, 0.9);
       }},
      {"fire", [](cairo_t* cr) { FlameEmblem(cr, 64, 66, 112); }},
      {"love", [](cairo_t* cr) {
         Disc(cr, kFace);
         HeartEmblem(cr, 44, 54, 34, Color{0.95, 0.22, 0.32});
         HeartEmblem(cr, 84, 54, 34, Color{0.95, 0.22, 0.32});
         OpenGrin(cr, 80, 20, 14);
       }},
      {"shock", [](cairo_t* cr) {
         Disc(cr, kPaleFace);
         for (double x : {46.0, 82.0}) {
           Toon(cr, [x](cairo_t* c) { Ellipse(c, x, 52, 12, 14); }, kWhite, 3);
           Ellipse(cr, x, 54, 5, 6);
           SetColor(cr, kInk);
           cairo_fill(cr);
         }
         const Shape mouth = [](cairo_t* c) { Ellipse(c, 64, 92, 11, 14); };
         cairo_new_path(cr);
         mouth(cr);
         SetColor(cr, kMouth);
         cairo_fill(cr);
         Outline(cr, mouth, 5);
       }},
      {"sleep", [](cairo_t* cr) {
         Disc(cr, kFace);
         for (double x : {44.0, 80.0}) {
           cairo_new_path(cr);
           cairo_move_to(cr, x - 10, 58);
           cairo_curve_to(cr, x - 4, 64, x + 4, 64, x + 10, 58);
           Ink(cr, 6);
         }
         Ellipse(cr, 62, 90, 7, 6);
         SetColor(cr, kMouth);
         cairo_fill(cr);
         Glyph(cr, [](cairo_t* c) { TextPath(c, "Z", 104, 24, 40); }, Color{0.55, 0.7, 1.0}, 3);
         Glyph(cr, [](cairo_t* c) { TextPath(c, "z", 86, 10, 24); }, Color{0.55, 0.7, 1.0}, 3);
       }},
      {"crown", [](cairo_t* cr) {
         cairo_save(cr);
         // Shrinks the face to make room for the crown. The centre stays at x = 64 (64 * 0.875 +
         // 8), while the top of the disc moves from y = 12 down to 24.5.
         cairo_translate(cr, 8, 14);
         cairo_scale(cr, 0.875, 0.875);
         Disc(cr, kFace);
         // The features below use unscaled coordinates again, hence their lower positions than on
         // other faces.
         cairo_restore(cr);
         DotEyes(cr, 70, 8);
         cairo_new_path(cr);
         cairo_move_to(cr, 48, 94);
         cairo_curve_to(cr, 56, 104, 72, 104, 80, 94);
         Ink(cr, 6);
         Crown(cr);
       }},
      {"star", [](cairo_t* cr) {
         Disc(cr, kFace);
         GoldStar(cr, 44, 54, 16, 3);
         GoldStar(cr, 84, 54, 16, 3);
         OpenGrin(cr, 78, 24, 18);
       }},
  };
  return faces;
}

// A speech bubble 360x160: a rounded white body over a tail at the lower left (mirrored for the
// right-hand one, whose tail points down to the right).
void Bubble(cairo_t* cr, bool tailRight) {
  if (tailRight) {
    // Together these map x to 360 - x, so the tail's tip moves from 30 to 330. The translation has
    // to come first. The mirrored matrix is still set when the function returns.
    cairo_translate(cr, 360, 0);
    cairo_scale(cr, -1, 1);
  }
  const Shape bubble = [](cairo_t* c) {
    const double x = 8, y = 6, w = 344, h = 118, r = 40;
    // Keeps cairo_arc from drawing a line from an earlier current point.
    cairo_new_sub_path(c);
    cairo_arc(c, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, kPi / 2);
    // The outline runs clockwise, so the bottom edge goes from right to left and takes in the tail
    // on the way.
    cairo_line_to(c, 96, y + h);
    cairo_line_to(c, 30, 154);
    cairo_line_to(c, 56, y + h);
    cairo_arc(c, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(c, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(c);
  };
  DropShadow(cr, bubble, 0, 4, 6, 0.35, 4);
  Toon(cr, bubble, Color{0.97, 0.98, 1.0}, 5);
  Gloss(cr, bubble, 0.3);
}

void ChatIcon(cairo_t* cr) {
  Glyph(cr, [](cairo_t* c) {
    RoundedRect(c, 14, 22, 100, 66, 26);
    cairo_new_sub_path(c);
    Polygon(c, {{34, 80}, {28, 110}, {60, 84}});
  });
  for (double x : {40.0, 64.0, 88.0}) {
    Ellipse(cr, x, 55, 7, 7);
    SetColor(cr, Color{0.22, 0.56, 1.0});
    cairo_fill(cr);
  }
}

// The face a name asks for: the part after "emoji_".
std::string FaceOf(const std::string& name) { return name.rfind("emoji_", 0) == 0 ? name.substr(6) : std::string(); }

}  // namespace

// A name without the "emoji_" prefix matches no face: "smile" alone gives false.
bool DrawsEmoji(const std::string& name) { return Faces().contains(FaceOf(name)); }

// The map keeps its keys sorted, so the text starts "emoji_angry, emoji_cool, emoji_crown".
std::string DrawnEmojiNames() {
  std::string known;
  for (const auto& [face, draw] : Faces()) known += (known.empty() ? "emoji_" : ", emoji_") + face;
  return known;
}

// Pictures keep the full name from the content, and a name listed twice is added twice. An unknown
// name would make at() throw std::out_of_range.
void AddEmojis(Pictures& out, const Content& content) {
  // LoadContent has checked that every name has a drawing.
  for (const std::string& name : content.emojis) out.push_back({name, kIconSize, kIconSize, Faces().at(FaceOf(name))});
  out.push_back({"bubble_left", 360, 160, [](cairo_t* cr) { Bubble(cr, false); }});
  out.push_back({"bubble_right", 360, 160, [](cairo_t* cr) { Bubble(cr, true); }});
  out.push_back({"icon_chat", kIconSize, kIconSize, ChatIcon});
  // Uses the smile directly, so the icon exists even if the content does not list that emoji.
  out.push_back({"icon_emoji", kIconSize, kIconSize, Faces().at("smile")});
}

}  // namespace artgen
