#include "mask/icon_mask.h"

#include <gtest/gtest.h>

#include <cmath>

#include "detect/detect_fixtures.h"
#include "img/frame_image.h"

namespace pickwise {
namespace {

using testing::make_icon;
using testing::shape_icon;

TEST(IconMask, KeepsPixelsFromAlpha160InRowOrder) {
  // Alpha by column: 159 is left out, 160 and above kept.
  const std::array<std::uint8_t, 4> alpha = {0, 159, 160, 255};
  const RgbaImage icon = make_icon(4, 2, [&](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
    return {static_cast<std::uint8_t>(10 * x + y), static_cast<std::uint8_t>(100 + x), 7, alpha[x]};
  });
  const IconMask mask = build_icon_mask(icon);
  EXPECT_EQ(mask.tw, 4u);
  EXPECT_EQ(mask.th, 2u);
  EXPECT_EQ(mask.count, 4u);
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {{2, 0}, {3, 0}, {2, 1}, {3, 1}};
  EXPECT_EQ(mask_positions(mask), expected);

  const std::vector<double> raw = {20, 102, 7, 30, 103, 7, 21, 102, 7, 31, 103, 7};
  double sum = 0;
  for (const double v : raw) sum += v;
  const float mean = static_cast<float>(sum / raw.size());
  EXPECT_EQ(mask.mean, mean);
  const std::vector<float> values = mask_values(mask);
  ASSERT_EQ(values.size(), raw.size());
  double squares = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    EXPECT_EQ(values[i], static_cast<float>(raw[i]) - mean);
    squares += static_cast<double>(values[i]) * values[i];
  }
  EXPECT_EQ(mask.norm, std::sqrt(squares));
}

TEST(IconMask, HolesInsideARowAreNotPositions) {
  const RgbaImage icon = make_icon(40, 3, [](std::uint32_t x, std::uint32_t) -> std::array<std::uint8_t, 4> {
    const bool opaque = x < 5 || (x >= 20 && x < 22) || x == 39;
    return {static_cast<std::uint8_t>(x * 6), 9, 200, static_cast<std::uint8_t>(opaque ? 255 : 0)};
  });
  const IconMask mask = build_icon_mask(icon);
  EXPECT_EQ(mask.count, 3u * 8u);
  const auto positions = mask_positions(mask);
  ASSERT_EQ(positions.size(), 24u);
  EXPECT_EQ(positions[5], (std::pair<std::uint16_t, std::uint16_t>{20, 0}));
  EXPECT_EQ(positions[7], (std::pair<std::uint16_t, std::uint16_t>{39, 0}));
  EXPECT_EQ(mask_values(mask)[7 * 3], 39.0f * 6 - mask.mean);
}

TEST(IconMask, UsesTheIconAtItsOwnSizeAndTheBilinearResizeOtherwise) {
  const RgbaImage icon = shape_icon(38, 38, 7);
  const IconMask same = icon_mask_for_size(icon, 38, 38);
  EXPECT_EQ(mask_values(same), mask_values(build_icon_mask(icon)));

  RgbaImage resized;
  resized.width = 31;
  resized.height = 29;
  resized.pixels = resize_bilinear_rgba(icon.pixels, 38, 38, 31, 29);
  const IconMask scaled = icon_mask_for_size(icon, 31, 29);
  EXPECT_EQ(scaled.tw, 31u);
  EXPECT_EQ(scaled.th, 29u);
  EXPECT_EQ(mask_positions(scaled), mask_positions(build_icon_mask(resized)));
  EXPECT_EQ(mask_values(scaled), mask_values(build_icon_mask(resized)));
}

TEST(IconMask, DamagedOrTransparentIconsGiveEmptyMasks) {
  RgbaImage damaged = shape_icon(20, 20, 1);
  damaged.pixels.resize(100);
  EXPECT_EQ(build_icon_mask(damaged).count, 0u);
  EXPECT_EQ(icon_mask_for_size(damaged, 10, 10).count, 0u);

  const RgbaImage clear = make_icon(8, 8, [](std::uint32_t, std::uint32_t) -> std::array<std::uint8_t, 4> {
    return {255, 255, 255, 159};
  });
  const IconMask mask = build_icon_mask(clear);
  EXPECT_EQ(mask.count, 0u);
  EXPECT_TRUE(mask_positions(mask).empty());
}

}  // namespace
}  // namespace pickwise
