#include "geometry/slot_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/grid_painter.h"

namespace pickwise {
namespace {

using test::fill_rect;
using test::GridDrawing;
using test::GridPainter;
using test::ItemDrawing;
using test::make_frame;

constexpr Rgb kWorld{96, 112, 74};

// A 4 x 4 grid at 1080 lines (pitch 76, line 2) in a small frame.
GridDrawing small_grid() {
  GridDrawing g;
  g.pitch = 76;
  g.gx = 50;
  g.gy = 40;
  g.cols = 4;
  g.rows = 4;
  g.line = 2;
  return g;
}

PanelFit fit_of(const GridDrawing& g, std::int32_t rows = -1) {
  PanelFit fit;
  fit.name = "bag";
  fit.pitch = g.pitch;
  fit.score = 1;
  fit.x = static_cast<std::int32_t>(g.gx);
  fit.y = static_cast<std::int32_t>(g.gy);
  fit.cols = g.cols;
  fit.rows = rows < 0 ? g.rows : rows;
  fit.found = true;
  return fit;
}

FrameImage draw(const GridDrawing& g, const std::vector<ItemDrawing>& items, Rect region = {0, 0, 420, 400}) {
  FrameImage f = make_frame(1920, 1080, region, kWorld);
  GridPainter(g).draw(f, items);
  return f;
}

// The region `r` of a frame, as if only that part had been captured.
FrameImage sub_frame(const FrameImage& f, Rect r) {
  FrameImage out = make_frame(f.screen_width, f.screen_height, r, {0, 0, 0});
  for (std::int64_t y = r.y; y < r.y + r.h; ++y) {
    for (std::int64_t x = r.x; x < r.x + r.w; ++x) test::set_pixel(out, x, y, pixel_rgb(f, x, y));
  }
  return out;
}

struct Expected {
  std::int32_t col, row, cells_w, cells_h;
  Rect rect;
  RarityRank rarity;
};

void expect_items(const std::vector<GridItem>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].panel, "bag");
    EXPECT_EQ(got[k].col, want[k].col);
    EXPECT_EQ(got[k].row, want[k].row);
    EXPECT_EQ(got[k].cells_w, want[k].cells_w);
    EXPECT_EQ(got[k].cells_h, want[k].cells_h);
    EXPECT_EQ(got[k].rect, want[k].rect);
    EXPECT_EQ(got[k].rarity, want[k].rarity);
  }
}

TEST(ClassifyBand, NearestReferenceBelowSixteen) {
  struct Case {
    Rgb colour;
    BandClass band;
  };
  const Case cases[] = {
      {{55, 55, 55}, BandClass::grey},   {{45, 45, 42}, BandClass::dark},    {{45, 76, 39}, BandClass::green},
      {{99, 58, 111}, BandClass::purple}, {{160, 134, 30}, BandClass::gold}, {{150, 40, 40}, BandClass::red},
      {{60, 60, 60}, BandClass::grey},    // distance 15
      {{61, 60, 60}, BandClass::none},    // distance 16
      {{48, 48, 46}, BandClass::dark},    // 23 from grey, 10 from dark
      {{50, 50, 48}, BandClass::none},    // nearest (dark) at 16
      {{45, 60, 40}, BandClass::none},    // 17 from both dark and green: a tie, but too far
      {{0, 0, 0}, BandClass::none},       {{255, 255, 255}, BandClass::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_band(c.colour), c.band) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
  }
}

TEST(AnalyseGrid, EmptySlotsHoldNothing) {
  const GridDrawing g = small_grid();
  EXPECT_TRUE(analyse_grid(draw(g, {}), fit_of(g)).empty());
}

