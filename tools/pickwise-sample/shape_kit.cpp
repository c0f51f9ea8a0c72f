#include "shape_kit.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"

namespace pickwise::sample {

Polygon rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Polygon round_rect(double x0, double y0, double x1, double y1, double r) {
  Polygon p;
  const double cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r};
  const double cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
  for (int k = 0; k < 4; ++k) {
    const double start = -kPi / 2 + k * kPi / 2;
    for (int i = 0; i <= 6; ++i) {
      const double a = start + (kPi / 2) * i / 6;
      p.push_back({cx[k] + r * det_cos(a), cy[k] + r * det_sin(a)});
    }
  }
  return p;
}

Polygon ellipse(double cx, double cy, double rx, double ry, int segments) {
  Polygon p;
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * kPi * i / segments;
    p.push_back({cx + rx * det_cos(a), cy + ry * det_sin(a)});
  }
  return p;
}

Polygon clip_below(const Polygon& poly, double level) {
  Polygon out;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % n];
    const bool ain = a.y >= level, bin = b.y >= level;
    if (ain) out.push_back(a);
    if (ain != bin) out.push_back({a.x + (level - a.y) * (b.x - a.x) / (b.y - a.y), level});
  }
  return out;
}

Polygon clip_to_convex(const Polygon& subject, const Polygon& convex) {
  double area = 0;
  for (std::size_t i = 0, n = convex.size(); i < n; ++i) {
    area += convex[i].x * convex[(i + 1) % n].y - convex[(i + 1) % n].x * convex[i].y;
  }
  const double side = area > 0 ? 1.0 : -1.0;
  Polygon out = subject;
  for (std::size_t i = 0, n = convex.size(); i < n && !out.empty(); ++i) {
    const Vec2 a = convex[i], b = convex[(i + 1) % n];
    auto inside = [&](const Vec2& p) { return side * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= 0; };
    Polygon in = std::move(out);
    out.clear();
    for (std::size_t j = 0, m = in.size(); j < m; ++j) {
      const Vec2 p = in[j], q = in[(j + 1) % m];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out.push_back(p);
      if (pin != qin) {
        const double d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double d2 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        const double t = d1 / (d1 - d2);
        out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
  }
  return out;
}

Polygon clip_above(const Polygon& poly, double level) {
  Polygon flipped = poly;
  for (Vec2& v : flipped) v.y = -v.y;
  Polygon out = clip_below(flipped, -level);
  for (Vec2& v : out) v.y = -v.y;
  return out;
}

Polygon teardrop(double cx, double cy, double r, double apex_y) {
  const double d = std::max(cy - apex_y, r * 1.01);
  // The tangents from the apex touch the circle on this line.
  Polygon arc = clip_below(ellipse(cx, cy, r, r, 48), cy - r * r / d);
  // Start the outline at the apex, then follow the arc from one tangent to the other.
  std::size_t start = 0;
  for (std::size_t i = 0; i < arc.size(); ++i) {
    const Vec2& a = arc[i];
    const Vec2& b = arc[(i + 1) % arc.size()];
    if (std::abs(a.y - b.y) < 1e-12 && std::abs(a.y - (cy - r * r / d)) < 1e-9) start = (i + 1) % arc.size();
  }
  Polygon p{{cx, apex_y}};
  for (std::size_t i = 0; i < arc.size(); ++i) p.push_back(arc[(start + i) % arc.size()]);
  return p;
}

Polygon ellipse_below(double cx, double cy, double rx, double ry, double level, int segments) {
  return clip_below(ellipse(cx, cy, rx, ry, segments), level);
}

Polygon arc_band(double cx, double cy, double r_out, double r_in, double a0, double a1, int segments) {
  Polygon p;
  for (int i = 0; i <= segments; ++i) {
    const double a = a0 + (a1 - a0) * i / segments;
    p.push_back({cx + r_out * det_cos(a), cy + r_out * det_sin(a)});
  }
  for (int i = segments; i >= 0; --i) {
    const double a = a0 + (a1 - a0) * i / segments;
    p.push_back({cx + r_in * det_cos(a), cy + r_in * det_sin(a)});
  }
  return p;
}

Polygon regular(double cx, double cy, double r, int n, double rotation) {
  Polygon p;
  for (int i = 0; i < n; ++i) {
    const double a = rotation + 2 * kPi * i / n;
    p.push_back({cx + r * det_cos(a), cy + r * det_sin(a)});
  }
  return p;
}

Polygon star(double cx, double cy, double r_out, double r_in, int points, double rotation) {
  Polygon p;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = rotation + kPi * i / points;
    const double r = i % 2 == 0 ? r_out : r_in;
    p.push_back({cx + r * det_cos(a), cy + r * det_sin(a)});
  }
  return p;
}

Polygon capsule(Vec2 a, Vec2 b, double width) {
  double dx = b.x - a.x, dy = b.y - a.y;
  const double l = std::sqrt(dx * dx + dy * dy);
  if (l < 1e-12) return ellipse(a.x, a.y, width / 2, width / 2);
  dx /= l;
  dy /= l;
  const double r = width / 2;
  Polygon p;
  // Half circles around each end, from the direction's normal round to its opposite.
  for (int i = 0; i <= 10; ++i) {
    const double t = -kPi / 2 + kPi * i / 10, c = det_cos(t), s = det_sin(t);
    p.push_back({b.x + r * (c * dx - s * dy), b.y + r * (c * dy + s * dx)});
  }
  for (int i = 0; i <= 10; ++i) {
    const double t = kPi / 2 + kPi * i / 10, c = det_cos(t), s = det_sin(t);
    p.push_back({a.x + r * (c * dx - s * dy), a.y + r * (c * dy + s * dx)});
  }
  return p;
}

Polygon stroke(const std::vector<Vec2>& path, double width, bool pointed_end) {
  const std::size_t n = path.size();
  if (n < 2) return {};
  std::vector<Vec2> left, right;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 d{0, 0};
    if (i > 0) {
      double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
      double l = std::sqrt(dx * dx + dy * dy);
      if (l > 1e-12) d = {d.x + dx / l, d.y + dy / l};
    }
    if (i + 1 < n) {
      double dx = path[i + 1].x - path[i].x, dy = path[i + 1].y - path[i].y;
      double l = std::sqrt(dx * dx + dy * dy);
      if (l > 1e-12) d = {d.x + dx / l, d.y + dy / l};
    }
    double l = std::sqrt(d.x * d.x + d.y * d.y);
    if (l < 1e-12)
      d = {1, 0};
    else
      d = {d.x / l, d.y / l};
    const double h = width / 2;
    left.push_back({path[i].x + d.y * h, path[i].y - d.x * h});
    right.push_back({path[i].x - d.y * h, path[i].y + d.x * h});
  }
  Polygon p(left.begin(), left.end());
  if (pointed_end) {
    const Vec2& e = path[n - 1];
    const Vec2& f = path[n - 2];
    const double dx = e.x - f.x, dy = e.y - f.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    if (l > 1e-12) p.push_back({e.x + dx / l * width * 1.2, e.y + dy / l * width * 1.2});
  }
  for (std::size_t i = n; i-- > 0;) p.push_back(right[i]);
  return p;
}

