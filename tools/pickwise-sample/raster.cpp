/*
 * Turns a Drawing made of polygons into 8-bit RGBA pixels. render scales the parts to pixels and
 * paints them in list order, so later parts cover earlier ones; an outlined part first gets a
 * grown copy beneath it. fill measures how much of each pixel a shape covers and blends its colour
 * into a premultiplied float canvas, from which render divides the alpha out at the end.
 * fit_inside works on the drawing's own units, so it has an effect only when called before render.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace pickwise::sample {
namespace {

// Vertical coverage comes in steps of one fifth, while horizontal coverage is exact.
constexpr int kSubRows = 5;  // sub-scanlines per pixel row

// Shoelace formula; the sign tells which way the contour runs. The square (0,0), (1,0), (1,1),
// (0,1) gives +1, and the reverse order -1.
double signed_area(const Polygon& p) {
  double a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Premultiplied float canvas.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;  // r, g, b, a per pixel
};

// Adds the coverage of the span [xa, xb) of one sub-scanline to a row.
void add_span(std::vector<float>& acc, int w, double xa, double xb, float weight) {
  xa = std::max(xa, 0.0);
  xb = std::min(xb, static_cast<double>(w));
  if (xb <= xa) return;
  const int ia = static_cast<int>(xa);
  const int ib = static_cast<int>(xb);
  if (ia == ib) {
    acc[ia] += static_cast<float>(xb - xa) * weight;
    return;
  }
  // A span from 1.25 to 3.5 adds 0.75, 1 and 0.5 times the weight to pixels 1, 2 and 3.
  acc[ia] += static_cast<float>(ia + 1 - xa) * weight;
  for (int i = ia + 1; i < ib; ++i) acc[i] += weight;
  // A span clipped at the right edge has ib equal to w, one past the row.
  if (ib < w) acc[ib] += static_cast<float>(xb - ib) * weight;
}

struct ToneField {
  double lo = 0, hi = 1;  // extent of the shape along the light direction
};

// Smoothstep: 0 up to e0, 1 from e1 on, with an eased ramp between. e0 and e1 must differ.
double smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Shades in three soft bands along the diagonal, lighter where x and y are small. At t = 0.5 both
// blends leave the base colour and the final factor is exactly 1; at t = 1 the result is 0.72 *
// 0.96, about 0.69 of the base.
Rgb tone_colour(const Paint& paint, const ToneField& f, double x, double y) {
  if (paint.tone == Tone::Flat) return paint.base;
  // Has to match the projection in fill, which sets the extent that t is measured against.
  const double proj = (x + y) * 0.70710678118654752;
  const double t = (proj - f.lo) / std::max(1e-9, f.hi - f.lo);
  const Rgb hi = mix(paint.base, Rgb{255, 250, 235}, 0.22);
  const Rgb lo = scale(paint.base, 0.72);
  const double w = 0.08;
  Rgb c = mix(hi, paint.base, smooth(0.30 - w, 0.30 + w, t));
  c = mix(c, lo, smooth(0.70 - w, 0.70 + w, t));
  return scale(c, 1.04 - 0.08 * t);
}

// Scanline fill by the even-odd rule, so a contour inside another cuts a hole whichever way it
// runs. acc is a scratch row of at least cv.w entries, reused between calls.
void fill(Canvas& cv, const std::vector<Polygon>& contours, const Paint& paint, std::vector<float>& acc) {
  double ymin = 1e300, ymax = -1e300, xmin = 1e300, xmax = -1e300;
  ToneField field{1e300, -1e300};
  for (const Polygon& c : contours) {
    for (const Vec2& v : c) {
      ymin = std::min(ymin, v.y);
      ymax = std::max(ymax, v.y);
      xmin = std::min(xmin, v.x);
      xmax = std::max(xmax, v.x);
      const double proj = (v.x + v.y) * 0.70710678118654752;
      field.lo = std::min(field.lo, proj);
      field.hi = std::max(field.hi, proj);
    }
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(ymin)));
  const int y1 = std::min(cv.h - 1, static_cast<int>(std::floor(ymax)));
  const int x0 = std::max(0, static_cast<int>(std::floor(xmin)));
  const int x1 = std::min(cv.w - 1, static_cast<int>(std::floor(xmax)));
  if (y0 > y1 || x0 > x1) return;
  std::vector<double> xs;
  const float weight = 1.0f / kSubRows;
  for (int py = y0; py <= y1; ++py) {
    // Clearing x0 to x1 is enough, as the spans stay within the shape's own bounds.
    std::fill(acc.begin() + x0, acc.begin() + x1 + 1, 0.0f);
    for (int s = 0; s < kSubRows; ++s) {
      const double sy = py + (s + 0.5) / kSubRows;
      xs.clear();
      for (const Polygon& c : contours) {
        for (std::size_t i = 0, n = c.size(); i < n; ++i) {
          const Vec2& a = c[i];
          const Vec2& b = c[(i + 1) % n];
          // The half-open test counts a vertex shared by two edges once, so crossings come in
          // pairs. Horizontal edges never match, which also keeps the division below from dividing
          // by zero.
          if ((a.y <= sy && sy < b.y) || (b.y <= sy && sy < a.y)) {
            xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
          }
        }
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) add_span(acc, cv.w, xs[i], xs[i + 1], weight);
    }
    for (int px = x0; px <= x1; ++px) {
      // Five float weights can add up to slightly over 1, which would make keep negative.
      const float cov = std::min(1.0f, acc[px]);
      if (cov <= 0.0f) continue;
      const Rgb c = tone_colour(paint, field, px + 0.5, py + 0.5);
      float* d = &cv.px[(static_cast<std::size_t>(py) * cv.w + px) * 4];
      const float keep = 1.0f - cov;
      // Source-over blending with colour already multiplied by coverage: red 200 at coverage 0.5
      // on an empty pixel stores 100 with alpha 0.5.
      d[0] = static_cast<float>(c.r) * cov + d[0] * keep;
      d[1] = static_cast<float>(c.g) * cov + d[1] * keep;
      d[2] = static_cast<float>(c.b) * cov + d[2] * keep;
      d[3] = cov + d[3] * keep;
    }
  }
}

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scale(Rgb c, double f) { return {std::min(255.0, c.r * f), std::min(255.0, c.g * f), std::min(255.0, c.b * f)}; }

// Moves each vertex along the bisector of its two edge normals so that the edges shift by d; a
// negative d shrinks the contour.
Polygon offset_polygon(const Polygon& poly, double d) {
  const std::size_t n = poly.size();
  if (n < 3) return poly;
  // The side that points away from the inside, whichever way the contour runs.
  const double side = signed_area(poly) > 0 ? 1.0 : -1.0;
  Polygon out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& p = poly[(i + n - 1) % n];
    const Vec2& v = poly[i];
    const Vec2& q = poly[(i + 1) % n];
    auto normal = [&](Vec2 a, Vec2 b) {
      double dx = b.x - a.x, dy = b.y - a.y;
      double len = std::sqrt(dx * dx + dy * dy);
      // A repeated point gives a zero normal, leaving the other edge to set the direction.
      if (len < 1e-12) return Vec2{0, 0};
      return Vec2{dy / len * side, -dx / len * side};
    };
    Vec2 n1 = normal(p, v), n2 = normal(v, q);
    Vec2 m{n1.x + n2.x, n1.y + n2.y};
    double ml = std::sqrt(m.x * m.x + m.y * m.y);
    // The normals cancel where the contour doubles back on itself, so there is no bisector and the
    // first normal is used.
    if (ml < 1e-9) {
      out.push_back({v.x + n1.x * d, v.y + n1.y * d});
      continue;
    }
    m = {m.x / ml, m.y / ml};
    double cosang = m.x * n1.x + m.y * n1.y;
    // At a right angle cosang is about 0.707, so the corner moves 1.41 d and both edges end up d
    // away.
    double len = d / std::max(cosang, 0.4);  // cut mitres beyond 2.5 d
    out.push_back({v.x + m.x * len, v.y + m.y * len});
  }
  return out;
}

// Shrinks all parts by one common factor about the centre, which keeps their relative placement;
// it never enlarges. With a width of 1, margin 0.05 and outline 0.03, a vertex 0.5 from the centre
// gives 0.42 / 0.5 = 0.84.
void fit_inside(Drawing& drawing, double margin) {
  const double cx = drawing.units_w / 2, cy = drawing.units_h / 2;
  double need = 1.0;
  for (const Part& part : drawing.parts) {
    // Only a sharp corner's mitre reaches further; its few pixels may touch the edge.
    const double grow = part.outlined ? drawing.outline_width : 0.0;
    for (const Polygon& c : part.shape.contours) {
      for (const Vec2& v : c) {
        // The outline does not shrink with the shape, so it comes off the room first.
        const double dx = std::abs(v.x - cx), dy = std::abs(v.y - cy);
        // A vertex on the centre line sets no limit, and skipping it avoids a division by zero.
        if (dx > 1e-9) need = std::min(need, (cx - margin - grow) / dx);
        if (dy > 1e-9) need = std::min(need, (cy - margin - grow) / dy);
      }
    }
  }
  if (need >= 1.0) return;
  for (Part& part : drawing.parts) {
    for (Polygon& c : part.shape.contours) {
      for (Vec2& v : c) v = {cx + (v.x - cx) * need, cy + (v.y - cy) * need};
    }
  }
}

RgbaImage render(const Drawing& drawing, double px_per_unit) {
  Canvas cv;
  // Rounds to the nearest pixel and keeps at least one, so the canvas is never empty.
  cv.w = std::max(1, static_cast<int>(std::floor(drawing.units_w * px_per_unit + 0.5)));
  cv.h = std::max(1, static_cast<int>(std::floor(drawing.units_h * px_per_unit + 0.5)));
  cv.px.assign(static_cast<std::size_t>(cv.w) * cv.h * 4, 0.0f);
  const double ow = drawing.outline_width * px_per_unit;
  std::vector<float> acc(static_cast<std::size_t>(cv.w), 0.0f);  // coverage of one row
  for (const Part& part : drawing.parts) {
    if (part.shape.contours.empty()) continue;
    std::vector<Polygon> px;
    for (const Polygon& c : part.shape.contours) {
      Polygon scaled = c;
      for (Vec2& v : scaled) v = {v.x * px_per_unit, v.y * px_per_unit};
      px.push_back(std::move(scaled));
    }
    if (part.outlined) {
      // The outside grows and the holes shrink by the outline width.
      std::vector<Polygon> ring;
      // Contour 0 must be the outside and the rest holes; offset_polygon evens out the direction,
      // so the sign alone decides between growing and shrinking.
      for (std::size_t i = 0; i < px.size(); ++i) ring.push_back(offset_polygon(px[i], i == 0 ? ow : -ow));
      // Painted as a full shape before the part itself, which then covers all but the rim.
      fill(cv, ring, Paint{mix(drawing.ink, part.paint.base, 0.35), Tone::Flat}, acc);
    }
    fill(cv, px, part.paint, acc);
  }
  RgbaImage img;
  img.width = static_cast<std::uint32_t>(cv.w);
  img.height = static_cast<std::uint32_t>(cv.h);
  img.pixels.resize(cv.px.size());
  for (std::size_t i = 0; i < cv.px.size(); i += 4) {
    const double a = cv.px[i + 3];
    // Nearly empty pixels become fully zero, which avoids dividing by an alpha of 0.
    if (a <= 1e-6) {
      img.pixels[i] = img.pixels[i + 1] = img.pixels[i + 2] = img.pixels[i + 3] = 0;
      continue;
    }
    // Undoes the premultiplication: a stored 100 at alpha 0.5 gives back 200.
    img.pixels[i] = to_byte(cv.px[i] / a);
    img.pixels[i + 1] = to_byte(cv.px[i + 1] / a);
    img.pixels[i + 2] = to_byte(cv.px[i + 2] / a);
    img.pixels[i + 3] = to_byte(a * 255.0);
  }
  return img;
}

}  // namespace pickwise::sample
