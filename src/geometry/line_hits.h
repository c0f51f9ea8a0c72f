#pragma once
// Counting the grid-line hits of a segment: the core of line_score. The fitting loops
// score several ridge offsets of one segment in a single walk (the colour test is the
// same for all of them), and read luma either straight from the frame or from a plane
// computed once per fit. Both sources give bit-identical values.
//
// Out-of-region policy: a visited point outside the frame's region is a miss; a ridge
// whose neighbour pixel lies outside the region is a miss. Whole segments that lie
// inside the region (neighbours included) run without per-point checks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "img/frame_view.h"
#include "numeric.h"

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

// Luma computed from the frame's bytes at every read.
class DirectLuma {
 public:
  explicit DirectLuma(const FrameView& view) : view_(view) {}
  bool covers(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb) const {
    return view_.covers(xa, ya, xb, yb);
  }
  std::int64_t index(std::int64_t x, std::int64_t y) const { return view_.index(x, y); }
  std::int64_t row_stride() const { return view_.width(); }
  double at(std::int64_t idx) const { return view_.luma(view_.pixel(idx)); }
  // Any point inside the region.
  double at_point(std::int64_t x, std::int64_t y) const { return view_.luma(view_.at(x, y)); }

 private:
  const FrameView& view_;
};

// Luma precomputed over one rectangle of the region; points of the region outside the
// rectangle are computed from the frame.
class LumaPlane {
 public:
  // [xa, xb] x [ya, yb] inclusive, cut to the region.
  LumaPlane(const FrameView& view, std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb)
      : view_(view) {
    x0_ = std::max(xa, view.left());
    y0_ = std::max(ya, view.top());
    const std::int64_t x1 = std::min(xb + 1, view.right());
    const std::int64_t y1 = std::min(yb + 1, view.bottom());
    if (x1 <= x0_ || y1 <= y0_) return;
    w_ = x1 - x0_;
    h_ = y1 - y0_;
    values_.resize(static_cast<std::size_t>(w_ * h_));
    double* out = values_.data();
    const std::int64_t bpp = view.bytes_per_pixel();
    for (std::int64_t y = y0_; y < y1; ++y) {
      const std::uint8_t* p = view.at(x0_, y);
      for (std::int64_t x = 0; x < w_; ++x, p += bpp) *out++ = view.luma(p);
    }
  }
  bool covers(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb) const {
    if (xa > xb || ya > yb) return true;
    return xa >= x0_ && xb < x0_ + w_ && ya >= y0_ && yb < y0_ + h_;
  }
  std::int64_t index(std::int64_t x, std::int64_t y) const { return (y - y0_) * w_ + (x - x0_); }
  std::int64_t row_stride() const { return w_; }
  double at(std::int64_t idx) const { return values_[static_cast<std::size_t>(idx)]; }
  double at_point(std::int64_t x, std::int64_t y) const {
    if (x >= x0_ && x < x0_ + w_ && y >= y0_ && y < y0_ + h_) return at(index(x, y));
    return view_.luma(view_.at(x, y));
  }

 private:
  const FrameView& view_;
  std::int64_t x0_ = 0;
  std::int64_t y0_ = 0;
  std::int64_t w_ = 0;
  std::int64_t h_ = 0;
  std::vector<double> values_;
};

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
template <class Luma>
void judge_checked(const FrameView& view, const Luma& luma, std::int64_t x, std::int64_t y, bool vertical, Rgb ref,
                   const std::vector<RidgeOffsets>& kinds, std::int64_t& colour_hits, std::int64_t* kind_hits) {
  if (!view.inside(x, y)) return;
  if (view.distance(view.at(x, y), ref) < 14) {
    ++colour_hits;
    return;
  }
  if (kinds.empty()) return;
  const double lp = luma.at_point(x, y);
  const std::int64_t px = vertical ? 1 : 0;
  const std::int64_t py = vertical ? 0 : 1;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const std::int64_t qx = x + kinds[k].before * px;
    const std::int64_t qy = y + kinds[k].before * py;
    const std::int64_t sx = x + kinds[k].after * px;
    const std::int64_t sy = y + kinds[k].after * py;
    if (!view.inside(qx, qy) || !view.inside(sx, sy)) continue;
    if (lp > luma.at_point(qx, qy) + 8.0 && lp > luma.at_point(sx, sy) + 8.0) ++kind_hits[k];
  }
}

}  // namespace detail

