#pragma once

// The catalogue of generated pictures. Each topic file adds its pictures to the list; main.cpp
// draws them in parallel and writes one PNG per picture.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Content.h"

namespace artgen {

struct Picture {
  std::string name;  // file name without ".png"
  int width = 0, height = 0;
  std::function<void(cairo_t*)> draw;  // draws on a cleared, transparent surface of that size
};

using Pictures = std::vector<Picture>;

void AddHeads(Pictures& out, const Content& content);
void AddBodies(Pictures& out, const Content& content);
void AddShoes(Pictures& out, const Content& content);
void AddBalls(Pictures& out, const Content& content);
void AddStadiums(Pictures& out, const Content& content);
void AddGoal(Pictures& out);
void AddBadges(Pictures& out);
void AddButtons(Pictures& out);
void AddLevels(Pictures& out);
void AddIcons(Pictures& out);
void AddControls(Pictures& out);
void AddEffects(Pictures& out);
void AddScenery(Pictures& out);
void AddLettering(Pictures& out);
void AddEmojis(Pictures& out, const Content& content);

// Every picture, in catalogue order.
Pictures AllPictures(const Content& content);

// Draws one picture on a new surface; the caller destroys it.
cairo_surface_t* Render(const Picture& picture);

// Composes rendered pictures into a labelled grid (the contact sheet).
cairo_surface_t* ContactSheet(const Pictures& pictures, const std::vector<cairo_surface_t*>& images);

}  // namespace artgen
