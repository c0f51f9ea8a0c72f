/*
 * Counts a segment's hits by one of three routes. Slanted segments are rounded and checked point
 * by point; axis-aligned ones are clipped to the screen first, then walked by pointer if the view
 * covers every pixel they may read, else checked singly. Each route tests colour before ridges, so
 * no point adds to both counts.
 */
#include "geometry/line_hits.h"

namespace pickwise::line_hits {

std::int64_t count_hits(const FrameView& view, ScreenSize screen, const Segment& s, std::int64_t step, Rgb ref,
                        const std::vector<RidgeOffsets>& kinds, std::int64_t* kind_hits) {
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
      // With vertical false, a slanted segment's ridge neighbours lie above and below the point.
      detail::judge_checked(view, x, y, false, ref, kinds, colour_hits, kind_hits);
    }
    return colour_hits;
  }

  const AxisWalk w = axis_walk(s, step, screen);
  if (w.count == 0) return 0;
  // Starting from 0 keeps the walked pixels themselves in the box: offsets -3 and 1 on a vertical
  // line at x = 100 give columns 97 to 101.
  std::int64_t off_lo = 0;
  std::int64_t off_hi = 0;
  for (const RidgeOffsets& k : kinds) {
    off_lo = std::min({off_lo, k.before, k.after});
    off_hi = std::max({off_hi, k.before, k.after});
  }
  std::int64_t xa = std::min(w.xf, w.xl);
  std::int64_t xb = std::max(w.xf, w.xl);
  std::int64_t ya = std::min(w.yf, w.yl);
  std::int64_t yb = std::max(w.yf, w.yl);
  if (vertical) {
    xa += off_lo;
    xb += off_hi;
  } else {
    ya += off_lo;
    yb += off_hi;
  }

  if (!view.covers(xa, ya, xb, yb)) {
    for (std::int64_t k = 0, i = w.first; k < w.count; ++k, i += step) {
      detail::judge_checked(view, s.a + w.dx * i, s.b + w.dy * i, vertical, ref, kinds, colour_hits, kind_hits);
    }
    return colour_hits;
  }

  // Everything read lies inside: direct index arithmetic, no checks.
  const std::uint8_t* p = view.at(w.xf, w.yf);
  const std::int64_t bpp = view.bytes_per_pixel();
  // Bytes between visited points, negative when walking left or up: step 2 upwards in a view 100
  // pixels wide at 4 bytes each gives -800.
  const std::int64_t advance = step * (w.dx + w.dy * view.width()) * bpp;
  const std::int64_t perp = (vertical ? 1 : view.width()) * bpp;
  for (std::int64_t k = 0; k < w.count; ++k, p += advance) {
    if (view.distance(p, ref) < 14) {
      ++colour_hits;
      continue;
    }
    if (kinds.empty()) continue;
    const double lp = view.luma(p);
    for (std::size_t r = 0; r < kinds.size(); ++r) {
      // Both neighbours must be darker by more than 8. Kinds are judged independently, so one
      // point may count for several.
      if (lp > view.luma(p + kinds[r].before * perp) + 8.0 && lp > view.luma(p + kinds[r].after * perp) + 8.0) {
        ++kind_hits[r];
      }
    }
  }
  return colour_hits;
}

}  // namespace pickwise::line_hits
