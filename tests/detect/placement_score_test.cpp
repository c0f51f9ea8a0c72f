#include "detect/placement_score.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "detect/detect_fixtures.h"

namespace pickwise {
namespace {

using testing::flat_image;
using testing::make_icon;
using testing::noise_image;
using testing::shape_icon;

// Icons of every kind the fast path treats differently: ordinary shapes, holes, narrow
// masks (4 pixels wide), nearly black art (summed value by value), random alpha.
std::vector<RgbaImage> assorted_icons() {
  std::vector<RgbaImage> icons;
  for (std::uint32_t seed = 0; seed < 12; ++seed) icons.push_back(shape_icon(20 + seed * 3, 35 - seed, seed));
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const auto& [w, h] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4, 9}, {5, 40}, {6, 6}, {37, 37}}) {
    icons.push_back(make_icon(w, h, [&](std::uint32_t, std::uint32_t) -> std::array<std::uint8_t, 4> {
      return {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
              static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
    }));
  }
  for (const int level : {1, 2, 3}) {
    icons.push_back(make_icon(30, 30, [&](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
      const auto v = static_cast<std::uint8_t>((x * 7 + y * 3) % (level * 3 + 1));
      return {v, static_cast<std::uint8_t>(x % 2), static_cast<std::uint8_t>(y % 3), 255};
    }));
  }
  // Black with a few dim pixels: a mean so small that the values are summed one by one.
  icons.push_back(make_icon(30, 30, [](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
    return {static_cast<std::uint8_t>(x == 4 && y == 9), 0, 0, 255};
  }));
  // Bright highlights on a dark icon: values whose centring rounds in single precision.
  icons.push_back(make_icon(33, 33, [](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
    const bool spark = (x * 13 + y * 7) % 17 == 0;
    return {static_cast<std::uint8_t>(spark ? 250 : 40 + x), static_cast<std::uint8_t>(spark ? 251 : 31),
            static_cast<std::uint8_t>(spark ? 249 : 20 + y), 255};
  }));
  return icons;
}

TEST(PlacementScore, FastPathGivesTheDefinitionsBits) {
  const MatchImage match = make_match_image(noise_image(61, 47, 5), 0.5, 0, 0);
  MatchImage unindexed = match;
  unindexed.row_sums.clear();
  // Both ways of summing the dot are held to the definition: the integer one and the
  // one in mask order.
  bool saw_exact = false;
  bool saw_inexact = false;
  bool saw_corrections = false;
  for (const RgbaImage& icon : assorted_icons()) {
    const IconMask mask = build_icon_mask(icon);
    // Prepared for the image's rows, as the matcher uses it: whole-chunk reads and run ends.
    IconMask fitted = mask;
    fit_mask_to_stride(fitted, std::size_t{match.image.width} * 3);
    saw_exact |= mask.exact_dot;
    saw_inexact |= !mask.exact_dot && mask.count >= 20;
    saw_corrections |= !mask.data.corrections().empty();
    const auto max_x = static_cast<std::int64_t>(match.image.width - mask.tw);
    const auto max_y = static_cast<std::int64_t>(match.image.height - mask.th);
    // Every placement near the corners (the last rows read to the buffer's end) and a few inside.
    std::vector<Placement> placements;
    std::vector<double> expected;
    for (const std::int64_t py : {std::int64_t{0}, std::int64_t{1}, max_y / 2, max_y - 1, max_y}) {
      for (const std::int64_t px : {std::int64_t{0}, std::int64_t{3}, max_x / 2, max_x - 1, max_x}) {
        expected.push_back(placement_score_reference(match, mask, px, py));
        placements.push_back(Placement{px, py});
        EXPECT_EQ(placement_score(match, mask, px, py), expected.back()) << icon.width << "x" << icon.height;
        EXPECT_EQ(placement_score(unindexed, mask, px, py), expected.back());
        EXPECT_EQ(placement_score(match, fitted, px, py), expected.back());
        EXPECT_EQ(placement_score(unindexed, fitted, px, py), expected.back());
      }
    }
    // All at once, in batches that mix placements inside, at the buffer's end and outside.
    for (const Placement outside : {Placement{-1, 0}, Placement{max_x + 1, 2}, Placement{0, max_y + 1}}) {
      placements.insert(placements.begin() + static_cast<std::ptrdiff_t>(placements.size() / 2), outside);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2), -1.0);
    }
    for (const MatchImage* image : {&match, static_cast<const MatchImage*>(&unindexed)}) {
      for (const IconMask* form : {&mask, static_cast<const IconMask*>(&fitted)}) {
        for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{6}, placements.size()}) {
          std::vector<double> scores(count, 7.0);
          placement_scores(*image, *form, std::span(placements.data(), count), scores);
          const std::vector<double> first(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(count));
          EXPECT_EQ(scores, first) << icon.width << "x" << icon.height << " count " << count;
        }
      }
    }
  }
  EXPECT_TRUE(saw_exact);
  EXPECT_TRUE(saw_inexact);
  EXPECT_TRUE(saw_corrections);
}

