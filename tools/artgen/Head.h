#pragma once

// Shared geometry of a head picture. Every head faces right in a three-quarter view: the ear sits
// left of centre, the features are pushed to the right and the jaw juts forward a little.

#include <vector>

#include "Content.h"
#include "Paint.h"

namespace artgen {

struct FaceParams {
  double rxTop, ryTop, rxBottom, ryBottom;  // half sizes of the skull and of the jaw
  double roundTop, roundBottom;             // superellipse exponents: 2 is round, more is boxy
  double chinTaper;                         // narrows the cheeks towards the chin (heart faces)
};

class FaceGeom {
 public:
  FaceGeom(const HeadArt& art, Rng& rng);

  // A point on the face outline at `angle` (0 = right, y grows downwards), grown by `pad` pixels.
  Point At(double angle, double pad = 0) const;
  // A point in face units: u across (rxTop), v down (ryTop), from the skull centre.
  Point Rel(double u, double v) const { return {cx + u * p.rxTop, cy + v * p.ryTop}; }
  // The outline from angle a0 to a1 (radians, a1 > a0), grown by pad.
  std::vector<Point> Arc(double a0, double a1, double pad, int samples = 80) const;
  void FacePath(cairo_t* cr) const { Polygon(cr, outline); }

  double cx, cy;
  FaceParams p;
  std::vector<Point> outline;
  double eyeSize;
  Point eyeNear, eyeFar, nose, mouth, ear;
  double mouthWidth;
};

// Samples a Catmull-Rom curve through the control points (open), `perSegment` points each.
std::vector<Point> SampleCurve(const std::vector<Point>& ctrl, int perSegment = 16);
// Colour for brows and outlines of hair: always darker than the hair itself.
Color HairInk(Color hair);

// The parts of a head, each in its own file, drawn in this order by Head.cpp.
void DrawHairBack(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawFacialHairUnder(cairo_t* cr, const FaceGeom& g, const HeadArt& art, Rng& rng);
void DrawHairFront(cairo_t* cr, const FaceGeom& g, const HeadArt& art, Rng& rng);
// The silhouette of the front hair, used for the shadow it casts on the forehead.
bool HairFrontShape(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawEyes(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawBrows(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawMouth(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawFacialHairOver(cairo_t* cr, const FaceGeom& g, const HeadArt& art);
void DrawAccessory(cairo_t* cr, const FaceGeom& g, const HeadArt& art);

}  // namespace artgen
