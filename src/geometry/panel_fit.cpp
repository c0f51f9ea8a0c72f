#include "geometry/panel_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/line_hits.h"
#include "img/frame_view.h"
#include "numeric.h"

namespace pickwise {

namespace {

using line_hits::RidgeOffsets;
using line_hits::ScreenSize;
using line_hits::Segment;

constexpr Rgb kLineGrey{58, 57, 53};

// Beyond this scale (screens of more than 17,000 lines) nothing is fitted: the search
// would grow with the square of the scale for screens that do not exist.
constexpr double kMaxScale = 16.0;

// The ridge kinds a fit uses for a band `line` pixels wide: kind j (0 <= j < line) compares
// band pixel j with the pixels just outside the band; kind `line` compares a pixel with
// its two direct neighbours (the flanks outside the band).
std::vector<RidgeOffsets> band_kinds(std::int64_t line) {
  std::vector<RidgeOffsets> kinds;
  kinds.reserve(static_cast<std::size_t>(line + 1));
  for (std::int64_t j = 0; j < line; ++j) kinds.push_back(RidgeOffsets{-1 - j, line - j});
  kinds.push_back(RidgeOffsets{-1, 1});
  return kinds;
}

// The line scores of a family of parallel segments (vertical ones from `from` to `to` at
// column `key`, or horizontal ones from `from` to `to` at row `key`), every ridge kind at
// once, each computed on first use. Keys in [lo, hi] are kept; others are recomputed.
template <class Luma>
class LineMemo {
 public:
  LineMemo(const FrameView& view, const Luma& luma, ScreenSize screen, bool vertical, std::int64_t from,
           std::int64_t to, std::int64_t step, Rgb ref, const std::vector<RidgeOffsets>& kinds, std::int64_t lo,
           std::int64_t hi)
      : view_(view),
        luma_(luma),
        screen_(screen),
        vertical_(vertical),
        from_(from),
        to_(to),
        step_(step),
        ref_(ref),
        kinds_(kinds),
        lo_(lo),
        hi_(std::max(lo - 1, hi)),
        scratch_(kinds.size()),
        hits_(kinds.size()) {
    const auto keys = static_cast<std::size_t>(hi_ - lo_ + 1);
    done_.assign(keys, 0);
    scores_.resize(keys * kinds_.size());
  }

  // Scores of the segment at `key`, one per kind.
  const double* get(std::int64_t key) {
    if (key < lo_ || key > hi_) {
      compute(key, scratch_.data());
      return scratch_.data();
    }
    const auto slot = static_cast<std::size_t>(key - lo_);
    double* out = scores_.data() + slot * kinds_.size();
    if (!done_[slot]) {
      compute(key, out);
      done_[slot] = 1;
    }
    return out;
  }

 private:
  void compute(std::int64_t key, double* out) {
    const Segment seg = vertical_ ? Segment{key, from_, key, to_} : Segment{from_, key, to_, key};
    std::fill(hits_.begin(), hits_.end(), 0);
    const std::int64_t colour = line_hits::count_hits(view_, luma_, screen_, seg, step_, ref_, kinds_, hits_.data());
    const std::int64_t n = line_hits::point_count(seg);
    for (std::size_t k = 0; k < kinds_.size(); ++k) out[k] = line_hits::score_of(step_, colour + hits_[k], n);
  }

