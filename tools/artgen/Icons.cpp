// icon_*: the 128x128 interface icons (and the whistle). White glyphs with a dark outline, or in
// their own colours where things have one: gold coins, red hearts, blue ice.

#include <cmath>
#include <string>

#include "Art.h"
#include "Glyph.h"

namespace artgen {

namespace {

// Draws the interface icons with cairo, in coordinates that run from 0 to 128. Larger drawings are
// functions of their own and small ones are lambdas inside the kIcons table, which pairs a name
// with a drawing. AddIcons appends one picture per row and then the whistle. Within a drawing
// later calls paint over earlier ones, so the order of calls is the order of the layers.
const Color kRed{0.95, 0.22, 0.25}, kBlue{0.22, 0.56, 1.0}, kGreen{0.35, 0.82, 0.22};
const Color kSilver{0.8, 0.84, 0.9};

void Line(cairo_t* c, double x0, double y0, double x1, double y1) {
  cairo_move_to(c, x0, y0);
  cairo_line_to(c, x1, y1);
}

// Shifts the whole outline sideways by dx. At -4, as in sound_off, the right edge falls at 60 and
// leaves room for a cross that starts at 77.
void Speaker(cairo_t* cr, double dx) {
  Glyph(cr, [dx](cairo_t* c) {
    Polygon(c, {{22 + dx, 50}, {42 + dx, 50}, {64 + dx, 28}, {64 + dx, 100}, {42 + dx, 78}, {22 + dx, 78}});
  });
}

void Notes(cairo_t* cr) {
  Glyph(cr, [](cairo_t* c) {
    cairo_save(c);
    for (const Point p : {Point{40, 92}, Point{88, 82}}) {
      // The tilt is for the note's head alone, so the matrix is put back before the upright stem
      // is added. Points already in the path keep their place.
      cairo_save(c);
      cairo_translate(c, p.x, p.y);
      cairo_rotate(c, -0.35);
      Ellipse(c, 0, 0, 15, 11);
      cairo_restore(c);
      cairo_rectangle(c, p.x + 7, p.y - 58, 9, 58);
    }
    // The beam has to follow the stems: the first one's left side is 40 + 7 = 47 and the second
    // one's right side is 88 + 7 + 9 = 104.
    Polygon(c, {{47, 28}, {104, 16}, {104, 34}, {47, 46}});
    cairo_restore(c);
  });
}

void RedCross(cairo_t* cr, double cx, double cy, double r) {
  StrokeGlyph(cr, [=](cairo_t* c) {
    Line(c, cx - r, cy - r, cx + r, cy + r);
    Line(c, cx + r, cy - r, cx - r, cy + r);
  }, 10, kRed, 5);
}

// Runs clockwise from the top point and mirrors itself about x = 64, so a change to one side needs
// its twin on the other.
void Shield(cairo_t* c) {
  cairo_move_to(c, 64, 14);
  cairo_curve_to(c, 80, 24, 96, 26, 108, 24);
  cairo_line_to(c, 108, 60);
  cairo_curve_to(c, 108, 88, 88, 104, 64, 116);
  cairo_curve_to(c, 40, 104, 20, 88, 20, 60);
  cairo_line_to(c, 20, 24);
  cairo_curve_to(c, 32, 26, 48, 24, 64, 14);
  cairo_close_path(c);
}

// Sizes are multiples of s measured from (cx, cy). The head ends at cy - 7s and the shoulders
// begin at cy - 4s, so the gap between them scales too.
void Person(cairo_t* cr, double cx, double cy, double s, Color color) {
  Glyph(cr, [=](cairo_t* c) {
    Ellipse(c, cx, cy - 24 * s, 17 * s, 17 * s);
    cairo_new_sub_path(c);
    cairo_move_to(c, cx - 32 * s, cy + 34 * s);
    cairo_curve_to(c, cx - 32 * s, cy, cx - 18 * s, cy - 4 * s, cx, cy - 4 * s);
    cairo_curve_to(c, cx + 18 * s, cy - 4 * s, cx + 32 * s, cy, cx + 32 * s, cy + 34 * s);
    cairo_close_path(c);
  }, color);
}

void Gear(cairo_t* c) {
  // Even-odd filling makes the middle circle a hole; both outlines run the same way round, so the
  // default winding rule would fill it. The rule belongs to the context and outlives this
  // function, which is why the settings icon saves and restores around it.
  cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
  std::vector<Point> pts;
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    // Each tooth is four points, from radius 36 up to 50 and back. It reaches 0.36 radians either
    // side of its middle, less than half the 45-degree step (0.39), so neighbours do not cross.
    for (const auto& [da, r] : {std::pair{-0.36, 36.0}, {-0.2, 50.0}, {0.2, 50.0}, {0.36, 36.0}})
      pts.push_back({64 + r * std::cos(a + da), 64 + r * std::sin(a + da)});
  }
  Polygon(c, pts);
  Ellipse(c, 64, 64, 16, 16);
}

void Cart(cairo_t* cr) {
  StrokeGlyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 12, 26);
    cairo_line_to(c, 26, 26);
    cairo_line_to(c, 38, 80);
    cairo_line_to(c, 96, 80);
  }, 9);
  Glyph(cr, [](cairo_t* c) { Polygon(c, {{30, 36}, {112, 36}, {100, 70}, {38, 70}}); });
  Glyph(cr, [](cairo_t* c) {
    Ellipse(c, 46, 100, 10, 10);
    Ellipse(c, 90, 100, 10, 10);
  });
}

