#include "geometry/panel_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "geometry/capture_crop.h"
#include "base/numeric.h"
#include "support/grid_painter.h"

namespace pickwise {
namespace {

using test::fill_rect;
using test::GridDrawing;
using test::GridPainter;
using test::layout_grid;
using test::make_frame;
using test::set_pixel;

constexpr Rgb kWorld{96, 112, 74};
constexpr Rgb kLineGrey{58, 57, 53};

double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

int dist(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// line_score written the plain way, one pixel at a time through pixel_rgb, with the
// out-of-region rule: such points and ridges miss.
double reference_line_score(const FrameImage& f, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                            std::int64_t e, Rgb ref, Ridge ridge) {
  const std::int64_t n = std::max(std::llabs(c - a), std::llabs(d - b)) + 1;
  const double A = static_cast<double>(std::max<std::int64_t>({std::llabs(c - a), std::llabs(d - b), 1}));
  const auto W = static_cast<std::int64_t>(f.screen_width);
  const auto H = static_cast<std::int64_t>(f.screen_height);
  std::int64_t hits = 0;
  for (std::int64_t i = 0; i < n; i += e) {
    const std::int64_t x = rnd(static_cast<double>(c - a) * static_cast<double>(i) / A + static_cast<double>(a));
    const std::int64_t y = rnd(static_cast<double>(d - b) * static_cast<double>(i) / A + static_cast<double>(b));
    if (!(1 < x && x < W - 2 && 1 < y && y < H - 2)) continue;
    if (!f.contains(x, y)) continue;
    const Rgb p = pixel_rgb(f, x, y);
    if (dist(p, ref) < 14) {
      ++hits;
      continue;
    }
    if (!ridge.enabled) continue;
    const bool vertical = a == c;
    const std::int64_t qx = vertical ? x + ridge.before : x;
    const std::int64_t qy = vertical ? y : y + ridge.before;
    const std::int64_t sx = vertical ? x + ridge.after : x;
    const std::int64_t sy = vertical ? y : y + ridge.after;
    if (!f.contains(qx, qy) || !f.contains(sx, sy)) continue;
    if (luma(p) > luma(pixel_rgb(f, qx, qy)) + 8 && luma(p) > luma(pixel_rgb(f, sx, sy)) + 8) ++hits;
  }
  return static_cast<double>(e) * static_cast<double>(hits) / static_cast<double>(n);
}

// fit_panel written the plain way, every score through line_score, nothing counted ahead.
PanelFit reference_fit(const FrameImage& img, const PanelLayout& L, double R0, bool quick) {
  const double s = ui_scale(img.screen_height);
  const std::int64_t line = std::max<std::int64_t>(1, rnd(L.line * s));
  const std::int64_t x0 = rnd(L.x * s);
  const std::int64_t y0 = rnd(L.y * s);
  const std::int64_t y_end = rnd(L.line_rows.value_or(L.rows) * L.pitch * s + y0);
  const std::int64_t r = std::max<std::int64_t>(0, rnd(std::ceil(R0 * s)));
  const double P = L.pitch * s;
  const std::int32_t step = quick ? 6 : 3;
  const auto ld = static_cast<double>(line);
  auto ls = [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, Rgb ref, std::int64_t before,
                std::int64_t after) {
    return line_score(img, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), static_cast<std::int32_t>(c),
                      static_cast<std::int32_t>(d), step, ref,
                      Ridge{true, static_cast<std::int32_t>(before), static_cast<std::int32_t>(after)});
  };

  std::vector<Rgb> colours{kLineGrey};
  std::vector<Rgb> samples;
  const std::int64_t bx = x0 - std::max<std::int64_t>(3, rnd(4 * s));
  for (std::int64_t y = y0; y <= y0 + rnd(P) - 1; ++y) {
    if (img.contains(bx, y)) samples.push_back(pixel_rgb(img, bx, y));
  }
  if (!samples.empty()) colours.push_back(median_colour(samples));

  double best = -std::numeric_limits<double>::infinity();
  double best_pc = 0;
  std::int64_t best_xb = 0;
  std::int64_t best_yb = 0;
  for (const double Pc : pitch_candidates(img.screen_height, L.pitch, R0)) {
    for (const Rgb& ref : colours) {
      double sx = -std::numeric_limits<double>::infinity();
      std::int64_t xb = 0;
      for (std::int64_t dx = -r; dx <= r; ++dx) {
        double total = 0;
        for (std::int64_t k = 1; k <= L.cols - 1; ++k) {
          const std::int64_t xk = rnd(Pc * k + (x0 + dx) - ld);
          double band = 0;
          for (std::int64_t j = 0; j < line; ++j) band += ls(xk + j, y0, xk + j, y_end - line, ref, -1 - j, line - j);
          band -= ls(xk - 1, y0, xk - 1, y_end - line, ref, -1, 1);
          band -= ls(xk + line, y0, xk + line, y_end - line, ref, -1, 1);
          total += band;
        }
        const double score = total / static_cast<double>((L.cols - 1) * line);
        if (score > sx) {
          sx = score;
          xb = x0 + dx;
        }
      }
      std::int64_t yb = y0;
      double combined = sx;
      if (!quick) {
        const std::int64_t xr = rnd(xb + Pc * L.cols - ld);
        double sy = -std::numeric_limits<double>::infinity();
        for (std::int64_t y = rnd(y0 - Pc / 2); y < y0 + Pc / 2; ++y) {
          double sum = 0;
          std::int64_t counted = 0;
          for (std::int64_t k = 1; k <= L.rows; ++k) {
            const std::int64_t yk = rnd(k * Pc + y - ld);
            if (!(yk > y0 + 1 && yk + line < y_end - 1)) continue;
            for (std::int64_t j = 0; j < line; ++j) sum += ls(xb, yk + j, xr, yk + j, ref, -1 - j, line - j);
            sum -= ls(xb, yk - 1, xr, yk - 1, ref, -1, 1);
            sum -= ls(xb, yk + line, xr, yk + line, ref, -1, 1);
            ++counted;
          }
          const double score = sum / static_cast<double>(std::max<std::int64_t>(1, counted * line));
          if (score > sy) {
            sy = score;
            yb = y;
          }
        }
        combined = (sx + sy) / 2;
      }
      if (combined > best) {
        best = combined;
        best_pc = Pc;
        best_xb = xb;
        best_yb = yb;
      }
    }
  }
  PanelFit fit;
  fit.name = L.name;
  const std::int64_t origin = best_yb < y0 - 1 ? rnd(best_yb + best_pc) : best_yb;
  const std::int64_t y_bottom = rnd(L.pitch * L.rows * s + y0);
  const double n = std::floor((y_bottom - origin + 1) / best_pc);
  fit.pitch = best_pc;
  fit.score = std::max(0.0, best);
  fit.x = static_cast<std::int32_t>(best_xb);
  fit.y = static_cast<std::int32_t>(origin);
  fit.cols = L.cols;
  fit.rows = n < 0 ? 0 : static_cast<std::int32_t>(std::min<double>(n, L.rows));
  fit.found = best >= 0.5;
  return fit;
}

void expect_same_fit(const PanelFit& a, const PanelFit& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.pitch, b.pitch);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.cols, b.cols);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.found, b.found);
}