std::vector<Vec2> bezier(Vec2 a, Vec2 c, Vec2 b, int segments) {
  std::vector<Vec2> out;
  for (int i = 0; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments, u = 1 - t;
    out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
  return out;
}

Polygon mirrored(const std::vector<Vec2>& right_half, double axis_x) {
  Polygon p(right_half.begin(), right_half.end());
  for (std::size_t i = right_half.size(); i-- > 0;) {
    const Vec2& v = right_half[i];
    if (std::abs(v.x - axis_x) < 1e-12 && (i == 0 || i + 1 == right_half.size())) continue;  // on the axis already
    p.push_back({2 * axis_x - v.x, v.y});
  }
  return p;
}

Polygon rotated(Polygon p, double angle, Vec2 centre) {
  const double c = det_cos(angle), s = det_sin(angle);
  for (Vec2& v : p) {
    const double x = v.x - centre.x, y = v.y - centre.y;
    v = {centre.x + x * c - y * s, centre.y + x * s + y * c};
  }
  return p;
}

Polygon moved(Polygon p, double dx, double dy) {
  for (Vec2& v : p) v = {v.x + dx, v.y + dy};
  return p;
}

void Sketch::add(Polygon p, Rgb c, Tone tone, bool outlined) {
  Part part;
  part.shape.contours.push_back(std::move(p));
  part.paint = Paint{c, tone};
  part.outlined = outlined;
  drawing_.parts.push_back(std::move(part));
}

void Sketch::add_with_hole(Polygon outer, Polygon hole, Rgb c, Tone tone, bool outlined) {
  Part part;
  part.shape.contours.push_back(std::move(outer));
  part.shape.contours.push_back(std::move(hole));
  part.paint = Paint{c, tone};
  part.outlined = outlined;
  drawing_.parts.push_back(std::move(part));
}

void Sketch::rotate_from(std::size_t from, double angle, Vec2 centre) {
  for (std::size_t i = from; i < drawing_.parts.size(); ++i) {
    for (Polygon& c : drawing_.parts[i].shape.contours) c = rotated(std::move(c), angle, centre);
  }
}

}  // namespace pickwise::sample
