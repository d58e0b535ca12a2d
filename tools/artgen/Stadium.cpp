// stadium_N: the 1920x1080 match backgrounds, one per stadiums.json entry: sky by time of day,
// a two-tier stand packed with a crowd in the stadium's colours, its roof, floodlights after
// dark, a band of advertising boards and the striped pitch. The goals are separate sprites.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "Art.h"
#include "Backdrop.h"

namespace artgen {

namespace {

// The background stacks in fixed bands of y: upper tier 330 to 540, concourse 540 to 570, lower
// tier 570 to 780, a 10 pixel rail, then the boards from 790 down to the pitch. Much of the
// drawing below also uses literal coordinates such as 960 for the centre or 320 for the roof edge,
// so moving a band means checking those too.
constexpr double kW = kScreenWidth;
constexpr double kStandTop = 330, kConcourseTop = 540, kConcourseBottom = 570;
constexpr double kBoardsTop = 790;

// Tier picks from this table with Range(0, 5), both ends included, so a change in the number of
// entries has to be matched there.
const Color kSkinTones[] = {{1.0, 0.86, 0.68}, {0.88, 0.67, 0.45}, {0.76, 0.53, 0.32},
                            {0.55, 0.36, 0.2}, {0.36, 0.23, 0.13}, {0.95, 0.78, 0.62}};

// How much the time of day darkens the stand and tints the light on it.
struct Light {
  // Alpha of the ink wash over the stands; 0 leaves them as painted.
  double dim;
  // The tint's own alpha is its strength, so the day value with alpha 0 changes nothing.
  Color tint;
};

Light LightFor(TimeOfDay t) {
  switch (t) {
    case TimeOfDay::Day: return {0.0, {1, 1, 1, 0}};
    case TimeOfDay::Dusk: return {0.18, {1, 0.55, 0.25, 0.12}};
    case TimeOfDay::Night: return {0.35, {0.3, 0.4, 0.9, 0.10}};
  }
  // Reached only by a value outside the three enumerators, which is then treated as day.
  return {0, {1, 1, 1, 0}};
}

// Four overlapping ellipses are filled as one path, so the cloud has no inner seams. The gradient
// runs from y - 80s to y + 34s, about the height of the whole puff, and darkens only its
// underside.
void Cloud(cairo_t* cr, double x, double y, double s, Color color) {
  const Shape cloud = [&](cairo_t* c) {
    Ellipse(c, x, y, 90 * s, 34 * s);
    Ellipse(c, x - 40 * s, y - 16 * s, 46 * s, 38 * s);
    Ellipse(c, x + 26 * s, y - 30 * s, 56 * s, 48 * s);
    Ellipse(c, x + 70 * s, y - 4 * s, 40 * s, 30 * s);
  };
  cairo_save(cr);
  // The winding rule keeps the overlaps filled, where even-odd would punch holes in them. The
  // surrounding save and restore stop the rule from reaching later drawing.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  cloud(cr);
  FillPattern(cr, Linear(0, y - 80 * s, 0, y + 34 * s, {{0, color}, {0.7, color}, {1, color.Darker(0.12)}}));
  cairo_restore(cr);
}

// Night draws stars and a moon and returns early, while day and dusk go on to the sun and clouds.
// The branches take different amounts from the shared rng, so the time of day also changes the
// random layout of everything drawn afterwards.
void Sky(cairo_t* cr, const StadiumArt& art, Rng& rng) {
  cairo_rectangle(cr, 0, 0, kW, kPitchTop);
  FillPattern(cr, Linear(0, 0, 0, 560, {{0, art.skyTop}, {1, art.skyBottom}}));
  cairo_new_path(cr);
  if (art.time == TimeOfDay::Night) {
    DrawStars(cr, 420, rng, 260);
    const Shape moon = [](cairo_t* c) { Ellipse(c, 1560, 130, 52, 52); };
    // The square reaches 200 pixels from the moon's centre, the radius at which the halo fades to
    // nothing, so no edge shows. The halo starts at radius 40, under the moon's 52 pixel disc.
    cairo_rectangle(cr, 1360, -70, 400, 400);
    FillPattern(cr, Radial(1560, 130, 40, 200, {{0, Color{0.9, 0.95, 1, 0.35}}, {1, Color{0.9, 0.95, 1, 0}}}));
    cairo_new_path(cr);
    Toon(cr, moon, Color{0.95, 0.95, 0.85}, 0);
    for (const auto& [dx, dy, r] : {std::tuple{-14.0, -10.0, 10.0}, {16.0, 8.0, 7.0}, {-4.0, 22.0, 6.0}}) {
      cairo_arc(cr, 1560 + dx, 130 + dy, r, 0, 2 * kPi);
      SetColor(cr, Color{0.8, 0.8, 0.72, 0.7});
      cairo_fill(cr);
    }
    return;
  }
  const bool dusk = art.time == TimeOfDay::Dusk;
  // At dusk the sun's centre lies at y 420, below the stand top at 330, so what shows above the
  // stand is its wide glow.
  const Point sun = dusk ? Point{1380, 420} : Point{1580, 140};
  const double glow = dusk ? 520 : 300;
  cairo_rectangle(cr, sun.x - glow, sun.y - glow, 2 * glow, 2 * glow);
  FillPattern(cr, Radial(sun.x, sun.y, 0, glow, {{0, Color{1, 0.95, 0.7, dusk ? 0.8 : 0.6}}, {1, Color{1, 0.9, 0.6, 0}}}));
  cairo_new_path(cr);
  cairo_arc(cr, sun.x, sun.y, dusk ? 90 : 62, 0, 2 * kPi);
  SetColor(cr, dusk ? Color{1, 0.85, 0.5} : Color{1, 0.98, 0.85});
  cairo_fill(cr);
  if (dusk) DrawStars(cr, 160, rng, 40);
  const Color cloud = dusk ? art.skyBottom.Mix(Color{1, 0.6, 0.6}, 0.4).WithAlpha(0.85) : kWhite.WithAlpha(0.92);
  for (int i = 0; i < 5; ++i) {
    // Position and size are drawn before the distance test, so a skipped cloud uses up as many
    // random numbers as a painted one. With the dusk sun at x 1380, the cloud for i = 3 lands
    // between 1260 and 1420 and is dropped.
    const double x = 140 + i * 400 + rng.Uniform(-80, 80), y = rng.Uniform(90, 260);
    const double s = rng.Uniform(0.6, 1.1);
    if (std::abs(x - sun.x) > 200) Cloud(cr, x, y, s, cloud);
  }
}

// A distant skyline between the sky and the top of the stand, lit windows after dark.
void Skyline(cairo_t* cr, const StadiumArt& art, Rng& rng) {
  // Mixing the sky's lower colour with the stand's makes the buildings look far away; after dark
  // some ink is added.
  const Color far = art.skyBottom.Mix(art.stand, 0.45).Mix(kInk, art.time == TimeOfDay::Day ? 0.0 : 0.3);
  for (double x = -20; x < kW;) {
    const double w = rng.Uniform(50, 130), h = rng.Uniform(40, 170);
    // The extra 10 pixels carry the building below the stand top, where the upper tier later
    // covers its foot.
    cairo_rectangle(cr, x, kStandTop - h, w, h + 10);
    SetColor(cr, far);
    cairo_fill(cr);
    // Each window cell costs one random number whether it ends up lit or dark, and daytime costs
    // none.
    if (art.time != TimeOfDay::Day)
      for (double wy = kStandTop - h + 10; wy < kStandTop - 8; wy += 16)
        for (double wx = x + 8; wx < x + w - 8; wx += 14)
          if (rng.Uniform(0, 1) < 0.35) {
            cairo_rectangle(cr, wx, wy, 6, 8);
            SetColor(cr, Color{1, 0.85, 0.45, 0.8});
            cairo_fill(cr);
          }
    // The step ranges from a 10 pixel overlap to a 20 pixel gap. With widths of at least 50, x
    // still advances by 40 or more, so the loop ends.
    x += w + rng.Uniform(-10, 20);
  }
}

// One tier of seating: rows of steps, each with a line of supporters; aisles every 320 px.
void Tier(cairo_t* cr, const StadiumArt& art, Rng& rng, double top, double bottom, double row0,
          double growth, double haze) {
  // Haze blends the stand, shirts and skin towards the sky colour, which pushes a tier into the
  // distance; 0 keeps full colour.
  const Color stand = art.stand.Mix(art.skyBottom, haze);
  cairo_rectangle(cr, 0, top, kW, bottom - top);
  SetColor(cr, stand.Darker(0.25));
  cairo_fill(cr);
  double y = top;
  // Rows grow towards the viewer, and a row is drawn only if it fits whole, give or take half a
  // pixel. The upper tier's 210 pixels, starting at 13 and growing 3% a row, hold 13 rows of about
  // 203 pixels in total; the rest stays in the base colour. y has to advance by the old height
  // before rowH grows.
  for (double rowH = row0; y + rowH <= bottom + 0.5; y += rowH, rowH *= growth) {
    // The step: lit tread, shaded riser.
    cairo_rectangle(cr, 0, y + rowH * 0.72, kW, rowH * 0.28);
    SetColor(cr, stand.Lighter(0.12));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + rowH * 0.62, kW, rowH * 0.1);
    SetColor(cr, stand.Darker(0.35));
    cairo_fill(cr);
    const double step = rowH * 0.78;
    // A random start keeps supporters from lining up in columns between rows. The smallest
    // spacing, 0.78 * 0.92 = 0.72 of a row, is wider than the 0.62 body, so neighbours' bodies do
    // not overlap.
    for (double x = rng.Uniform(0, step); x < kW; x += step * rng.Uniform(0.92, 1.08)) {
      // True for x from 450 to 480, 930 to 960 and so on every 480 pixels, matching the stairs
      // drawn after the crowd. Change the two together.
      if (std::fmod(x + 30, 480) < 30) continue;  // aisle
      if (rng.Uniform(0, 1) < 0.06) continue;      // empty seat
      // The crowd list must not be empty: the upper bound would become -1 here, and Flags and
      // Boards take a remainder by its size.
      const Color shirt = art.crowd[rng.Range(0, static_cast<int>(art.crowd.size()) - 1)].Mix(art.skyBottom, haze);
      const Color skin = kSkinTones[rng.Range(0, 5)].Mix(art.skyBottom, haze);
      const double bob = rng.Uniform(-0.12, 0.05) * rowH;
      const double bodyW = rowH * 0.62, bodyH = rowH * 0.55;
      // Heads can rise a little above the row's top. Rows are painted from the top down, so they
      // overlap the row behind instead of being cut off by it.
      const double bx = x, by = y + rowH * 0.2 + bob;
      if (rng.Uniform(0, 1) < 0.12) {
        // Arms up, cheering.
        cairo_move_to(cr, bx - bodyW * 0.35, by + bodyH * 0.2);
        cairo_line_to(cr, bx - bodyW * 0.55, by - rowH * 0.35);
        cairo_move_to(cr, bx + bodyW * 0.35, by + bodyH * 0.2);
        cairo_line_to(cr, bx + bodyW * 0.55, by - rowH * 0.35);
        cairo_set_line_width(cr, rowH * 0.14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, shirt);
        cairo_stroke(cr);
      }
      // The torso goes over the inner ends of the arms and the head over the torso, so the order
      // of these three parts matters.
      RoundedRect(cr, bx - bodyW / 2, by + rowH * 0.08, bodyW, bodyH, bodyW * 0.4);
      SetColor(cr, shirt);
      cairo_fill(cr);
      cairo_arc(cr, bx, by, rowH * 0.2, 0, 2 * kPi);
      SetColor(cr, skin);
      cairo_fill(cr);
    }
  }
  // Aisle stairs.
  for (double x = 450; x < kW; x += 480) {
    // Painted after the crowd so the stairs cover shoulders that lean in from the seats beside the
    // aisle.
    cairo_rectangle(cr, x + 4, top, 22, bottom - top);
    SetColor(cr, stand.Lighter(0.08));
    cairo_fill(cr);
    for (double yy = top; yy < bottom; yy += 9) cairo_rectangle(cr, x + 4, yy, 22, 2.5);
    SetColor(cr, stand.Darker(0.3));
    cairo_fill(cr);
  }
  // The upper rows recede into shade.
  cairo_rectangle(cr, 0, top, kW, bottom - top);
  FillPattern(cr, Linear(0, top, 0, bottom, {{0, kInk.WithAlpha(0.25)}, {1, kInk.WithAlpha(0)}}));
  cairo_new_path(cr);
}

void Flags(cairo_t* cr, const StadiumArt& art, Rng& rng) {
  for (int i = 0; i < 7; ++i) {
    const double x = 120 + i * 260 + rng.Uniform(-50, 50), y = rng.Uniform(600, 680);
    // Neighbouring entries of the crowd list give cloth and band; the remainder wraps round when
    // there are fewer colours than flags. A list of one colour gives a band that matches the
    // cloth.
    const Color c = art.crowd[i % art.crowd.size()];
    const Color c2 = art.crowd[(i + 1) % art.crowd.size()];
    cairo_move_to(cr, x, y + 80);
    cairo_line_to(cr, x, y - 10);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    const Shape flag = [&](cairo_t* cc) {
      cairo_move_to(cc, x, y - 10);
      cairo_curve_to(cc, x + 30, y - 22, x + 50, y + 4, x + 86, y - 8);
      cairo_line_to(cc, x + 86, y + 40);
      cairo_curve_to(cc, x + 50, y + 52, x + 30, y + 26, x, y + 38);
      cairo_close_path(cc);
    };
    Toon(cr, flag, c, 3);
    Clipped(cr, flag, [&] {
      cairo_rectangle(cr, x + 29, y - 30, 28, 90);
      SetColor(cr, c2);
      cairo_fill(cr);
    });
    // The band is clipped to the flag and paints over the inner half of the outline, so the
    // outline is stroked again.
    Outline(cr, flag, 3);
  }
}

// Runs after the tiers and flags, so its opaque strip covers raised hands from the lower tier's
// front edge that cross y 570.
void Concourse(cairo_t* cr, const StadiumArt& art) {
  cairo_rectangle(cr, 0, kConcourseTop, kW, kConcourseBottom - kConcourseTop);
  FillPattern(cr, Linear(0, kConcourseTop, 0, kConcourseBottom, {{0, art.stand.Darker(0.5)}, {1, art.stand.Darker(0.3)}}));
  cairo_new_path(cr);
  // Hospitality boxes: a strip of lit glass.
  for (double x = 20; x < kW; x += 120) {
    RoundedRect(cr, x, kConcourseTop + 7, 100, 15, 3);
    FillPattern(cr, Linear(0, kConcourseTop + 7, 0, kConcourseTop + 22,
                           {{0, Color{1, 0.92, 0.7, 0.9}}, {1, Color{0.9, 0.65, 0.35, 0.9}}}));
    cairo_new_path(cr);
  }
  cairo_rectangle(cr, 0, kConcourseBottom - 4, kW, 4);
  SetColor(cr, kInk.WithAlpha(0.6));
  cairo_fill(cr);
}

// The arch is a parabola with its crown at y 80 over x 960, falling to 320 at x -60 and 1980. Both
// ends lie off the picture, so the round line caps stay out of sight.
void ArchRoof(cairo_t* cr) {
  // A translucent canopy hung from a great steel arch.
  auto archY = [](double x) { return 80 + 240 * std::pow((x - 960) / 1020, 2); };
  cairo_move_to(cr, -60, kStandTop);
  // The canopy's edge hangs 120 below the arch, from y 200 in the middle, and is held at 320 near
  // the sides so it does not drop below the stand top.
  for (double x = -60; x <= 1980; x += 20) cairo_line_to(cr, x, std::min(kStandTop - 10, archY(x) + 120));
  cairo_line_to(cr, 1980, kStandTop);
  cairo_close_path(cr);
  FillPattern(cr, Linear(0, 200, 0, kStandTop, {{0, kWhite.WithAlpha(0.35)}, {1, kWhite.WithAlpha(0.6)}}));
  cairo_new_path(cr);
  for (double x = 0; x <= kW; x += 60) {
    cairo_move_to(cr, x, archY(x) + 4);
    cairo_line_to(cr, x, kStandTop - 4);
  }
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Color{0.55, 0.6, 0.7, 0.8});
  cairo_stroke(cr);
  cairo_move_to(cr, -60, archY(-60));
  for (double x = -60; x <= 1980; x += 10) cairo_line_to(cr, x, archY(x));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // One path is stroked three times, widest first: ink, steel, then a highlight. The 30 and 22
  // widths leave 4 pixels of ink on each side. Stroking with preserve keeps the path for the next
  // pass, so it has to be cleared afterwards.
  for (const auto& [width, color] : {std::pair{30.0, kInk}, std::pair{22.0, Color{0.82, 0.85, 0.9}},
                                     std::pair{8.0, kWhite.WithAlpha(0.9)}}) {
    cairo_set_line_width(cr, width);
    SetColor(cr, color);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
  // This beam spans y 316 to 332 and hides the lower ends of the hangers, which stop at 326.
  cairo_rectangle(cr, 0, kStandTop - 14, kW, 16);
  FillPattern(cr, Linear(0, kStandTop - 14, 0, kStandTop + 2, {{0, Color{0.85, 0.87, 0.92}}, {1, Color{0.45, 0.5, 0.58}}}));
  cairo_new_path(cr);
}

void FlatRoof(cairo_t* cr, const StadiumArt& art) {
  // Columns, the shadow the roof throws on the top rows, then the roof itself.
  for (double x = 465; x < kW; x += 480)
    Toon(cr, [x](cairo_t* c) { cairo_rectangle(c, x - 6, kStandTop - 20, 12, kConcourseTop - kStandTop + 20); },
         Color{0.55, 0.58, 0.65}, 3);
  // The shadow falls on the columns as well as the seats because it is painted after them. The
  // columns start at y 310, so the roof, drawn next down to 320, covers their tops.
  cairo_rectangle(cr, 0, kStandTop, kW, 90);
  FillPattern(cr, Linear(0, kStandTop, 0, kStandTop + 90, {{0, kInk.WithAlpha(0.55)}, {1, kInk.WithAlpha(0)}}));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 250, kW, 70);
  FillPattern(cr, Linear(0, 250, 0, 320, {{0, art.stand.Lighter(0.25)}, {0.5, art.stand}, {1, art.stand.Darker(0.4)}}));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 292, kW, 28);
  FillPattern(cr, Linear(0, 292, 0, 320, {{0, Color{0.85, 0.88, 0.92}}, {1, Color{0.55, 0.6, 0.68}}}));
  cairo_new_path(cr);
  // Spotlights along the fascia.
  for (double x = 60; x < kW; x += 120) {
    cairo_arc(cr, x, 306, 5, 0, 2 * kPi);
    SetColor(cr, Color{1, 0.96, 0.8, art.time == TimeOfDay::Day ? 0.5 : 1.0});
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 319, kW, 3);
  SetColor(cr, kInk);
  cairo_fill(cr);
}