void Gift(cairo_t* cr) {
  const Color ribbon{1.0, 0.82, 0.2};
  StrokeGlyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 64, 40);
    cairo_curve_to(c, 40, 10, 22, 30, 44, 40);
    cairo_move_to(c, 64, 40);
    cairo_curve_to(c, 88, 10, 106, 30, 84, 40);
  }, 9, ribbon, 5);
  Glyph(cr, [](cairo_t* c) { RoundedRect(c, 24, 56, 80, 54, 6); }, kRed);
  Glyph(cr, [](cairo_t* c) { RoundedRect(c, 16, 38, 96, 24, 6); }, kRed.Lighter(0.1));
  cairo_rectangle(cr, 55, 38, 18, 72);
  SetColor(cr, ribbon);
  cairo_fill(cr);
  Outline(cr, [](cairo_t* c) { cairo_rectangle(c, 55, 38, 18, 72); }, 3);
}

void Cup(cairo_t* cr) {
  StrokeGlyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 42, 30);
    cairo_curve_to(c, 6, 22, 8, 64, 48, 66);
    cairo_move_to(c, 86, 30);
    cairo_curve_to(c, 122, 22, 120, 64, 80, 66);
  }, 8, kSilver, 5);
  Glyph(cr, [](cairo_t* c) {
    RoundedRect(c, 36, 98, 56, 16, 4);
    Polygon(c, {{56, 76}, {72, 76}, {76, 100}, {52, 100}});
  }, kGold);
  Glyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 36, 18);
    cairo_line_to(c, 92, 18);
    cairo_curve_to(c, 92, 58, 80, 80, 64, 80);
    cairo_curve_to(c, 48, 80, 36, 58, 36, 18);
    cairo_close_path(c);
  }, kSilver);
  cairo_rectangle(cr, 38, 26, 52, 6);
  SetColor(cr, kGold);
  cairo_fill(cr);
}

void Calendar(cairo_t* cr) {
  const Shape page = [](cairo_t* c) { RoundedRect(c, 18, 26, 92, 84, 14); };
  Glyph(cr, page);
  // The red rectangle is larger than the page; the clip cuts it to the rounded top corners.
  Clipped(cr, page, [&] {
    cairo_rectangle(cr, 0, 0, 128, 50);
    SetColor(cr, kRed);
    cairo_fill(cr);
  });
  Outline(cr, page, 5);
  // The cells start at x 30, 55 and 80 and the last ends at 98, a margin of 12 on both sides of
  // the page.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) RoundedRect(cr, 30 + col * 25, 60 + row * 22, 18, 15, 3);
  SetColor(cr, Color{0.55, 0.62, 0.75});
  cairo_fill(cr);
  StrokeGlyph(cr, [](cairo_t* c) {
    Line(c, 44, 16, 44, 36);
    Line(c, 84, 16, 84, 36);
  }, 8, kSilver, 4);
}

