#include "img/frame_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/grid_painter.h"

namespace pickwise {
namespace {

using test::fill_rect;
using test::make_frame;
using test::set_pixel;

FrameImage screen_frame(Rect region, Rgb fill = {0, 0, 0}, bool bgr = true) {
  return make_frame(1920, 1080, region, fill, bgr);
}

TEST(LumaSignature, SamplesEverySeventhPixelOfEverySeventhRow) {
  const FrameImage f = screen_frame({0, 0, 40, 40}, {255, 255, 255});
  struct Case {
    Rect rect;
    std::size_t bytes;
  };
  const Case cases[] = {
      {{3, 3, 1, 1}, 1}, {{3, 3, 7, 7}, 1}, {{3, 3, 8, 8}, 4}, {{0, 0, 15, 1}, 3},
      {{0, 0, 14, 1}, 2}, {{5, 5, 0, 9}, 0}, {{5, 5, 9, 0}, 0}, {{5, 5, -3, 9}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(luma_signature(f, {c.rect}).size(), c.bytes) << c.rect.w << "x" << c.rect.h;
  }
  EXPECT_TRUE(luma_signature(f, {}).empty());
  // Rectangles are sampled in list order.
  EXPECT_EQ(luma_signature(f, {{0, 0, 8, 8}, {3, 3, 1, 1}}).size(), 5u);
}

TEST(LumaSignature, ByteIsIntegerLumaOfTheSampledPixel) {
  struct Case {
    Rgb colour;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {{255, 255, 255}, 255}, {{255, 0, 0}, 76}, {{0, 255, 0}, 149}, {{0, 0, 255}, 28}, {{0, 0, 0}, 0}, {{10, 20, 30}, 18},
  };
  for (const bool bgr : {true, false}) {
    for (const Case& c : cases) {
      const FrameImage f = screen_frame({100, 200, 3, 3}, c.colour, bgr);
      EXPECT_EQ(luma_signature(f, {{101, 201, 1, 1}}), std::vector<std::uint8_t>{c.byte});
    }
  }
}

TEST(LumaSignature, OrderIsRowsOuterColumnsInner) {
  FrameImage f = screen_frame({0, 0, 10, 10});
  set_pixel(f, 7, 0, {255, 255, 255});  // second sample of the first row
  set_pixel(f, 0, 7, {255, 0, 0});      // first sample of the second row
  EXPECT_EQ(luma_signature(f, {{0, 0, 8, 8}}), (std::vector<std::uint8_t>{0, 255, 76, 0}));
}

TEST(LumaSignature, PointsOutsideTheRegionAreSkippedOnTheRectanglesGrid) {
  // Region [10, 30) x [10, 30); the rectangle's sampling grid starts at (3, 3).
  FrameImage f = screen_frame({10, 10, 20, 20});
  set_pixel(f, 10, 10, {255, 255, 255});  // on the grid (3 + 7, 3 + 7)
  set_pixel(f, 17, 17, {255, 0, 0});      // on the grid
  set_pixel(f, 11, 11, {0, 255, 0});      // off the grid: never sampled
  const std::vector<std::uint8_t> sig = luma_signature(f, {{3, 3, 30, 30}});
  // Grid points inside: x, y in {10, 17, 24} -> 9 samples.
  ASSERT_EQ(sig.size(), 9u);
  EXPECT_EQ(sig[0], 255);
  EXPECT_EQ(sig[4], 76);
  EXPECT_EQ(std::count(sig.begin(), sig.end(), 0), 7);
}

TEST(PixelRgb, HonoursTheChannelOrder) {
  FrameImage f = screen_frame({5, 6, 2, 2});
  f.pixels[4] = 1;  // pixel (6, 6): bytes 1, 2, 3
  f.pixels[5] = 2;
  f.pixels[6] = 3;
  EXPECT_EQ(pixel_rgb(f, 6, 6), (Rgb{3, 2, 1}));
  f.bgr_order = false;
  EXPECT_EQ(pixel_rgb(f, 6, 6), (Rgb{1, 2, 3}));
}

TEST(PixelRgb, OutsideTheRegionOrInAMalformedImageIsBlack) {
  FrameImage f = screen_frame({5, 6, 2, 2}, {9, 9, 9});
  EXPECT_EQ(pixel_rgb(f, 5, 6), (Rgb{9, 9, 9}));
  EXPECT_EQ(pixel_rgb(f, 4, 6), Rgb{});
  EXPECT_EQ(pixel_rgb(f, 7, 6), Rgb{});
  EXPECT_EQ(pixel_rgb(f, 5, 8), Rgb{});
  f.pixels.pop_back();
  EXPECT_FALSE(is_well_formed(f));
  EXPECT_EQ(pixel_rgb(f, 5, 6), Rgb{});
}

TEST(FrameImage, WellFormedness) {
  const FrameImage good = screen_frame({0, 0, 4, 3});
  EXPECT_TRUE(is_well_formed(good));
  FrameImage three = good;
  three.bytes_per_pixel = 3;
  three.pixels.resize(4 * 3 * 3);
  EXPECT_TRUE(is_well_formed(three));

  auto broken = [&](auto change) {
    FrameImage f = good;
    change(f);
    return !is_well_formed(f);
  };
  EXPECT_TRUE(broken([](FrameImage& f) { f.pixels.push_back(0); }));
  EXPECT_TRUE(broken([](FrameImage& f) { f.width = -4; }));
  EXPECT_TRUE(broken([](FrameImage& f) { f.bytes_per_pixel = 2; }));
  EXPECT_TRUE(broken([](FrameImage& f) { f.bytes_per_pixel = 0; }));
  EXPECT_TRUE(broken([](FrameImage& f) {
    f.width = std::int64_t{1} << 40;
    f.height = 0;
  }));
  EXPECT_TRUE(broken([](FrameImage& f) { f.origin_x = std::int64_t{1} << 50; }));

  FrameImage bad = good;
  bad.height = 4;  // claims more rows than the buffer holds
  EXPECT_TRUE(luma_signature(bad, {{0, 0, 4, 4}}).empty());
  EXPECT_EQ(crop_rgb(bad, 0, 0, 4, 4).pixels.size(), 0u);
  EXPECT_EQ(bottom_strip_colour(bad, {0, 0, 4, 4}), Rgb{});
}

TEST(CropRgb, CopiesTheRectangleClampedToTheRegion) {
  FrameImage f = screen_frame({10, 20, 4, 3});
  for (const bool bgr : {false, true}) {
    FrameImage ordered = screen_frame({10, 20, 4, 3}, {}, bgr);
    for (FrameImage* frame : {&f, &ordered}) {
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
          set_pixel(*frame, 10 + x, 20 + y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
        }
      }
    }
    const RgbImage inner = crop_rgb(ordered, 11, 21, 13, 23);
    EXPECT_EQ(inner.width, 2u);
    EXPECT_EQ(inner.height, 2u);
    EXPECT_EQ(inner.pixels, (std::vector<std::uint8_t>{1, 1, 7, 2, 1, 7, 1, 2, 7, 2, 2, 7})) << bgr;
  }

  // A buffer kept from a larger crop holds exactly the new one.
  RgbImage reused = crop_rgb(f, 10, 20, 14, 23);
  crop_rgb_into(f, 11, 21, 13, 23, reused);
  EXPECT_EQ(reused.pixels, (std::vector<std::uint8_t>{1, 1, 7, 2, 1, 7, 1, 2, 7, 2, 2, 7}));

  // Reaching past the region keeps only the part inside.
  const RgbImage past = crop_rgb(f, 12, 0, 100, 22);
  EXPECT_EQ(past.width, 2u);
  EXPECT_EQ(past.height, 2u);
  EXPECT_EQ(past.pixels, (std::vector<std::uint8_t>{2, 0, 7, 3, 0, 7, 2, 1, 7, 3, 1, 7}));

  // Wholly to the right: zero width, no bytes.
  const RgbImage right = crop_rgb(f, 20, 20, 30, 23);
  EXPECT_EQ(right.width, 0u);
  EXPECT_TRUE(right.pixels.empty());
  // Reversed corners give nothing either.
  EXPECT_TRUE(crop_rgb(f, 13, 23, 11, 21).pixels.empty());
}

// Rows wide enough for the copy's four-pixel groups, of every length modulo 4, in both
// channel orders: each byte lands where the pixel-by-pixel copy puts it.
TEST(CropRgb, WideRowsMatchThePixelByPixelCopy) {
  std::mt19937 rng(11);
  for (const bool bgr : {false, true}) {
    FrameImage f = screen_frame({0, 0, 48, 5}, {}, bgr);
    for (std::uint8_t& b : f.pixels) b = static_cast<std::uint8_t>(rng());
    for (std::int64_t x0 = 0; x0 < 3; ++x0) {
      for (std::int64_t x1 = 40; x1 <= 48; ++x1) {
        const RgbImage crop = crop_rgb(f, x0, 1, x1, 5);
        ASSERT_EQ(crop.width, static_cast<std::uint32_t>(x1 - x0));
        std::vector<std::uint8_t> expected;
        for (std::int64_t y = 1; y < 5; ++y) {
          for (std::int64_t x = x0; x < x1; ++x) {
            const Rgb c = pixel_rgb(f, x, y);
            expected.insert(expected.end(), {c.r, c.g, c.b});
          }
        }
        EXPECT_EQ(crop.pixels, expected) << bgr << " " << x0 << " " << x1;
      }
    }
  }
}

TEST(ResizeBilinear, SameSizeReproducesTheSource) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> src(5 * 3 * 4);
  for (auto& b : src) b = static_cast<std::uint8_t>(rng());
  EXPECT_EQ(resize_bilinear_rgba(src, 5, 3, 5, 3), src);
}

TEST(ResizeBilinear, MapsPixelCentresAndTruncates) {
  // 2 x 1 pixels of 0 and 101 (every channel) to 4 x 1: sx = -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
  std::vector<std::uint8_t> src(8, 0);
  std::fill(src.begin() + 4, src.end(), 101);
  const std::vector<std::uint8_t> out = resize_bilinear_rgba(src, 2, 1, 4, 1);
  ASSERT_EQ(out.size(), 16u);
  const std::uint8_t expected[] = {0, 25, 75, 101};  // 25.25 and 75.75 truncated
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i * 4 + 1], expected[i]) << i;

  // 2 x 2 down to 1 x 1 takes the mean of the four, truncated.
  const std::vector<std::uint8_t> quad{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4};
  EXPECT_EQ(resize_bilinear_rgba(quad, 2, 2, 1, 1), (std::vector<std::uint8_t>{1, 1, 1, 1}));
}