// The capture crop of a screen, filled with the game world.
FrameImage crop_frame(std::uint64_t w, std::uint64_t h, Rgb world = kWorld) {
  return make_frame(w, h, capture_crop(w, h), world);
}

// Deterministic texture: pixels from a palette that holds the line grey, near and far
// colours, and bright and dark values, so that colour hits and ridges both occur. Greys
// 8 levels apart sit exactly on the ridge threshold (luma difference exactly 8).
void scatter(FrameImage& f, std::uint32_t seed, int per_mille, Rect area = {-100000, -100000, 200000, 200000}) {
  std::mt19937 rng(seed);
  const Rgb palette[] = {kLineGrey,       {64, 60, 57},    {20, 20, 20},    {140, 140, 140}, {45, 45, 42},
                         {200, 180, 90},  {75, 74, 70},    {132, 132, 132}, {124, 124, 124}, {28, 28, 28},
                         {148, 148, 148}, {160, 145, 135}, {152, 137, 127}};
  const std::int64_t x0 = std::max<std::int64_t>(f.origin_x, area.x);
  const std::int64_t y0 = std::max<std::int64_t>(f.origin_y, area.y);
  const std::int64_t x1 = std::min<std::int64_t>(f.origin_x + f.width, static_cast<std::int64_t>(area.x) + area.w);
  const std::int64_t y1 = std::min<std::int64_t>(f.origin_y + f.height, static_cast<std::int64_t>(area.y) + area.h);
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      if (static_cast<int>(rng() % 1000) < per_mille) set_pixel(f, x, y, palette[rng() % std::size(palette)]);
    }
  }
}