void Video(cairo_t* cr) {
  Glyph(cr, [](cairo_t* c) {
    RoundedRect(c, 12, 36, 76, 58, 12);
    Polygon(c, {{84, 56}, {114, 38}, {114, 92}, {84, 74}});
  });
  Glyph(cr, [](cairo_t* c) { Polygon(c, {{40, 50}, {40, 80}, {64, 65}}); }, kRed, 3);
}

void Globe(cairo_t* cr, double cx, double cy, double r) {
  const Shape globe = [=](cairo_t* c) { Ellipse(c, cx, cy, r, r); };
  Glyph(cr, globe, kBlue);
  Clipped(cr, globe, [&] {
    // The lines gather in one path because a single stroke paints crossings once; separate strokes
    // of this translucent white would be brighter where they meet.
    Ellipse(cr, cx, cy, r * 0.45, r);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    Line(cr, cx - r, cy, cx + r, cy);
    // Only the inner arc falls inside the clip. It crosses the middle at -0.95r + 0.45r = -0.5r,
    // halfway to the pole, and the next ellipse mirrors it below.
    Ellipse(cr, cx, cy - r * 0.95, r * 0.9, r * 0.45);
    Ellipse(cr, cx, cy + r * 0.95, r * 0.9, r * 0.45);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kWhite.WithAlpha(0.85));
    cairo_stroke(cr);
  });
  Gloss(cr, globe, 0.35);
}

void Target(cairo_t* cr) {
  for (int i = 0; i < 4; ++i) {
    // Radii 48, 36, 24 and 12: the largest goes first, since each disc covers the middle of the
    // one before.
    const double r = 48 - i * 12;
    const Shape ring = [r](cairo_t* c) { Ellipse(c, 60, 68, r, r); };
    if (i == 0) {
      Glyph(cr, ring, kRed);
    } else {
      cairo_new_path(cr);
      ring(cr);
      SetColor(cr, i % 2 ? kWhite : kRed);
      cairo_fill(cr);
    }
  }
  Gloss(cr, [](cairo_t* c) { Ellipse(c, 60, 68, 48, 48); }, 0.3);
  StrokeGlyph(cr, [](cairo_t* c) { Line(c, 62, 66, 106, 22); }, 6, kSilver, 4);
  Glyph(cr, [](cairo_t* c) { Polygon(c, {{100, 18}, {116, 10}, {112, 26}, {108, 30}, {96, 28}}); }, kGreen, 3);
}

void Document(cairo_t* cr) {
  Glyph(cr, [](cairo_t* c) { Polygon(c, {{26, 14}, {80, 14}, {102, 36}, {102, 114}, {26, 114}}); });
  cairo_new_path(cr);
  // Text lines at y 46, 60, 74 and 88. The last stops at x 62, clear of the tick that starts at
  // 70.
  for (int i = 0; i < 4; ++i) Line(cr, 40, 46 + i * 14, i == 3 ? 62 : 88, 46 + i * 14);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Color{0.6, 0.66, 0.78});
  cairo_stroke(cr);
  StrokeGlyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 70, 96);
    cairo_line_to(c, 80, 106);
    cairo_line_to(c, 100, 84);
  }, 8, kGreen, 4);
}