// Bright icons far larger than a slot: some 50,000 chunks of values near 255 on pixels near
// 255 would overflow the kernels' 32-bit lane sums if they were not summed in blocks.
TEST(PlacementScore, LargeBrightMasksSumExactly) {
  RgbImage bright;
  bright.width = 640;
  bright.height = 470;
  bright.pixels.resize(std::size_t{bright.width} * bright.height * 3);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> high(240, 255);
  for (std::uint8_t& v : bright.pixels) v = static_cast<std::uint8_t>(high(rng));
  const MatchImage match = make_match_image(bright, 0.5, 0, 0);
  for (const std::uint32_t width : {599u, 600u, 601u}) {
    const RgbaImage icon = make_icon(width, 450, [](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
      const auto v = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 249);
      return {v, 255, static_cast<std::uint8_t>(255 - (x % 3)), 255};
    });
    IconMask mask = build_icon_mask(icon);
    fit_mask_to_stride(mask, std::size_t{match.image.width} * 3);
    ASSERT_GT(mask.data.weights().size() / 16, 50000u);
    const std::vector<Placement> placements = {{0, 20}, {640 - width, 20}, {1, 19}};
    std::vector<double> scores(placements.size());
    placement_scores(match, mask, placements, scores);
    for (std::size_t i = 0; i < placements.size(); ++i) {
      const double expected = placement_score_reference(match, mask, placements[i].px, placements[i].py);
      EXPECT_EQ(placement_score(match, mask, placements[i].px, placements[i].py), expected) << width;
      EXPECT_EQ(scores[i], expected) << width;
    }
  }
}

TEST(PlacementScore, MinusOneWhenTheMaskOrTheWindowCannotScore) {
  const MatchImage match = make_match_image(noise_image(40, 40, 3), 0.5, 0, 0);
  const RgbaImage icon = shape_icon(20, 20, 4);
  const IconMask mask = build_icon_mask(icon);
  EXPECT_GT(placement_score(match, mask, 0, 0), -1.0);
  EXPECT_GT(placement_score(match, mask, 20, 20), -1.0);
  EXPECT_EQ(placement_score(match, mask, -1, 0), -1.0);
  EXPECT_EQ(placement_score(match, mask, 0, -1), -1.0);
  EXPECT_EQ(placement_score(match, mask, 21, 0), -1.0);
  EXPECT_EQ(placement_score(match, mask, 0, 21), -1.0);

  // 19 opaque pixels are too few, 20 are enough.
  for (const std::uint32_t opaque : {19u, 20u}) {
    const IconMask few = build_icon_mask(make_icon(10, 10, [&](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
      return {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 9), 3,
              static_cast<std::uint8_t>(y * 10 + x < opaque ? 200 : 20)};
    }));
    ASSERT_EQ(few.count, opaque);
    EXPECT_EQ(placement_score(match, few, 5, 5) == -1.0, opaque == 19u);
  }

  // A uniformly grey square has no variance; a one-colour icon no norm.
  const MatchImage flat = make_match_image(flat_image(40, 40, 90, 90, 90), 0.5, 0, 0);
  EXPECT_EQ(placement_score(flat, mask, 5, 5), -1.0);
  const IconMask plain = build_icon_mask(make_icon(10, 10, [](std::uint32_t, std::uint32_t) -> std::array<std::uint8_t, 4> {
    return {80, 80, 80, 255};
  }));
  EXPECT_EQ(placement_score(match, plain, 5, 5), -1.0);
}

TEST(PlacementScore, IgnoresBrightnessAndContrast) {
  const RgbaImage icon = shape_icon(24, 24, 11);
  const IconMask mask = build_icon_mask(icon);
  RgbImage image = flat_image(40, 40, 0, 0, 0);
  for (std::uint32_t y = 0; y < 24; ++y) {
    for (std::uint32_t x = 0; x < 24; ++x) {
      for (std::uint32_t c = 0; c < 3; ++c) {
        image.pixels[((y + 7) * 40 + x + 5) * 3 + c] =
            static_cast<std::uint8_t>(icon.pixels[(y * 24 + x) * 4 + c] / 2 + 20);
      }
    }
  }
  const MatchImage match = make_match_image(image, 0.5, 0, 0);
  EXPECT_NEAR(placement_score(match, mask, 5, 7), 1.0, 1e-3);
  EXPECT_LT(placement_score(match, mask, 8, 7), 0.9);
}

}  // namespace
}  // namespace pickwise
