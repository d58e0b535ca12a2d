// The contact sheet: every picture scaled into a labelled cell on a checkerboard, row by row,
// so a whole build's art can be reviewed in one image.

#include <algorithm>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kSheetWidth = 2400;
constexpr int kGap = 12;
constexpr int kLabel = 20;

struct Cell {
  double x, y, scale;
};

// Small pictures are enlarged when there are few of them (a --only selection); backgrounds get
// a wide cell so their detail still reads.
double CellScale(const Picture& p, double limit, double zoom) {
  if (p.width >= 1000) return std::min(1.0, 2.2 * limit / p.width);
  return std::min(zoom, limit / std::max(p.width, p.height));
}

}  // namespace

cairo_surface_t* ContactSheet(const Pictures& pictures, const std::vector<cairo_surface_t*>& images) {
  const bool few = pictures.size() <= 12;
  const double limit = few ? 700 : 240, zoom = !few ? 1.0 : pictures.size() <= 3 ? 4.0 : 2.0;
  std::vector<Cell> cells;
  double x = kGap, y = kGap, rowHeight = 0, right = 0;
  for (const Picture& p : pictures) {
    const double s = CellScale(p, limit, zoom);
    const double w = std::max(p.width * s, 120.0), h = p.height * s + kLabel;
    if (x + w > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cells.push_back({x, y, s});
    x += w + kGap;
    right = std::max(right, x);
    rowHeight = std::max(rowHeight, h);
  }
  const int width = static_cast<int>(right), height = static_cast<int>(y + rowHeight + kGap);

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  for (int ty = 0; ty < height; ty += 16)
    for (int tx = 0; tx < width; tx += 16) {
      cairo_set_source_rgb(cr, ((tx + ty) / 16) % 2 ? 0.42 : 0.48, 0.45, 0.52);
      cairo_rectangle(cr, tx, ty, 16, 16);
      cairo_fill(cr);
    }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Cell& c = cells[i];
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, c.scale, c.scale);
    cairo_set_source_surface(cr, images[i], 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    const std::string label = pictures[i].name + " " + std::to_string(pictures[i].width) + "x" +
                              std::to_string(pictures[i].height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, c.x, c.y + pictures[i].height * c.scale + 15);
    cairo_show_text(cr, label.c_str());
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace artgen
