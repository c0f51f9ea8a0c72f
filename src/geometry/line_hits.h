#pragma once
// Counting the grid-line hits of a segment: the core of line_score, scoring several
// ridge offsets of one segment in a single walk (the colour test is the same for all
// of them). The fitting loops count whole families of segments at once (line_tables.h)
// with the integer form of the ridge test below, which decides exactly alike.
//
// Out-of-region policy: a visited point outside the frame's region is a miss; a ridge
// whose neighbour pixel lies outside the region is a miss. Whole segments that lie
// inside the region (neighbours included) run without per-point checks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "img/frame_view.h"
#include "base/numeric.h"

namespace pickwise::line_hits {

// Perpendicular offsets of the two pixels a ridge compares the point with.
struct RidgeOffsets {
  std::int64_t before = 0;
  std::int64_t after = 0;
};

// Segment from (a, b) to (c, d), both ends included.
struct Segment {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t c = 0;
  std::int64_t d = 0;
};

// Points are kept only when 1 < x < width - 2 and 1 < y < height - 2.
struct ScreenSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  static ScreenSize of(const FrameImage& image) {
    constexpr std::uint64_t kCap = std::uint64_t{1} << 62;
    return ScreenSize{static_cast<std::int64_t>(std::min(image.screen_width, kCap)),
                      static_cast<std::int64_t>(std::min(image.screen_height, kCap))};
  }
};

inline std::int64_t point_count(const Segment& s) {
  const std::int64_t dx = s.c > s.a ? s.c - s.a : s.a - s.c;
  const std::int64_t dy = s.d > s.b ? s.d - s.b : s.b - s.d;
  return std::max(dx, dy) + 1;
}

// e * hits / n, the one formula every score goes through.
inline double score_of(std::int64_t step, std::int64_t hits, std::int64_t n) {
  return static_cast<double>(step) * static_cast<double>(hits) / static_cast<double>(n);
}

// The ridge test L(P) > L(Q) + 8 with L = 0.299 R + 0.587 G + 0.114 B in double
// precision: the reference form of the ridge test.
inline bool brighter_by_8(const FrameView& view, const std::uint8_t* p, const std::uint8_t* q) {
  return view.luma(p) > view.luma(q) + 8.0;
}

// The same test on integer luma I = 299 R + 587 G + 114 B (1000 L). The double values are
// within 1e-12 of I / 1000, so whenever I(P) - I(Q) differs from 8000 its sign decides;
// only an exact tie needs the double comparison.
inline std::int32_t int_luma(const FrameView& view, const std::uint8_t* p) {
  return 299 * view.red(p) + 587 * view.green(p) + 114 * view.blue(p);
}
inline bool brighter_by_8(const FrameView& view, std::int32_t ip, std::int32_t iq, const std::uint8_t* p,
                          const std::uint8_t* q) {
  const std::int32_t d = ip - iq - 8000;
  if (d != 0) return d > 0;
  return brighter_by_8(view, p, q);
}

namespace detail {

inline std::int64_t sign(std::int64_t v) { return (v > 0) - (v < 0); }

// Narrows [lo_i, hi_i] to the indices i for which start + dir * i lies in [lo, hi].
inline void clip_indices(std::int64_t start, std::int64_t dir, std::int64_t lo, std::int64_t hi, std::int64_t& lo_i,
                         std::int64_t& hi_i) {
  if (dir == 0) {
    if (start < lo || start > hi) hi_i = lo_i - 1;
  } else if (dir > 0) {
    lo_i = std::max(lo_i, lo - start);
    hi_i = std::min(hi_i, hi - start);
  } else {
    lo_i = std::max(lo_i, start - hi);
    hi_i = std::min(hi_i, start - lo);
  }
}

// The colour test, then every ridge, for one point whose reads may leave the region.
inline void judge_checked(const FrameView& view, std::int64_t x, std::int64_t y, bool vertical, Rgb ref,
                          const std::vector<RidgeOffsets>& kinds, std::int64_t& colour_hits, std::int64_t* kind_hits) {
  if (!view.inside(x, y)) return;
  const std::uint8_t* p = view.at(x, y);
  if (view.distance(p, ref) < 14) {
    ++colour_hits;
    return;
  }
  if (kinds.empty()) return;
  const std::int64_t px = vertical ? 1 : 0;
  const std::int64_t py = vertical ? 0 : 1;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const std::int64_t qx = x + kinds[k].before * px;
    const std::int64_t qy = y + kinds[k].before * py;
    const std::int64_t sx = x + kinds[k].after * px;
    const std::int64_t sy = y + kinds[k].after * py;
    if (!view.inside(qx, qy) || !view.inside(sx, sy)) continue;
    if (brighter_by_8(view, p, view.at(qx, qy)) && brighter_by_8(view, p, view.at(sx, sy))) ++kind_hits[k];
  }
}

}  // namespace detail

// The points of an axis-aligned segment that the screen rule keeps: indices first,
// first + step, ... (count of them), from (xf, yf) to (xl, yl), moving by (dx, dy) per index.
struct AxisWalk {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  std::int64_t first = 0;
  std::int64_t count = 0;
  std::int64_t xf = 0;
  std::int64_t yf = 0;
  std::int64_t xl = 0;
  std::int64_t yl = 0;
};

// Along an axis the points are exactly (a + dx i, b + dy i).
inline AxisWalk axis_walk(const Segment& s, std::int64_t step, ScreenSize screen) {
  AxisWalk w;
  w.dx = detail::sign(s.c - s.a);
  w.dy = detail::sign(s.d - s.b);
  std::int64_t lo_i = 0;
  std::int64_t hi_i = point_count(s) - 1;
  detail::clip_indices(s.a, w.dx, 2, screen.width - 3, lo_i, hi_i);
  detail::clip_indices(s.b, w.dy, 2, screen.height - 3, lo_i, hi_i);
  if (lo_i > hi_i) return w;
  w.first = (lo_i + step - 1) / step * step;
  if (w.first > hi_i) return w;
  w.count = (hi_i - w.first) / step + 1;
  const std::int64_t last = w.first + (w.count - 1) * step;
  w.xf = s.a + w.dx * w.first;
  w.yf = s.b + w.dy * w.first;
  w.xl = s.a + w.dx * last;
  w.yl = s.b + w.dy * last;
  return w;
}

// Counts the hits of the points i = 0, step, 2 step, ... of the segment. Returns the
// points that hit by colour (they count for every ridge kind); kind_hits[k] (zeroed
// by the caller, one per kind) receives the points that hit only by ridge kind k.
// `step` must be at least 1.
std::int64_t count_hits(const FrameView& view, ScreenSize screen, const Segment& s, std::int64_t step, Rgb ref,
                        const std::vector<RidgeOffsets>& kinds, std::int64_t* kind_hits);

}  // namespace pickwise::line_hits