// Open stands get a rail along the back and a big screen in the middle.
void OpenTop(cairo_t* cr, const StadiumArt& art) {
  const Shape screen = [](cairo_t* c) { RoundedRect(c, 760, 170, 400, 150, 10); };
  // The post goes first so the screen hides its top; the rail drawn last crosses its foot.
  cairo_rectangle(cr, 950, 300, 20, 40);
  SetColor(cr, Color{0.25, 0.27, 0.32});
  cairo_fill(cr);
  Toon(cr, screen, Color{0.2, 0.22, 0.28}, 5);
  const Shape display = [](cairo_t* c) { RoundedRect(c, 776, 184, 368, 122, 6); };
  cairo_new_path(cr);
  display(cr);
  FillPattern(cr, Linear(776, 184, 1144, 306, {{0, art.crowd[0].Darker(0.35)}, {1, art.stand.Darker(0.4)}}));
  cairo_new_path(cr);
  cairo_save(cr);
  TextPath(cr, "BROVANTA", 960, 246, 84, 320);
  SetColor(cr, kWhite.WithAlpha(0.9));
  cairo_fill(cr);
  cairo_restore(cr);
  Gloss(cr, display, 0.3);
  cairo_rectangle(cr, 0, kStandTop - 6, kW, 8);
  SetColor(cr, Color{0.75, 0.78, 0.85});
  cairo_fill(cr);
}