void Whistle(cairo_t* cr) {
  StrokeGlyph(cr, [](cairo_t* c) {
    cairo_move_to(c, 34, 54);
    cairo_curve_to(c, 10, 40, 14, 10, 40, 14);
  }, 5, kRed, 3);
  const Shape body = [](cairo_t* c) {
    Ellipse(c, 52, 76, 32, 32);
    // The mouthpiece's top at 44 is level with the top of the round chamber, 76 - 32, so they join
    // without a step.
    RoundedRect(c, 50, 44, 64, 26, 8);
  };
  Glyph(cr, body, kSilver);
  cairo_new_path(cr);
  cairo_arc(cr, 52, 76, 10, 0, 2 * kPi);
  SetColor(cr, kInk.WithAlpha(0.7));
  cairo_fill(cr);
  Glyph(cr, [](cairo_t* c) { Ellipse(c, 34, 54, 7, 7); }, kSilver, 3);
}

struct Icon {
  const char* name;
  // A plain function pointer, so a lambda in the table cannot capture anything.
  void (*draw)(cairo_t*);
};

const Icon kIcons[] = {
    {"coin", [](cairo_t* cr) { CoinEmblem(cr, 64, 62, 46); }},
    {"star", [](cairo_t* cr) { GoldStar(cr, 64, 68, 54, 5); }},
    {"lock", [](cairo_t* cr) {
       StrokeGlyph(cr, [](cairo_t* c) {
         // The arc starts at (40, 46), and cairo joins it to this point with a straight leg. Both
         // legs end at 64, hidden by the body, whose top is at 56.
         cairo_move_to(c, 40, 64);
         cairo_arc(c, 64, 46, 24, kPi, 2 * kPi);
         cairo_line_to(c, 88, 64);
       }, 12, kSilver);
       Glyph(cr, [](cairo_t* c) { RoundedRect(c, 26, 56, 76, 56, 12); }, kGold);
       Polygon(cr, {{60, 82}, {68, 82}, {71, 100}, {57, 100}});
       // Without a new sub-path cairo would add a line from the wedge to the start of the circle.
       cairo_new_sub_path(cr);
       cairo_arc(cr, 64, 80, 8, 0, 2 * kPi);
       SetColor(cr, kInk);
       cairo_fill(cr);
     }},
    {"sound_on", [](cairo_t* cr) {
       Speaker(cr, 0);
       StrokeGlyph(cr, [](cairo_t* c) {
         cairo_arc(c, 66, 64, 20, -0.7, 0.7);
         cairo_new_sub_path(c);
         cairo_arc(c, 66, 64, 38, -0.75, 0.75);
       }, 8);
     }},
    {"sound_off", [](cairo_t* cr) {
       Speaker(cr, -4);
       RedCross(cr, 92, 64, 15);
     }},
    {"music_on", Notes},
    {"music_off", [](cairo_t* cr) {
       Notes(cr);
       StrokeGlyph(cr, [](cairo_t* c) { Line(c, 22, 108, 108, 22); }, 9, kRed, 5);
     }},
    {"pause", [](cairo_t* cr) {
       Glyph(cr, [](cairo_t* c) {
         RoundedRect(c, 32, 26, 24, 76, 8);
         RoundedRect(c, 72, 26, 24, 76, 8);
       });
     }},
    {"play", [](cairo_t* cr) { Glyph(cr, [](cairo_t* c) { Polygon(c, {{40, 24}, {40, 104}, {104, 64}}); }); }},
    {"home", [](cairo_t* cr) {
       Glyph(cr, [](cairo_t* c) {
         Polygon(c, {{64, 16}, {114, 62}, {100, 62}, {100, 108}, {28, 108}, {28, 62}, {14, 62}});
       });
       RoundedRect(cr, 54, 76, 20, 32, 5);
       SetColor(cr, kInk);
       cairo_fill(cr);
     }},
    {"back", [](cairo_t* cr) {
       Glyph(cr, [](cairo_t* c) {
         Polygon(c, {{16, 64}, {58, 22}, {58, 46}, {110, 46}, {110, 82}, {58, 82}, {58, 106}});
       });
     }},
    {"close", [](cairo_t* cr) {
       StrokeGlyph(cr, [](cairo_t* c) {
         Line(c, 34, 34, 94, 94);
         Line(c, 94, 34, 34, 94);
       }, 20);
     }},
    {"settings", [](cairo_t* cr) {
       cairo_save(cr);
       Glyph(cr, Gear);
       cairo_restore(cr);
     }},
    {"gift", Gift},
    {"trophy", [](cairo_t* cr) { TrophyEmblem(cr, 64, 62, 104); }},
    {"cup", Cup},
    {"shop", Cart},
    {"info", [](cairo_t* cr) {
       Glyph(cr, [](cairo_t* c) { Ellipse(c, 64, 64, 50, 50); }, kBlue);
       Glyph(cr, [](cairo_t* c) {
         Ellipse(c, 64, 38, 9, 9);
         RoundedRect(c, 56, 54, 16, 44, 6);
       }, kWhite, 4);
     }},
    {"check", [](cairo_t* cr) {
       StrokeGlyph(cr, [](cairo_t* c) {
         cairo_move_to(c, 24, 66);
         cairo_line_to(c, 52, 94);
         cairo_line_to(c, 104, 34);
       }, 20, kGreen);
     }},
    {"ice", [](cairo_t* cr) { SnowflakeEmblem(cr, 64, 64, 50); }},
    {"x2", [](cairo_t* cr) {
       Glyph(cr, [](cairo_t* c) { TextPath(c, "X2", 64, 66, 110, 112); }, Color{1, 0.72, 0.1});
     }},
    {"fire", [](cairo_t* cr) { FlameEmblem(cr, 64, 66, 108); }},
    {"heart", [](cairo_t* cr) { HeartEmblem(cr, 64, 68, 112, kRed); }},
    {"calendar", Calendar},
    {"video", Video},
    {"online", [](cairo_t* cr) { Globe(cr, 64, 64, 50); }},
    {"friend", [](cairo_t* cr) {
       Person(cr, 82, 60, 0.85, kIconWhite.Darker(0.15));
       Person(cr, 50, 72, 1.0, kWhite);
     }},
    {"league", [](cairo_t* cr) {
       Glyph(cr, Shield, kBlue);
       GoldStar(cr, 64, 64, 30, 3);
     }},
    {"worldcup", [](cairo_t* cr) {
       TrophyEmblem(cr, 64, 74, 88);
       Glyph(cr, [](cairo_t* c) { Ellipse(c, 64, 20, 15, 15); }, kWhite, 4);
       cairo_new_path(cr);
       // The inner radius is close to 6.5 times cos 36 degrees (5.26), which puts the inner
       // corners almost on the straight edges between the outer ones, so the star reads as a
       // pentagon.
       StarPath(cr, 64, 20, 6.5, 5.3, 5);
       SetColor(cr, kInk);
       cairo_fill(cr);
     }},
    {"survival", [](cairo_t* cr) {
       HeartEmblem(cr, 36, 46, 56, kRed.Darker(0.15));
       HeartEmblem(cr, 92, 46, 56, kRed.Darker(0.15));
       HeartEmblem(cr, 64, 76, 76, kRed);
     }},
    {"training", [](cairo_t* cr) { ConeEmblem(cr, 64, 16, 100, 32); }},
    {"daily", Target},
    {"policy", Document},
    {"quit", [](cairo_t* cr) {
       StrokeGlyph(cr, [](cairo_t* c) {
         // The ring leaves 0.7 radians open on each side of the top, where the bar passes through.
         cairo_arc(c, 64, 68, 38, -kPi / 2 + 0.7, 1.5 * kPi - 0.7);
         cairo_new_sub_path(c);
         Line(c, 64, 18, 64, 62);
       }, 14, kRed);
     }},
};

}  // namespace

// Appends to out and leaves its earlier entries alone. The row coin becomes icon_coin, while the
// whistle is added separately because its name has no prefix.
void AddIcons(Pictures& out) {
  for (const Icon& icon : kIcons) out.push_back({std::string("icon_") + icon.name, kIconSize, kIconSize, icon.draw});
  out.push_back({"whistle", kIconSize, kIconSize, Whistle});
}

}  // namespace artgen