TEST(AnalyseGrid, FitsWithoutCellsOrWithDegeneratePitchYieldNothing) {
  const GridDrawing g = small_grid();
  const FrameImage f = draw(g, {{0, 0}});
  EXPECT_EQ(analyse_grid(f, fit_of(g)).size(), 1u);
  EXPECT_TRUE(analyse_grid(f, fit_of(g, 0)).empty());
  PanelFit fit = fit_of(g);
  fit.cols = 0;
  EXPECT_TRUE(analyse_grid(f, fit).empty());
  for (const double pitch : {0.0, -76.0, 8.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    fit = fit_of(g);
    fit.pitch = pitch;
    EXPECT_TRUE(analyse_grid(f, fit).empty()) << pitch;
  }
  fit = fit_of(g);
  fit.rows = 1 << 20;
  EXPECT_TRUE(analyse_grid(f, fit).empty());
}

TEST(AnalyseGrid, OneCellItemsTakeTheirBandsRarity) {
  const GridDrawing g = small_grid();
  const FrameImage f = draw(g, {{0, 0, 1, 1, test::kBandCommon},
                                {1, 0, 1, 1, test::kBandUncommon},
                                {2, 0, 1, 1, test::kBandEpic},
                                {3, 0, 1, 1, test::kBandLegendary},
                                {0, 1, 1, 1, test::kBandExotic}});
  expect_items(analyse_grid(f, fit_of(g)), {
                                               {0, 0, 1, 1, {50, 40, 74, 74}, 0},
                                               {1, 0, 1, 1, {126, 40, 74, 74}, 1},
                                               {2, 0, 1, 1, {202, 40, 74, 74}, 2},
                                               {3, 0, 1, 1, {278, 40, 74, 74}, 3},
                                               {0, 1, 1, 1, {50, 116, 74, 74}, 4},
                                           });
}

TEST(AnalyseGrid, ASquareWithoutAnItemBandIsNeverOccupied) {
  const GridDrawing g = small_grid();
  const Rgb far{200, 200, 200};
  // A band of class none and one of class dark on their own, and a none band under an
  // item, drawn without a top border as if it continued that item.
  FrameImage f = draw(g, {{0, 0, 1, 1, far}, {1, 0, 1, 1, {45, 45, 42}}, {2, 0, 1, 1, test::kBandLegendary},
                          {2, 1, 1, 1, far}});
  fill_rect(f, 202, 116, 276, 117, ItemDrawing{}.fill);  // no top border on (2, 1)
  expect_items(analyse_grid(f, fit_of(g)), {{2, 0, 1, 1, {202, 40, 74, 74}, 3}});
}

TEST(AnalyseGrid, ATwoHighItemKeepsItsBandInTheLowerCell) {
  const GridDrawing g = small_grid();
  const FrameImage f = draw(g, {{1, 1, 1, 2, test::kBandEpic}});
  expect_items(analyse_grid(f, fit_of(g)), {{1, 1, 1, 2, {126, 116, 74, 150}, 2}});
}

TEST(AnalyseGrid, MultiCellItemsCoverTheirBoundingBoxAt1080) {
  const GridDrawing g = small_grid();
  const FrameImage f = draw(g, {{0, 0, 2, 2, test::kBandExotic}, {2, 0, 2, 1, test::kBandUncommon},
                                {3, 2, 1, 1, test::kBandCommon}, {0, 3, 2, 1, test::kBandCommon}});
  expect_items(analyse_grid(f, fit_of(g)), {
                                               {0, 0, 2, 2, {50, 40, 150, 150}, 4},
                                               {2, 0, 2, 1, {202, 40, 150, 74}, 1},
                                               {3, 2, 1, 1, {278, 192, 74, 74}, 0},
                                               {0, 3, 2, 1, {50, 268, 150, 74}, 0},
                                           });
}

TEST(AnalyseGrid, NeighbouringItemsStaySeparateInFirstCellOrder) {
  const GridDrawing g = small_grid();
  const FrameImage f = draw(g, {{3, 0, 1, 1, test::kBandEpic}, {1, 0, 1, 1, test::kBandEpic},
                                {2, 0, 1, 1, test::kBandEpic}, {1, 1, 1, 1, test::kBandEpic}});
  expect_items(analyse_grid(f, fit_of(g)), {
                                               {1, 0, 1, 1, {126, 40, 74, 74}, 2},
                                               {2, 0, 1, 1, {202, 40, 74, 74}, 2},
                                               {3, 0, 1, 1, {278, 40, 74, 74}, 2},
                                               {1, 1, 1, 1, {126, 116, 74, 74}, 2},
                                           });
}

TEST(AnalyseGrid, ReadsBackAGridWhosePitchIsNotWhole) {
  // 1440 lines: pitch 102.6, line 3; cells are 102 or 103 pixels apart.
  GridDrawing g;
  g.pitch = 76 * 1.35;
  g.gx = 30;
  g.gy = 20;
  g.cols = 5;
  g.rows = 4;
  g.line = 3;
  const GridPainter painter(g);
  const FrameImage f = draw(g, {{0, 0, 1, 1, test::kBandCommon}, {1, 0, 2, 1, test::kBandEpic},
                                {3, 0, 1, 2, test::kBandLegendary}, {0, 1, 2, 2, test::kBandExotic},
                                {4, 3, 1, 1, test::kBandUncommon}},
                            {0, 0, 600, 480});
  const std::vector<GridItem> items = analyse_grid(f, fit_of(g));
  expect_items(items, {
                          {0, 0, 1, 1, {30, 20, 100, 100}, 0},
                          {1, 0, 2, 1, {133, 20, 202, 100}, 2},
                          {3, 0, 1, 2, {338, 20, 100, 202}, 3},
                          {0, 1, 2, 2, {30, 123, 202, 202}, 4},
                          {4, 3, 1, 1, {440, 328, 100, 100}, 1},
                      });
}

TEST(AnalyseGrid, ItemsReachingOutsideTheRegionAreLeftOut) {
  const GridDrawing g = small_grid();
  std::vector<ItemDrawing> all;
  for (std::int32_t i = 0; i < 4; ++i) {
    for (std::int32_t j = 0; j < 4; ++j) all.push_back({j, i, 1, 1, test::kBandUncommon});
  }
  const FrameImage full = draw(g, all);
  ASSERT_EQ(analyse_grid(full, fit_of(g)).size(), 16u);

  // Cut through column 2 and row 2: only the four items of columns 0-1, rows 0-1 remain.
  const FrameImage cut = sub_frame(full, {0, 0, 240, 230});
  expect_items(analyse_grid(cut, fit_of(g)), {
                                                 {0, 0, 1, 1, {50, 40, 74, 74}, 1},
                                                 {1, 0, 1, 1, {126, 40, 74, 74}, 1},
                                                 {0, 1, 1, 1, {50, 116, 74, 74}, 1},
                                                 {1, 1, 1, 1, {126, 116, 74, 74}, 1},
                                             });
  // Cut on the other sides, a pixel into the items of row 0 and column 0.
  const FrameImage far = sub_frame(full, {51, 41, 369, 359});
  const std::vector<GridItem> items = analyse_grid(far, fit_of(g));
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items.front().col, 1);
  EXPECT_EQ(items.front().row, 1);

  // A two-high item running off the bottom edge is left out; the rest stays.
  const FrameImage tall = draw(g, {{0, 0, 1, 1, test::kBandEpic}, {1, 2, 1, 2, test::kBandEpic}});
  expect_items(analyse_grid(sub_frame(tall, {0, 0, 420, 300}), fit_of(g)), {{0, 0, 1, 1, {50, 40, 74, 74}, 2}});

  // A grid wholly outside the region, and a malformed image, give nothing.
  EXPECT_TRUE(analyse_grid(sub_frame(full, {400, 380, 20, 20}), fit_of(g)).empty());
  FrameImage bad = full;
  bad.pixels.pop_back();
  EXPECT_TRUE(analyse_grid(bad, fit_of(g)).empty());
}

}  // namespace
}  // namespace pickwise