TEST(UiScale, RoundsToTwentiethsOfTheHeightOver1080) {
  const std::pair<std::uint64_t, double> cases[] = {{1080, 1.0}, {1440, 1.35}, {2160, 2.0}, {1200, 1.1},
                                                    {768, 0.7},  {720, 0.65},  {1050, 0.95}, {0, 0.0}};
  for (const auto& [h, s] : cases) EXPECT_DOUBLE_EQ(ui_scale(h), s) << h;
}

TEST(LayoutRect, ScalesTheLayoutsGrid) {
  const PanelLayouts layouts = panel_layouts();
  EXPECT_EQ(layout_rect(layouts[0], ui_scale(1080)), (Rect{609, 192, 456, 684}));
  EXPECT_EQ(layout_rect(layouts[1], ui_scale(1080)), (Rect{1116, 192, 456, 684}));
  EXPECT_EQ(layout_rect(layouts[0], ui_scale(1440)), (Rect{822, 259, 616, 923}));
  EXPECT_EQ(layout_rect(layouts[1], ui_scale(1440)), (Rect{1507, 259, 616, 923}));
}

TEST(PitchCandidates, OnePixelEitherSideOnlyWhenTheFullPassCannotPinThePitch) {
  struct Case {
    std::uint64_t height;
    double radius;
    std::vector<double> expected;
  };
  const double p1440 = 76 * ui_scale(1440);  // 102.6, off the scale's step (1440 vs 1458)
  const double p1188 = 76 * ui_scale(1188);  // 83.6, on the step but not whole
  const Case cases[] = {
      {1080, 1.0, {76}},
      {1080, 8.0, {76}},
      {1440, 1.0, {p1440}},
      {1440, 8.0, {p1440 - 1, p1440, p1440 + 1}},
      {2160, 8.0, {152}},
      {1188, 8.0, {p1188 - 1, p1188, p1188 + 1}},
      {1188, 1.0, {p1188}},
      {1082, 8.0, {76}},                // within 2 lines of the step
      {1083, 8.0, {75, 76, 77}},        // off the step: even a whole pitch gets slack
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pitch_candidates(c.height, 76.0, c.radius), c.expected) << c.height << " " << c.radius;
  }
  EXPECT_NEAR(p1440, 102.6, 1e-9);
}

TEST(LineScore, MatchesAPlainPointByPointWalk) {
  std::mt19937 rng(11);
  for (int frame = 0; frame < 6; ++frame) {
    // Regions that fill the screen, sit inside it, or are cut by its edge.
    const Rect regions[] = {{0, 0, 64, 48}, {5, 4, 50, 36}, {-3, 10, 30, 60}};
    FrameImage f = make_frame(64, 48, regions[frame % 3], {30, 30, 30}, frame % 2 == 0);
    scatter(f, 100 + frame, 700);
    for (int k = 0; k < 1500; ++k) {
      std::int32_t a = static_cast<std::int32_t>(rng() % 80) - 8;
      std::int32_t b = static_cast<std::int32_t>(rng() % 64) - 8;
      std::int32_t c = static_cast<std::int32_t>(rng() % 80) - 8;
      std::int32_t d = static_cast<std::int32_t>(rng() % 64) - 8;
      if (k % 3 == 0) c = a;  // vertical
      if (k % 3 == 1) d = b;  // horizontal
      const std::int32_t e = 1 + static_cast<std::int32_t>(rng() % 7);
      const Rgb ref = k % 2 ? kLineGrey : Rgb{140, 140, 140};
      const Ridge ridge{k % 5 != 0, -1 - static_cast<std::int32_t>(rng() % 3), 1 + static_cast<std::int32_t>(rng() % 3)};
      ASSERT_EQ(line_score(f, a, b, c, d, e, ref, ridge), reference_line_score(f, a, b, c, d, e, ref, ridge))
          << frame << ": (" << a << "," << b << ")-(" << c << "," << d << ") step " << e;
    }
  }
}