void Boards(cairo_t* cr, const StadiumArt& art) {
  static const char* const kSlogans[] = {"BROVANTA", "HEADS UP", "SUPER KICK", "GOAL FEST",
                                         "BIG HEADS", "PLAY ON", "TOP BINS", "FIRE SHOT"};
  // Eight boards of 240 fill the 1920 width exactly, one for each slogan.
  const double h = kPitchTop - kBoardsTop, w = 240;
  cairo_rectangle(cr, 0, kBoardsTop - 10, kW, 10);
  SetColor(cr, art.stand.Darker(0.5));
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    const double x = i * w;
    // Even boards walk through the crowd colours and odd ones are dark. With three colours, boards
    // 0, 2, 4 and 6 take entries 0, 1, 2 and 0.
    const Color base = i % 2 == 0 ? art.crowd[(i / 2) % art.crowd.size()] : Color{0.12, 0.14, 0.22};
    // Pale boards get ink lettering and the others white, so the slogan stays readable on any team
    // colour.
    const Color text = base.Luma() > 0.6 ? kInk : kWhite;
    const Shape board = [&](cairo_t* c) { cairo_rectangle(c, x + 2, kBoardsTop, w - 4, h); };
    cairo_new_path(cr);
    board(cr);
    FillPattern(cr, Linear(0, kBoardsTop, 0, kPitchTop, {{0, base.Lighter(0.2)}, {1, base.Darker(0.2)}}));
    cairo_new_path(cr);
    cairo_save(cr);
    TextPath(cr, kSlogans[i], x + w / 2, kBoardsTop + h / 2 + 2, h * 0.72, w - 40);
    SetColor(cr, text);
    cairo_fill(cr);
    cairo_restore(cr);
    Gloss(cr, board, 0.25);
    Outline(cr, board, 3);
  }
}

