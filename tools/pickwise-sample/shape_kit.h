#pragma once
// Building blocks for icon art: polygons for common outlines and a sketch that
// collects parts in drawing order.
#include <vector>

#include "raster.h"

namespace pickwise::sample {

Polygon rect(double x0, double y0, double x1, double y1);
Polygon round_rect(double x0, double y0, double x1, double y1, double r);
Polygon ellipse(double cx, double cy, double rx, double ry, int segments = 44);
// The part of a polygon below (y >= level) the horizontal line y = level.
Polygon clip_below(const Polygon& poly, double level);
// The part of a polygon inside a convex one.
Polygon clip_to_convex(const Polygon& subject, const Polygon& convex);
Polygon clip_above(const Polygon& poly, double level);
// A drop: a circle drawn out to a point straight above it at apex_y.
Polygon teardrop(double cx, double cy, double r, double apex_y);
// The part of an ellipse below the horizontal line y = level (closed by the chord).
Polygon ellipse_below(double cx, double cy, double rx, double ry, double level, int segments = 44);
// An arc band between two radii, angles in radians (y down: 0 is right, pi/2 down).
Polygon arc_band(double cx, double cy, double r_out, double r_in, double a0, double a1, int segments = 28);
Polygon regular(double cx, double cy, double r, int n, double rotation);
Polygon star(double cx, double cy, double r_out, double r_in, int points, double rotation);
// A thick line with round ends.
Polygon capsule(Vec2 a, Vec2 b, double width);
// A thick polyline with mitred joints; its end is flat or drawn out to a point.
Polygon stroke(const std::vector<Vec2>& path, double width, bool pointed_end = false);
std::vector<Vec2> bezier(Vec2 a, Vec2 control, Vec2 b, int segments = 12);
// A left-right symmetric outline from its right half, listed top to bottom.
Polygon mirrored(const std::vector<Vec2>& right_half, double axis_x);

Polygon rotated(Polygon p, double angle, Vec2 centre);
Polygon moved(Polygon p, double dx, double dy);

class Sketch {
 public:
  Sketch(double units_w, double units_h) {
    drawing_.units_w = units_w;
    drawing_.units_h = units_h;
  }
  void add(Polygon p, Rgb c, Tone tone = Tone::Shaded, bool outlined = true);
  void add_with_hole(Polygon outer, Polygon hole, Rgb c, Tone tone = Tone::Shaded, bool outlined = true);
  // Turns everything drawn from part index `from` on about `centre`.
  void rotate_from(std::size_t from, double angle, Vec2 centre);
  std::size_t size() const { return drawing_.parts.size(); }
  void set_ink(Rgb ink) { drawing_.ink = ink; }
  Drawing take() { return std::move(drawing_); }

 private:
  Drawing drawing_;
};

}  // namespace pickwise::sample