TEST(LineScore, CountsColourAndRidgeHitsOverAllPointsOfTheSegment) {
  FrameImage f = make_frame(1920, 1080, {0, 0, 200, 100}, {90, 90, 90});
  fill_rect(f, 100, 10, 101, 51, kLineGrey);             // a grid line, rows 10..50
  fill_rect(f, 120, 10, 121, 51, {120, 120, 120});       // a bright ridge
  EXPECT_DOUBLE_EQ(line_score(f, 100, 10, 100, 50, 1, kLineGrey, {}), 1.0);
  EXPECT_DOUBLE_EQ(line_score(f, 100, 50, 100, 10, 2, kLineGrey, {}), 2.0 * 21 / 41);
  EXPECT_DOUBLE_EQ(line_score(f, 100, 0, 100, 60, 1, kLineGrey, {}), 41.0 / 61);
  EXPECT_DOUBLE_EQ(line_score(f, 120, 10, 120, 50, 1, kLineGrey, {}), 0.0);
  EXPECT_DOUBLE_EQ(line_score(f, 120, 10, 120, 50, 1, kLineGrey, {true, -1, 1}), 1.0);
  EXPECT_DOUBLE_EQ(line_score(f, 120, 10, 120, 50, 1, kLineGrey, {true, -2, 1}), 1.0);
  EXPECT_DOUBLE_EQ(line_score(f, 119, 10, 119, 50, 1, kLineGrey, {true, -1, 1}), 0.0);
  // A horizontal segment compares rows above and below, not columns.
  EXPECT_DOUBLE_EQ(line_score(f, 115, 20, 125, 20, 1, kLineGrey, {true, -1, 1}), 0.0);
  // Points on the screen's outer two pixels are skipped but still counted in n.
  fill_rect(f, 10, 0, 11, 100, kLineGrey);
  EXPECT_DOUBLE_EQ(line_score(f, 10, 0, 10, 3, 1, kLineGrey, {}), 0.5);
  EXPECT_DOUBLE_EQ(line_score(f, 100, 10, 100, 50, 0, kLineGrey, {}), 0.0);
}

TEST(LineScore, PointsAndRidgesOutsideTheRegionMiss) {
  FrameImage f = make_frame(1920, 1080, {100, 100, 20, 20}, kLineGrey);
  // Half of the 40 points lie in the region.
  EXPECT_DOUBLE_EQ(line_score(f, 110, 80, 110, 119, 1, kLineGrey, {}), 0.5);
  // A bright column on the region's edge: its ridge neighbour on the right is outside.
  fill_rect(f, 119, 100, 120, 120, {150, 150, 150});
  EXPECT_DOUBLE_EQ(line_score(f, 119, 100, 119, 119, 1, kLineGrey, {true, -1, 1}), 0.0);
  fill_rect(f, 118, 100, 119, 120, {150, 150, 150});
  EXPECT_DOUBLE_EQ(line_score(f, 118, 100, 118, 119, 1, kLineGrey, {true, -1, 2}), 0.0);
  EXPECT_DOUBLE_EQ(line_score(f, 500, 500, 600, 600, 1, kLineGrey, {true, -1, 1}), 0.0);
}

// A one-line grid (two columns, one row, pitch 12, line 1) whose quick pass visits two
// points per line: scores come in halves.
PanelLayout tiny_layout() { return PanelLayout{"tiny", 10, 10, 12, 1, 2, 1, std::nullopt}; }

TEST(FitPanel, AQuickScoreOfExactlyHalfIsFound) {
  FrameImage f = make_frame(1920, 1080, {0, 0, 40, 30}, {200, 200, 200});
  set_pixel(f, 21, 10, kLineGrey);  // one of the two visited points of the line at x = 21
  const PanelFit fit = fit_panel(f, tiny_layout(), 1.0, true);
  EXPECT_EQ(fit.score, 0.5);
  EXPECT_TRUE(fit.found);
  EXPECT_EQ(fit.x, 10);
  EXPECT_EQ(fit.y, 10);
  EXPECT_EQ(fit.rows, 1);
  EXPECT_EQ(fit.name, "tiny");

  set_pixel(f, 21, 10, {200, 200, 200});
  const PanelFit none = fit_panel(f, tiny_layout(), 1.0, true);
  EXPECT_EQ(none.score, 0.0);
  EXPECT_FALSE(none.found);
}

TEST(FitPanel, ANegativeBestIsReportedAsZeroAndNotFound) {
  // Every pixel has the line colour: each band scores 1 - 1 - 1.
  const FrameImage f = make_frame(1920, 1080, {0, 0, 40, 40}, kLineGrey);
  for (const bool quick : {true, false}) {
    const PanelFit fit = fit_panel(f, tiny_layout(), quick ? 1.0 : 8.0, quick);
    EXPECT_EQ(fit.score, 0.0);
    EXPECT_FALSE(fit.found);
    expect_same_fit(fit, reference_fit(f, tiny_layout(), quick ? 1.0 : 8.0, quick));
  }
}