void DrawStadium(cairo_t* cr, const StadiumArt& art, int index) {
  // A single generator runs through the sky, skyline, tiers, flags and pitch. Adding, removing or
  // reordering a draw in one of them shifts the random details of all that follow in the same
  // picture.
  Rng rng(1000 + static_cast<std::uint64_t>(index));
  const Light light = LightFor(art.time);
  Sky(cr, art, rng);
  Skyline(cr, art, rng);
  Tier(cr, art, rng, kStandTop, kConcourseTop, 13, 1.03, art.time == TimeOfDay::Day ? 0.22 : 0.1);
  Tier(cr, art, rng, kConcourseBottom, kBoardsTop - 10, 19, 1.03, 0.0);
  Flags(cr, art, rng);
  Concourse(cr, art);
  // Evening light over the stands; the boards and pitch are floodlit.
  cairo_rectangle(cr, 0, kStandTop - 40, kW, kBoardsTop - kStandTop + 40);
  // The wash starts 40 pixels above the stand top, so the foot of the skyline darkens too. Roofs,
  // lights, boards and pitch are painted later and keep their own brightness.
  SetColor(cr, kInk.WithAlpha(light.dim));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, kW, kBoardsTop);
  SetColor(cr, light.tint);
  cairo_fill(cr);
  switch (art.roof) {
    case Roof::Arch: ArchRoof(cr); break;
    case Roof::Flat: FlatRoof(cr, art); break;
    case Roof::None: OpenTop(cr, art); break;
  }
  if (art.time != TimeOfDay::Day)
    for (const double x : {170.0, 1750.0}) {
      // Each beam aims 35% of the lamp's distance from the centre: the lamp at x 170 points at
      // 683.5 and the one at 1750 at 1236.5, so both lean inwards.
      DrawBeam(cr, {x, 90}, {kW / 2 + (x - kW / 2) * 0.35, kPitchTop + 80}, 460, 0.12);
      DrawFloodlight(cr, x, 120, 1.0, kStandTop, true);
    }
  Boards(cr, art);
  DrawPitch(cr, kPitchTop, art.grass, art.grassStripe, rng);
  // A backdrop has no holes: the few soft-edged pixels where the boards meet the pitch are laid
  // over the boards' rail colour, so the picture is opaque and hides whatever is drawn under it.
  cairo_save(cr);
  // This operator paints only beneath what is already there and leaves opaque pixels unchanged, so
  // it must come after all other drawing.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
  SetColor(cr, art.stand.Darker(0.5));
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