TEST(ResizeBilinear, ABadSourceGivesTransparentBlackOfTheTargetSize) {
  EXPECT_EQ(resize_bilinear_rgba({1, 2, 3}, 2, 2, 3, 1), std::vector<std::uint8_t>(12, 0));
  EXPECT_EQ(resize_bilinear_rgba({}, 0, 0, 2, 1), std::vector<std::uint8_t>(8, 0));
  EXPECT_TRUE(resize_bilinear_rgba({1, 2, 3, 4}, 1, 1, 0, 5).empty());
}

TEST(MedianColour, TakesElementHalfOfEachSortedChannel) {
  // Even count: the upper of the two middle values, per channel.
  EXPECT_EQ(median_colour({{40, 1, 9}, {10, 2, 8}, {30, 3, 7}, {20, 4, 6}}), (Rgb{30, 3, 8}));
  EXPECT_EQ(median_colour({{5, 50, 0}, {1, 10, 200}, {3, 30, 100}}), (Rgb{3, 30, 100}));
  EXPECT_EQ(median_colour({{7, 8, 9}}), (Rgb{7, 8, 9}));
  EXPECT_EQ(median_colour({}), Rgb{});
}

TEST(BottomStripColour, ReadsTheTwoRowsAboveTheBottomEdgeTwoPixelsIn) {
  // Rectangle {10, 10, 6, 8}: rows 15 and 16, columns 12 and 13.
  FrameImage f = screen_frame({0, 0, 30, 30}, {5, 5, 5});
  fill_rect(f, 0, 15, 30, 16, {10, 10, 10});
  fill_rect(f, 0, 16, 30, 17, {20, 20, 20});
  fill_rect(f, 0, 17, 30, 18, {30, 30, 30});
  const Rect rect{10, 10, 6, 8};
  EXPECT_EQ(bottom_strip_colour(f, rect), (Rgb{20, 20, 20}));
  // Wider rectangles sample more columns of the same rows.
  EXPECT_EQ(bottom_strip_colour(f, {0, 10, 30, 8}), (Rgb{20, 20, 20}));
}

TEST(BottomStripColour, PointsOutsideTheRegionAreLeftOut) {
  FrameImage f = screen_frame({0, 0, 20, 20}, {5, 5, 5});
  fill_rect(f, 0, 19, 20, 20, {10, 10, 10});
  // Rows 19 and 20: row 20 lies outside the region, so only row 19 (x 10 to 19) is sampled.
  EXPECT_EQ(bottom_strip_colour(f, {8, 12, 30, 10}), (Rgb{10, 10, 10}));
  EXPECT_EQ(bottom_strip_colour(f, {40, 40, 10, 10}), Rgb{});
  EXPECT_EQ(bottom_strip_colour(f, {0, 0, 4, 10}), Rgb{});  // no column between the insets
}

}  // namespace
}  // namespace pickwise