TEST(FitPanel, FindsBothLayoutsWhereTheyAreDrawnAt1080) {
  const PanelLayouts layouts = panel_layouts();
  FrameImage f = crop_frame(1920, 1080);
  for (const PanelLayout& layout : layouts) GridPainter(layout_grid(layout, 1080)).draw(f, {});
  for (const PanelLayout& layout : layouts) {
    for (const bool quick : {true, false}) {
      const PanelFit fit = fit_panel(f, layout, quick ? 1.0 : 8.0, quick);
      EXPECT_TRUE(fit.found) << layout.name;
      EXPECT_GT(fit.score, 0.9);
      EXPECT_EQ(fit.name, layout.name);
      EXPECT_EQ(fit.pitch, 76.0);
      EXPECT_EQ(fit.x, layout.x);
      EXPECT_EQ(fit.y, 192);
      EXPECT_EQ(fit.cols, 6);
      EXPECT_EQ(fit.rows, 9);
    }
  }
  // Without panels nothing is found.
  const FrameImage empty = crop_frame(1920, 1080);
  for (const PanelLayout& layout : layouts) EXPECT_FALSE(fit_panel(empty, layout, 1.0, true).found);
}

TEST(FitPanel, TheFullPassFollowsAShiftedGrid) {
  const PanelLayout container = panel_layouts()[0];
  FrameImage f = crop_frame(1920, 1080);
  GridDrawing g = layout_grid(container, 1080);
  g.gx += 5;
  g.gy += 3;
  GridPainter(g).draw(f, {});
  const PanelFit full = fit_panel(f, container, 8.0, false);
  EXPECT_TRUE(full.found);
  EXPECT_EQ(full.x, 614);
  EXPECT_EQ(full.y, 195);
  EXPECT_EQ(full.rows, 8);  // (876 - 195 + 1) / 76
  // The quick pass keeps the layout's row and only one pixel of slack.
  const PanelFit quick = fit_panel(f, container, 1.0, true);
  EXPECT_EQ(quick.y, 192);
}

TEST(FitPanel, ARowFitAboveTheLayoutMovesTheOriginDownOnePitch) {
  const PanelLayout container = panel_layouts()[0];
  FrameImage f = crop_frame(1920, 1080);
  GridDrawing g = layout_grid(container, 1080);
  g.gy -= 10;
  GridPainter(g).draw(f, {});
  const PanelFit fit = fit_panel(f, container, 8.0, false);
  EXPECT_TRUE(fit.found);
  EXPECT_EQ(fit.y, 182 + 76);
  EXPECT_EQ(fit.rows, 8);  // floor((876 - 258 + 1) / 76)
  expect_same_fit(fit, reference_fit(f, container, 8.0, false));
}

TEST(FitPanel, TheBagIsMeasuredOverItsFirstTwoRowsOnly) {
  const PanelLayouts layouts = panel_layouts();
  const PanelLayout& bag = layouts[1];
  FrameImage f = crop_frame(1920, 1080);
  GridPainter(layout_grid(bag, 1080)).draw(f, {});
  const PanelFit quick = fit_panel(f, bag, 1.0, true);
  const PanelFit full = fit_panel(f, bag, 8.0, false);

  // Whatever lies below the first two rows changes nothing.
  FrameImage covered = f;
  const Rect below{1100, 192 + 152 + 3, 500, 700};
  fill_rect(covered, below.x, below.y, below.x + below.w, below.y + below.h, {140, 140, 140});
  scatter(covered, 5, 300, below);
  expect_same_fit(fit_panel(covered, bag, 1.0, true), quick);
  expect_same_fit(fit_panel(covered, bag, 8.0, false), full);
  EXPECT_TRUE(full.found);
  EXPECT_EQ(full.rows, 9);

  // The container, measured over all its rows, is not found from two rows of lines.
  FrameImage two_rows = crop_frame(1920, 1080);
  GridPainter(layout_grid(layouts[0], 1080)).draw(two_rows, {});
  fill_rect(two_rows, 550, 192 + 152 + 3, 1100, 1000, {140, 140, 140});
  EXPECT_FALSE(fit_panel(two_rows, layouts[0], 1.0, true).found);
}