void AddStadiums(Pictures& out, const Content& content) {
  // Each stadium also gets a quarter-size preview for the screens that show stadiums as choices,
  // so they do not decode a full background per thumbnail.
  constexpr int kPreviewScale = 4;
  for (std::size_t i = 0; i < content.stadiums.size(); ++i) {
    // The picture's function outlives this loop, so it captures its own copy of the art instead of
    // a reference into content.
    const StadiumArt art = content.stadiums[i];
    const int index = static_cast<int>(i);
    out.push_back({"stadium_" + std::to_string(i), kScreenWidth, kScreenHeight,
                   [art, index](cairo_t* cr) { DrawStadium(cr, art, index); }});
    out.push_back({"stadium_" + std::to_string(i) + "_preview", kScreenWidth / kPreviewScale,
                   kScreenHeight / kPreviewScale, [art, index](cairo_t* cr) {
                     // DrawStadium works in full-size coordinates, so the context is scaled to fit
                     // 480x270. The same index gives the same seed, and so the same crowd and
                     // clouds as the full picture. Writing 1.0 matters, as the integer division 1
                     // / 4 would give 0.
                     cairo_scale(cr, 1.0 / kPreviewScale, 1.0 / kPreviewScale);
                     DrawStadium(cr, art, index);
                   }});
  }
}

}  // namespace artgen
