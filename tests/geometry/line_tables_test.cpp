#include "geometry/line_tables.h"

#include <gtest/gtest.h>

#include <random>

#include "geometry/panel_fit.h"
#include "support/grid_painter.h"

namespace pickwise {
namespace {

using line_hits::ScreenSize;

// Pixels from a palette with exact luma ties (greys 8 apart) and colours near the references.
FrameImage textured_frame(std::uint64_t sw, std::uint64_t sh, Rect region, std::uint32_t seed, bool bgr) {
  FrameImage f = test::make_frame(sw, sh, region, {30, 30, 30}, bgr);
  std::mt19937 rng(seed);
  const Rgb palette[] = {{58, 57, 53},    {60, 59, 55},    {20, 20, 20},   {28, 28, 28}, {140, 140, 140},
                         {132, 132, 132}, {45, 45, 42},    {200, 180, 90}, {75, 74, 70}, {124, 124, 124},
                         {36, 36, 36},    {160, 145, 135}, {152, 137, 127}};
  for (std::int64_t y = region.y; y < region.y + region.h; ++y) {
    for (std::int64_t x = region.x; x < region.x + region.w; ++x) {
      test::set_pixel(f, x, y, palette[rng() % std::size(palette)]);
    }
  }
  return f;
}

// The same pixels packed 3 bytes each.
FrameImage three_bytes(const FrameImage& f) {
  FrameImage out = f;
  out.bytes_per_pixel = 3;
  out.pixels.clear();
  for (std::size_t i = 0; i < f.pixels.size(); i += 4) out.pixels.insert(out.pixels.end(), {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]});
  return out;
}

std::int32_t i32(std::int64_t v) { return static_cast<std::int32_t>(v); }

TEST(RidgeTest, IntegerLumaDecidesLikeTheDoubleForm) {
  const FrameImage f = test::make_frame(4, 1, {0, 0, 2, 1}, {0, 0, 0});
  const FrameView view(f);
  std::mt19937 rng(5);
  auto check = [&](Rgb p, Rgb q) {
    const std::uint8_t pb[4] = {p.b, p.g, p.r, 255};
    const std::uint8_t qb[4] = {q.b, q.g, q.r, 255};
    const bool exact = line_hits::brighter_by_8(view, pb, qb);
    EXPECT_EQ(line_hits::brighter_by_8(view, line_hits::int_luma(view, pb), line_hits::int_luma(view, qb), pb, qb),
              exact);
  };
  for (int k = 0; k < 200000; ++k) {
    const Rgb p{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    const Rgb q{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    check(p, q);
  }
  // Luma differences of exactly 8: greys 8 apart, and (8, 8, 8)-like steps in colour.
  for (int v = 0; v + 8 < 256; ++v) {
    const auto a = static_cast<std::uint8_t>(v);
    const auto b = static_cast<std::uint8_t>(v + 8);
    check({b, b, b}, {a, a, a});
  }
  for (int v = 7; v + 17 < 256; ++v) {  // 299 * -7 + 587 * 17 + 114 * 1 = 8000
    check({static_cast<std::uint8_t>(v - 7), static_cast<std::uint8_t>(v + 17), static_cast<std::uint8_t>(v + 1)},
          {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)});
  }
}

TEST(ColumnTable, ScoresEqualLineScore) {
  std::mt19937 rng(17);
  for (int round = 0; round < 12; ++round) {
    const Rect regions[] = {{0, 0, 70, 60}, {6, 5, 50, 40}, {-4, 20, 40, 60}};
    FrameImage f = textured_frame(70, 60, regions[round % 3], 40 + round, round % 2 == 0);
    if (round % 4 == 3) f = three_bytes(f);
    const FrameView view(f);
    const std::int64_t line = 1 + round % 4;
    const std::int64_t step = 1 + static_cast<std::int64_t>(rng() % 6);
    const std::int64_t from = static_cast<std::int64_t>(rng() % 70) - 5;
    const std::int64_t to = static_cast<std::int64_t>(rng() % 70) - 5;
    const std::vector<Rgb> colours{{58, 57, 53}, {140, 140, 140}};
    const std::int64_t first = -3;
    std::vector<std::uint8_t> wanted(80);
    for (auto& w : wanted) w = rng() % 3 != 0;
    const line_tables::ColumnTable table(view, ScreenSize::of(f), from, to, step, colours, line, first, wanted);
    const std::vector<line_hits::RidgeOffsets> kinds = line_tables::band_kinds(line);
    for (std::int64_t x = first - 4; x < first + 84; ++x) {
      for (std::size_t c = 0; c < colours.size(); ++c) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
          const Ridge ridge{true, i32(kinds[k].before), i32(kinds[k].after)};
          ASSERT_EQ(table.score(c, x, k), line_score(f, i32(x), i32(from), i32(x), i32(to), i32(step), colours[c], ridge))
              << "round " << round << " x " << x << " colour " << c << " kind " << k;
        }
      }
    }
  }
}

TEST(RowTable, ScoresEqualLineScore) {
  std::mt19937 rng(23);
  for (int round = 0; round < 12; ++round) {
    const Rect regions[] = {{0, 0, 70, 60}, {6, 5, 50, 40}, {20, -4, 60, 40}};
    FrameImage f = textured_frame(70, 60, regions[round % 3], 80 + round, round % 2 == 1);
    if (round % 4 == 3) f = three_bytes(f);
    const FrameView view(f);
    const std::int64_t line = 1 + round % 4;
    const std::int64_t step = 1 + static_cast<std::int64_t>(rng() % 6);
    const std::vector<Rgb> colours{{58, 57, 53}, {140, 140, 140}};
    std::vector<line_tables::RowTable::Family> families;
    // Every other round the families start step-aligned, so that they visit the same columns.
    const bool aligned = round % 2 == 0;
    const std::int64_t base = static_cast<std::int64_t>(rng() % 12) - 5;
    for (int f_ = 0; f_ < 4; ++f_) {
      const std::int64_t from =
          aligned ? base + step * static_cast<std::int64_t>(rng() % 10) : static_cast<std::int64_t>(rng() % 80) - 5;
      const std::int64_t to = static_cast<std::int64_t>(rng() % 80) - 5;
      families.push_back({from, to, f_ % 2 ? std::vector<std::size_t>{1} : std::vector<std::size_t>{0, 1}});
    }
    const std::int64_t y_lo = -2;
    const std::int64_t y_hi = 61;
    const line_tables::RowTable table(view, ScreenSize::of(f), families, step, colours, line, y_lo, y_hi);
    const std::vector<line_hits::RidgeOffsets> kinds = line_tables::band_kinds(line);
    for (std::size_t fam = 0; fam < families.size(); ++fam) {
      for (std::int64_t y = y_lo - 3; y <= y_hi + 3; ++y) {
        for (std::size_t c = 0; c < colours.size(); ++c) {
          for (std::size_t k = 0; k < kinds.size(); ++k) {
            const Ridge ridge{true, i32(kinds[k].before), i32(kinds[k].after)};
            ASSERT_EQ(table.score(fam, c, y, k), line_score(f, i32(families[fam].from), i32(y), i32(families[fam].to),
                                                            i32(y), i32(step), colours[c], ridge))
                << "round " << round << " family " << fam << " y " << y << " colour " << c << " kind " << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pickwise