  const FrameView& view_;
  const Luma& luma_;
  ScreenSize screen_;
  bool vertical_;
  std::int64_t from_;
  std::int64_t to_;
  std::int64_t step_;
  Rgb ref_;
  const std::vector<RidgeOffsets>& kinds_;
  std::int64_t lo_;
  std::int64_t hi_;
  std::vector<std::uint8_t> done_;
  std::vector<double> scores_;
  std::vector<double> scratch_;
  std::vector<std::int64_t> hits_;
};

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

// Keys of a memo, cut to the region widened by the ridge reach: segments further out
// read nothing and are cheap to recompute.
void clip_keys(std::int64_t& lo, std::int64_t& hi, std::int64_t region_lo, std::int64_t region_hi, std::int64_t reach) {
  lo = std::max(lo, region_lo - reach);
  hi = std::min(hi, region_hi + reach);
}

template <class Luma>
void fit_with(const FrameView& view, const Luma& luma, ScreenSize screen, const PanelLayout& layout,
              const Geometry& g, bool quick, const std::vector<double>& pitches, const std::vector<Rgb>& colours,
              Candidate& best) {
  const std::vector<RidgeOffsets> kinds = band_kinds(g.line);
  const std::size_t flank = static_cast<std::size_t>(g.line);
  const std::int64_t cols = layout.cols;
  const std::int64_t rows = layout.rows;
  const double line_d = static_cast<double>(g.line);

  for (const double Pc : pitches) {
    for (const Rgb& ref : colours) {
      // Column fit: the interior vertical lines at every horizontal offset.
      std::int64_t col_lo = rnd(Pc * 1.0 + static_cast<double>(g.x0 - g.r) - line_d) - 1;
      std::int64_t col_hi = rnd(Pc * static_cast<double>(cols - 1) + static_cast<double>(g.x0 + g.r) - line_d) + g.line;
      clip_keys(col_lo, col_hi, view.left(), view.right(), g.line + 2);
      LineMemo<Luma> columns(view, luma, screen, true, g.y0, g.y_end - g.line, g.step, ref, kinds, col_lo, col_hi);

      double sx = -std::numeric_limits<double>::infinity();
      std::int64_t xb = g.x0 - g.r;
      const double divisor = static_cast<double>((cols - 1) * g.line);
      for (std::int64_t dx = -g.r; dx <= g.r; ++dx) {
        double total = 0;
        for (std::int64_t k = 1; k <= cols - 1; ++k) {
          const std::int64_t xk = rnd(Pc * static_cast<double>(k) + static_cast<double>(g.x0 + dx) - line_d);
          double band = 0;
          for (std::int64_t j = 0; j < g.line; ++j) band += columns.get(xk + j)[j];
          band -= columns.get(xk - 1)[flank];
          band -= columns.get(xk + g.line)[flank];
          total += band;
        }
        const double score = total / divisor;
        if (score > sx) {
          sx = score;
          xb = g.x0 + dx;
        }
      }

      std::int64_t yb = g.y0;
      double combined = sx;
      if (!quick) {
        // Row fit: the horizontal lines for every top within half a pitch of the layout's.
        const std::int64_t xr = rnd(static_cast<double>(xb) + Pc * static_cast<double>(cols) - line_d);
        const std::int64_t y_first = rnd(static_cast<double>(g.y0) - Pc / 2);
        const double y_limit = static_cast<double>(g.y0) + Pc / 2;
        std::int64_t row_lo = rnd(Pc + static_cast<double>(y_first) - line_d) - 1;
        std::int64_t row_hi = rnd(static_cast<double>(rows) * Pc + y_limit - line_d) + g.line + 1;
        clip_keys(row_lo, row_hi, view.top(), view.bottom(), g.line + 2);
        LineMemo<Luma> lines(view, luma, screen, false, xb, xr, g.step, ref, kinds, row_lo, row_hi);

        double sy = -std::numeric_limits<double>::infinity();
        for (std::int64_t y = y_first; static_cast<double>(y) < y_limit; ++y) {
          double sum = 0;
          std::int64_t counted = 0;
          for (std::int64_t k = 1; k <= rows; ++k) {
            const std::int64_t yk = rnd(static_cast<double>(k) * Pc + static_cast<double>(y) - line_d);
            if (!(yk > g.y0 + 1 && yk + g.line < g.y_end - 1)) continue;
            for (std::int64_t j = 0; j < g.line; ++j) sum += lines.get(yk + j)[j];
            sum -= lines.get(yk - 1)[flank];
            sum -= lines.get(yk + g.line)[flank];
            ++counted;
          }
          const double score = sum / static_cast<double>(std::max<std::int64_t>(1, counted * g.line));
          if (score > sy) {
            sy = score;
            yb = y;
          }
        }
        combined = (sx + sy) / 2;
      }

      if (combined > best.score) best = Candidate{combined, Pc, xb, yb};
    }
  }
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
  const line_hits::DirectLuma luma(view);
  const Segment seg{a, b, c, d};
  std::vector<RidgeOffsets> kinds;
  if (ridge.enabled) kinds.push_back(RidgeOffsets{ridge.before, ridge.after});
  std::int64_t ridge_hits = 0;
  const std::int64_t colour =
      line_hits::count_hits(view, luma, ScreenSize::of(image), seg, step, reference, kinds, &ridge_hits);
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

  Candidate best;
  if (quick) {
    const line_hits::DirectLuma luma(view);
    fit_with(view, luma, screen, layout, g, true, pitches, colours, best);
  } else {
    // Every segment of the full pass reads inside this rectangle (the ridge reach and
    // pitch slack included); its luma is computed once.
    const double p_max = g.P + 1.0;
    const std::int64_t margin = 2 * g.line + 4;
    const std::int64_t xa = g.x0 - g.r - margin;
    const std::int64_t xb = g.x0 + g.r + static_cast<std::int64_t>(std::ceil(p_max * layout.cols)) + margin;
    const std::int64_t ya = g.y0 - margin;
    const std::int64_t yb = g.y_end + margin;
    const line_hits::LumaPlane luma(view, xa, ya, xb, yb);
    fit_with(view, luma, screen, layout, g, false, pitches, colours, best);
  }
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
