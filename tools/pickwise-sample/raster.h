#pragma once
// Vector icon art and its rasteriser: filled shapes with anti-aliased edges, each
// optionally ringed by a dark outline, composited in order onto a transparent canvas.
#include <vector>

#include "img/rgba_image.h"

namespace pickwise::sample {

struct Vec2 {
  double x = 0, y = 0;
};
using Polygon = std::vector<Vec2>;

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..255
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb c, double f);

// A region: the first contour is the outside, any further ones are holes.
struct Shape {
  std::vector<Polygon> contours;
};

enum class Tone {
  Shaded,  // three bold tones along the light direction (top-left lit)
  Flat,
};

struct Paint {
  Rgb base;
  Tone tone = Tone::Shaded;
};

struct Part {
  Shape shape;
  Paint paint;
  bool outlined = true;
};

// Coordinates are in cell units: one unit is one inventory cell's side.
struct Drawing {
  double units_w = 1, units_h = 1;
  std::vector<Part> parts;
  Rgb ink{34, 24, 18};           // outline colour, tinted by each part's own colour
  double outline_width = 0.042;  // in units
};

// Renders at px_per_unit pixels per unit; the image is units_w * px_per_unit wide
// (rounded) and straight-alpha RGBA.
RgbaImage render(const Drawing& drawing, double px_per_unit);

// Shrinks the drawing about its box's centre, if needed, so that everything, outlines
// included, keeps `margin` units away from the edges: no shape gets cut by the border.
void fit_inside(Drawing& drawing, double margin);

// The contour pushed outwards by d (inwards when d < 0), mitred, long mitres cut short.
Polygon offset_polygon(const Polygon& poly, double d);

}  // namespace pickwise::sample
