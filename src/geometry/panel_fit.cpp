#include "geometry/panel_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/line_hits.h"
#include "geometry/line_tables.h"
#include "img/frame_view.h"
#include "base/numeric.h"

namespace pickwise {

namespace {

using line_hits::RidgeOffsets;
using line_hits::ScreenSize;
using line_hits::Segment;

constexpr Rgb kLineGrey{58, 57, 53};

// Beyond this scale (screens of 7,587 lines or more; 8K has 4,320) nothing is fitted:
// the line tables count lines up to 14 pixels wide, and the search grows with the
// square of the scale for screens that do not exist.
constexpr double kMaxScale = 7.0;

struct Geometry {
  double s = 0;
  std::int64_t line = 1;
  std::int64_t x0 = 0;
  std::int64_t y0 = 0;
  std::int64_t y_end = 0;
  std::int64_t r = 0;
  double P = 0;
  std::int64_t step = 6;
};

struct Candidate {
  double score = -std::numeric_limits<double>::infinity();
  double pitch = 0;
  std::int64_t xb = 0;
  std::int64_t yb = 0;
};

// One pitch and reference colour: the column fit's result, then the row fit's.
struct Combo {
  double pitch = 0;
  std::size_t colour = 0;
  double sx = -std::numeric_limits<double>::infinity();
  std::int64_t xb = 0;
  std::int64_t xr = 0;
  std::size_t family = 0;  // row table family of (xb, xr)
};

std::int64_t column_of_line(double Pc, std::int64_t k, std::int64_t x0, std::int64_t dx, double line_d) {
  return rnd(Pc * static_cast<double>(k) + static_cast<double>(x0 + dx) - line_d);
}

// Every pitch and colour candidate in order (pitch first, fixed colour first), keeping
// the first strictly best combined score. All scores come from two tables counted once:
// the column fit's vertical segments (the same for every candidate) and the row fit's
// horizontal ones.
Candidate search(const FrameView& view, ScreenSize screen, const PanelLayout& layout, const Geometry& g, bool quick,
                 const std::vector<double>& pitches, const std::vector<Rgb>& colours) {
  Candidate best;
  if (pitches.empty()) return best;
  const std::size_t flank = static_cast<std::size_t>(g.line);
  const std::int64_t cols = layout.cols;
  const std::int64_t rows = layout.rows;
  const double line_d = static_cast<double>(g.line);

  // The columns the column fit reads, cut to the region (columns outside it score 0 and
  // are walked on request).
  std::int64_t lo = std::numeric_limits<std::int64_t>::max();
  std::int64_t hi = std::numeric_limits<std::int64_t>::min();
  for (const double Pc : pitches) {
    lo = std::min(lo, column_of_line(Pc, 1, g.x0, -g.r, line_d) - 1);
    hi = std::max(hi, column_of_line(Pc, cols - 1, g.x0, g.r, line_d) + g.line);
  }
  lo = std::max(lo, view.left());
  hi = std::min(hi, view.right() - 1);
  std::vector<std::uint8_t> wanted(static_cast<std::size_t>(std::max<std::int64_t>(0, hi - lo + 1)), 0);
  for (const double Pc : pitches) {
    for (std::int64_t dx = -g.r; dx <= g.r; ++dx) {
      for (std::int64_t k = 1; k <= cols - 1; ++k) {
        const std::int64_t xk = column_of_line(Pc, k, g.x0, dx, line_d);
        for (std::int64_t x = std::max(xk - 1, lo); x <= std::min(xk + g.line, hi); ++x) {
          wanted[static_cast<std::size_t>(x - lo)] = 1;
        }
      }
    }
  }
  const line_tables::ColumnTable columns(view, screen, g.y0, g.y_end - g.line, g.step, colours, g.line, lo, wanted);

  // Column fit: the interior vertical lines at every horizontal offset.
  std::vector<Combo> combos;
  const double divisor = static_cast<double>((cols - 1) * g.line);
  for (const double Pc : pitches) {
    for (std::size_t c = 0; c < colours.size(); ++c) {
      Combo combo{Pc, c};
      combo.xb = g.x0 - g.r;
      for (std::int64_t dx = -g.r; dx <= g.r; ++dx) {
        double total = 0;
        for (std::int64_t k = 1; k <= cols - 1; ++k) {
          const std::int64_t xk = column_of_line(Pc, k, g.x0, dx, line_d);
          double band = 0;
          for (std::int64_t j = 0; j < g.line; ++j) band += columns.score(c, xk + j, static_cast<std::size_t>(j));
          band -= columns.score(c, xk - 1, flank);
          band -= columns.score(c, xk + g.line, flank);
          total += band;
        }
        const double score = total / divisor;
        if (score > combo.sx) {
          combo.sx = score;
          combo.xb = g.x0 + dx;
        }
      }
      combos.push_back(combo);
    }
  }

  if (quick) {
    // No row fit: the layout's row and the column score.
    for (const Combo& combo : combos) {
      if (combo.sx > best.score) best = Candidate{combo.sx, combo.pitch, combo.xb, g.y0};
    }
    return best;
  }

  // Row fit: the horizontal lines from xb to xr for every top within half a pitch of the
  // layout's. Only lines with yk > y0 + 1 and yk + line < y_end - 1 count, so every row
  // read lies in [y0 + 1, y_end - 2].
  std::vector<line_tables::RowTable::Family> families;
  for (Combo& combo : combos) {
    combo.xr = rnd(static_cast<double>(combo.xb) + combo.pitch * static_cast<double>(cols) - line_d);
    auto it = std::find_if(families.begin(), families.end(),
                           [&](const auto& f) { return f.from == combo.xb && f.to == combo.xr; });
    if (it == families.end()) it = families.insert(families.end(), {combo.xb, combo.xr, {}});
    if (std::find(it->colours.begin(), it->colours.end(), combo.colour) == it->colours.end()) {
      it->colours.push_back(combo.colour);
    }
    combo.family = static_cast<std::size_t>(it - families.begin());
  }
  const std::int64_t y_lo = std::max(g.y0 + 1, view.top());
  const std::int64_t y_hi = std::min(g.y_end - 2, view.bottom() - 1);
  const line_tables::RowTable lines(view, screen, std::move(families), g.step, colours, g.line, y_lo, y_hi);

  for (const Combo& combo : combos) {
    const double Pc = combo.pitch;
    const std::int64_t y_first = rnd(static_cast<double>(g.y0) - Pc / 2);
    const double y_limit = static_cast<double>(g.y0) + Pc / 2;
    double sy = -std::numeric_limits<double>::infinity();
    std::int64_t yb = g.y0;
    for (std::int64_t y = y_first; static_cast<double>(y) < y_limit; ++y) {
      double sum = 0;
      std::int64_t counted = 0;
      for (std::int64_t k = 1; k <= rows; ++k) {
        const std::int64_t yk = rnd(static_cast<double>(k) * Pc + static_cast<double>(y) - line_d);
        if (!(yk > g.y0 + 1 && yk + g.line < g.y_end - 1)) continue;
        for (std::int64_t j = 0; j < g.line; ++j) {
          sum += lines.score(combo.family, combo.colour, yk + j, static_cast<std::size_t>(j));
        }
        sum -= lines.score(combo.family, combo.colour, yk - 1, flank);
        sum -= lines.score(combo.family, combo.colour, yk + g.line, flank);
        ++counted;
      }
      const double score = sum / static_cast<double>(std::max<std::int64_t>(1, counted * g.line));
      if (score > sy) {
        sy = score;
        yb = y;
      }
    }
    const double combined = (combo.sx + sy) / 2;
    if (combined > best.score) best = Candidate{combined, Pc, combo.xb, yb};
  }
  return best;
}

}  // namespace

double ui_scale(std::uint64_t screen_height) {
  return static_cast<double>(round_away(static_cast<double>(screen_height) / 1080.0 * 20.0)) / 20.0;
}

Rect layout_rect(const PanelLayout& layout, double s) {
  return Rect{rnd(layout.x * s), rnd(layout.y * s), rnd(static_cast<double>(layout.cols) * layout.pitch * s),
              rnd(static_cast<double>(layout.rows) * layout.pitch * s)};
}

std::vector<double> pitch_candidates(std::uint64_t screen_height, double layout_pitch, double radius_factor) {
  const double s = ui_scale(screen_height);
  const double P = layout_pitch * s;
  const bool on_step = std::fabs(static_cast<double>(screen_height) - s * 1080.0) <= 2.0;
  const bool whole = P == std::floor(P);
  const bool three = on_step ? (radius_factor > 2.0 && !whole) : !(radius_factor <= 2.0);
  if (three) return {P - 1, P, P + 1};
  return {P};
}

double line_score(const FrameImage& image, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t step, Rgb reference, Ridge ridge) {
  if (step < 1) return 0.0;
  const FrameView view(image);
  const Segment seg{a, b, c, d};
  std::vector<RidgeOffsets> kinds;
  if (ridge.enabled) kinds.push_back(RidgeOffsets{ridge.before, ridge.after});
  std::int64_t ridge_hits = 0;
  const std::int64_t colour =
      line_hits::count_hits(view, ScreenSize::of(image), seg, step, reference, kinds, &ridge_hits);
  return line_hits::score_of(step, colour + ridge_hits, line_hits::point_count(seg));
}

PanelFit fit_panel(const FrameImage& image, const PanelLayout& layout, double radius_factor, bool quick) {
  const FrameView view(image);
  const ScreenSize screen = ScreenSize::of(image);

  Geometry g;
  g.s = ui_scale(image.screen_height);
  g.line = std::max<std::int64_t>(1, rnd(layout.line * g.s));
  g.x0 = rnd(layout.x * g.s);
  g.y0 = rnd(layout.y * g.s);
  const std::int32_t line_rows = layout.line_rows.value_or(layout.rows);
  g.y_end = rnd(static_cast<double>(line_rows) * layout.pitch * g.s + static_cast<double>(g.y0));
  g.r = std::max<std::int64_t>(0, saturate_i32(std::ceil(radius_factor * g.s)));
  g.P = layout.pitch * g.s;
  g.step = quick ? 6 : 3;

  PanelFit fit;
  fit.name = layout.name;
  fit.pitch = g.P;
  fit.x = static_cast<std::int32_t>(g.x0);
  fit.y = static_cast<std::int32_t>(g.y0);
  fit.cols = layout.cols;
  // A layout the analysis cannot fit (fewer than two columns, no row, a scale of 0 or
  // beyond any real screen) is reported as not found.
  if (layout.cols < 2 || layout.rows < 1 || !(g.s > 0.0) || g.s > kMaxScale || !std::isfinite(g.P)) return fit;

  std::vector<double> pitches;
  for (const double Pc : pitch_candidates(image.screen_height, layout.pitch, radius_factor)) {
    if (Pc > 0.0) pitches.push_back(Pc);
  }

  // Reference colours: the usual line grey, then the panel background just left of the
  // grid. Background points outside the region are left out; with none left, only the
  // fixed grey is tried.
  std::vector<Rgb> colours{kLineGrey};
  {
    const std::int64_t bx = g.x0 - std::max<std::int64_t>(3, rnd(4.0 * g.s));
    const std::int64_t count = rnd(g.P);
    std::vector<Rgb> samples;
    for (std::int64_t y = g.y0; y < g.y0 + count; ++y) {
      if (view.inside(bx, y)) samples.push_back(view.rgb(bx, y));
    }
    if (!samples.empty()) colours.push_back(median_colour(std::move(samples)));
  }

  const Candidate best = search(view, screen, layout, g, quick, pitches, colours);
  if (best.score == -std::numeric_limits<double>::infinity()) return fit;

  const std::int64_t origin = best.yb < g.y0 - 1 ? rnd(static_cast<double>(best.yb) + best.pitch) : best.yb;
  const std::int64_t y_bottom =
      rnd(layout.pitch * static_cast<double>(layout.rows) * g.s + static_cast<double>(g.y0));
  const double n = std::floor(static_cast<double>(y_bottom - origin + 1) / best.pitch);
  fit.pitch = best.pitch;
  fit.score = std::max(0.0, best.score);
  fit.x = saturate_i32(static_cast<double>(best.xb));
  fit.y = saturate_i32(static_cast<double>(origin));
  fit.rows = n < 0 ? 0 : static_cast<std::int32_t>(std::min(n, static_cast<double>(layout.rows)));
  fit.found = best.score >= 0.5;
  return fit;
}

}  // namespace pickwise
