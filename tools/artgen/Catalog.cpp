/*
 * Gathers the pictures of every group into one list of names, sizes and drawing functions, and
 * turns a single entry into pixels; nothing is painted until Render runs.
 */
#include "Art.h"

namespace artgen {

Pictures AllPictures(const Content& content) {
  Pictures all;
  AddHeads(all, content);
  AddBodies(all, content);
  AddShoes(all, content);
  AddBalls(all, content);
  AddStadiums(all, content);
  AddGoal(all);
  AddBadges(all);
  AddButtons(all);
  AddLevels(all);
  AddIcons(all);
  AddControls(all);
  AddEffects(all);
  AddScenery(all);
  AddLettering(all);
  AddEmojis(all, content);
  return all;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* Render(const Picture& picture) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  picture.draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace artgen