// Counts the hits of the points i = 0, step, 2 step, ... of the segment. Returns the
// points that hit by colour (they count for every ridge kind); kind_hits[k] (zeroed
// by the caller, one per kind) receives the points that hit only by ridge kind k.
// `step` must be at least 1.
template <class Luma>
std::int64_t count_hits(const FrameView& view, const Luma& luma, ScreenSize screen, const Segment& s,
                        std::int64_t step, Rgb ref, const std::vector<RidgeOffsets>& kinds, std::int64_t* kind_hits) {
  std::int64_t colour_hits = 0;
  const bool vertical = s.a == s.c;
  const std::int64_t n = point_count(s);

  if (s.a != s.c && s.b != s.d) {
    // A slanted segment: every point is placed by rounding, as in the general formula.
    const double A = static_cast<double>(std::max<std::int64_t>(n - 1, 1));
    const double ddx = static_cast<double>(s.c - s.a);
    const double ddy = static_cast<double>(s.d - s.b);
    for (std::int64_t i = 0; i < n; i += step) {
      const double fi = static_cast<double>(i);
      const std::int64_t x = rnd(ddx * fi / A + static_cast<double>(s.a));
      const std::int64_t y = rnd(ddy * fi / A + static_cast<double>(s.b));
      if (!(x > 1 && x < screen.width - 2 && y > 1 && y < screen.height - 2)) continue;
      detail::judge_checked(view, luma, x, y, false, ref, kinds, colour_hits, kind_hits);
    }
    return colour_hits;
  }

  // Along an axis the points are exactly (a + dx i, b + dy i).
  const std::int64_t dx = detail::sign(s.c - s.a);
  const std::int64_t dy = detail::sign(s.d - s.b);
  std::int64_t lo_i = 0;
  std::int64_t hi_i = n - 1;
  detail::clip_indices(s.a, dx, 2, screen.width - 3, lo_i, hi_i);
  detail::clip_indices(s.b, dy, 2, screen.height - 3, lo_i, hi_i);
  if (lo_i > hi_i) return 0;
  const std::int64_t first = (lo_i + step - 1) / step * step;
  if (first > hi_i) return 0;
  const std::int64_t count = (hi_i - first) / step + 1;
  const std::int64_t last = first + (count - 1) * step;

  const std::int64_t xf = s.a + dx * first;
  const std::int64_t yf = s.b + dy * first;
  const std::int64_t xl = s.a + dx * last;
  const std::int64_t yl = s.b + dy * last;
  std::int64_t off_lo = 0;
  std::int64_t off_hi = 0;
  for (const RidgeOffsets& k : kinds) {
    off_lo = std::min({off_lo, k.before, k.after});
    off_hi = std::max({off_hi, k.before, k.after});
  }
  std::int64_t xa = std::min(xf, xl);
  std::int64_t xb = std::max(xf, xl);
  std::int64_t ya = std::min(yf, yl);
  std::int64_t yb = std::max(yf, yl);
  if (vertical) {
    xa += off_lo;
    xb += off_hi;
  } else {
    ya += off_lo;
    yb += off_hi;
  }

  if (!view.covers(xa, ya, xb, yb) || !luma.covers(xa, ya, xb, yb)) {
    for (std::int64_t k = 0, i = first; k < count; ++k, i += step) {
      detail::judge_checked(view, luma, s.a + dx * i, s.b + dy * i, vertical, ref, kinds, colour_hits, kind_hits);
    }
    return colour_hits;
  }

  // Everything read lies inside: direct index arithmetic, no checks.
  std::int64_t idx = view.index(xf, yf);
  const std::int64_t didx = step * (dx + dy * view.width());
  std::int64_t lidx = luma.index(xf, yf);
  const std::int64_t dlidx = step * (dx + dy * luma.row_stride());
  const std::int64_t perp = vertical ? 1 : luma.row_stride();
  const std::size_t nk = kinds.size();
  for (std::int64_t k = 0; k < count; ++k, idx += didx, lidx += dlidx) {
    if (view.distance(view.pixel(idx), ref) < 14) {
      ++colour_hits;
      continue;
    }
    if (nk == 0) continue;
    const double lp = luma.at(lidx);
    for (std::size_t r = 0; r < nk; ++r) {
      if (lp > luma.at(lidx + kinds[r].before * perp) + 8.0 && lp > luma.at(lidx + kinds[r].after * perp) + 8.0) {
        ++kind_hits[r];
      }
    }
  }
  return colour_hits;
}

}  // namespace pickwise::line_hits