TEST(FitPanel, PicksAmongThreePitchesAt1440AndOneAt2160) {
  const PanelLayout container = panel_layouts()[0];
  for (const double extra : {0.0, 1.0, -1.0}) {
    FrameImage f = crop_frame(2560, 1440);
    GridDrawing g = layout_grid(container, 1440);
    g.pitch += extra;
    GridPainter(g).draw(f, {});
    const PanelFit fit = fit_panel(f, container, 8.0, false);
    EXPECT_TRUE(fit.found) << extra;
    EXPECT_EQ(fit.pitch, 76 * ui_scale(1440) + extra);
    EXPECT_EQ(fit.x, 822);
    EXPECT_EQ(fit.y, 259);
  }
  FrameImage f = crop_frame(3840, 2160);
  GridDrawing g = layout_grid(container, 2160);
  g.pitch = 153;
  GridPainter(g).draw(f, {});
  EXPECT_EQ(fit_panel(f, container, 8.0, false).pitch, 152.0);
}

TEST(FitPanel, MatchesAPlainFitThroughLineScore) {
  const PanelLayouts layouts = panel_layouts();
  struct Case {
    std::uint64_t w, h;
    std::uint32_t seed;
    int noise;
    Rect region;  // empty: the capture crop
  };
  const Case cases[] = {
      {1920, 1080, 1, 0, {}},
      {1920, 1080, 2, 150, {}},
      // Regions cut through the grids: reads outside miss.
      {1920, 1080, 3, 60, {600, 150, 300, 400}},
      {1920, 1080, 4, 60, {1150, 600, 500, 480}},
      {2560, 1440, 5, 60, {}},
  };
  for (const Case& c : cases) {
    const Rect region = c.region.w > 0 ? c.region : capture_crop(c.w, c.h);
    FrameImage f = make_frame(c.w, c.h, region, kWorld);
    for (const PanelLayout& layout : layouts) {
      GridDrawing g = layout_grid(layout, c.h);
      g.gx += static_cast<double>(c.seed % 3);
      GridPainter(g).draw(f, {{1, 1, 2, 2}, {3, 0}, {0, 4, 1, 2}});
    }
    if (c.noise > 0) scatter(f, c.seed, c.noise);
    for (const PanelLayout& layout : layouts) {
      for (const bool quick : {true, false}) {
        SCOPED_TRACE(::testing::Message() << c.h << " seed " << c.seed << " " << layout.name << (quick ? " quick" : " full"));
        const double radius = quick ? 1.0 : 8.0;
        expect_same_fit(fit_panel(f, layout, radius, quick), reference_fit(f, layout, radius, quick));
      }
    }
  }
}

TEST(FitPanel, FramesThatCannotHoldTheLayoutAreSafelyNotFound) {
  const PanelLayout container = panel_layouts()[0];
  // A tiny region far from the layout.
  const FrameImage tiny = make_frame(1920, 1080, {0, 0, 3, 3}, kLineGrey);
  EXPECT_FALSE(fit_panel(tiny, container, 8.0, false).found);
  // A malformed image reads nothing.
  FrameImage bad = crop_frame(1920, 1080);
  GridPainter(layout_grid(container, 1080)).draw(bad, {});
  bad.pixels.resize(bad.pixels.size() / 2);
  EXPECT_FALSE(fit_panel(bad, container, 8.0, false).found);
  // Screens too small or too large to scale to, and layouts without two columns.
  EXPECT_FALSE(fit_panel(make_frame(20, 20, {0, 0, 20, 20}, kLineGrey), container, 8.0, false).found);
  EXPECT_FALSE(fit_panel(make_frame(1920, 100000000, {0, 0, 4, 4}, kLineGrey), container, 8.0, false).found);
  // The largest scale fitted is 7: 7,586 lines fit, 7,587 do not.
  for (const std::uint64_t h : {7586u, 7587u}) {
    FrameImage f = make_frame(h * 16 / 9, h, {4180, 1280, 1200, 640}, kWorld);
    GridDrawing g = layout_grid(container, h);
    g.cols = 2;
    g.rows = 1;
    GridPainter(g).draw(f, {});
    PanelLayout two = container;
    two.cols = 2;
    two.rows = 1;
    EXPECT_EQ(fit_panel(f, two, 1.0, true).found, h == 7586u) << h;
  }
  PanelLayout one_column = container;
  one_column.cols = 1;
  EXPECT_FALSE(fit_panel(crop_frame(1920, 1080), one_column, 1.0, true).found);
}

}  // namespace
}  // namespace pickwise
