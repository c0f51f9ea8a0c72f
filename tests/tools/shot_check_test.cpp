#include "common/shot_check.h"

#include <gtest/gtest.h>

#include "overlay/overlay_picture.h"
#include "support/frames_paint.h"

namespace pickwise {
namespace {

using testing::paint_frames_and_status;

// The overlay image composited over a grey screen, as a screenshot shows it.
RgbaImage screenshot(const std::vector<std::uint32_t>& overlay, std::uint32_t width, std::uint32_t height) {
  RgbaImage shot{width, height, {}};
  for (const std::uint32_t word : overlay) {
    const std::uint32_t a = word >> 24;
    for (const int shift : {16, 8, 0}) {
      const std::uint32_t premultiplied = word >> shift & 0xFF;
      shot.pixels.push_back(static_cast<std::uint8_t>(premultiplied + 90 * (255 - a) / 255));
    }
    shot.pixels.push_back(255);
  }
  return shot;
}

TEST(ShotCheck, FindsTheCrispLineOnlyWhereTheFrameIs) {
  constexpr std::uint32_t w = 300, h = 120;
  std::vector<std::uint32_t> words(w * h);
  PixelBuffer buffer{w, h, words.data()};
  SharedOverlayState shared;
  shared.detections = {{{20, 30, 74, 74}, "U1"}, {{96, 30, 74, 74}, "B2"}, {{250, 90, 74, 74}, "S1"}};
  paint_frames_and_status(buffer, shared, {}, std::nullopt);
  const RgbaImage shot = screenshot(words, w, h);

  EXPECT_EQ(outline_match(shot, {20, 30, 74, 74}, 0xFFD500).share(), 1.0);
  EXPECT_EQ(outline_match(shot, {96, 30, 74, 74}, 0x67F835).share(), 1.0);
  EXPECT_EQ(outline_match(shot, {250, 90, 74, 74}, 0xE375FF).share(), 1.0);  // clipped at the edges
  EXPECT_EQ(outline_match(shot, {20, 30, 74, 74}, 0x67F835).share(), 0.0);  // wrong colour
  EXPECT_LT(outline_match(shot, {23, 33, 74, 74}, 0xFFD500).share(), 0.1);  // 3 pixels off
  EXPECT_EQ(outline_match(shot, {-500, -500, 10, 10}, 0xFFD500).total, 0u);
}

TEST(ShotCheck, FindsTheBadgeBoxTextAndDot) {
  constexpr std::uint32_t w = 400, h = 100;
  RgbaImage shot{w, h, std::vector<std::uint8_t>(w * h * 4, 90)};
  const auto set = [&](std::uint32_t x, std::uint32_t y, std::uint32_t rgb) {
    std::uint8_t* p = &shot.pixels[(y * w + x) * 4];
    p[0] = rgb >> 16 & 0xFF;
    p[1] = rgb >> 8 & 0xFF;
    p[2] = rgb & 0xFF;
  };
  EXPECT_FALSE(find_badge(shot));
  for (std::uint32_t y = 44; y < 66; ++y)
    for (std::uint32_t x = 150; x < w - 38; ++x) set(x, y, 0x202020);
  for (std::uint32_t x = 170; x < 300; ++x) set(x, 55, 0xFFFFFF);
  for (std::uint32_t x = 160; x < 165; ++x) set(x, 55, 0x39FF14);
  const auto badge = find_badge(shot);
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->left, 150);
  EXPECT_EQ(badge->top, 44);
  EXPECT_EQ(badge->right, static_cast<std::int32_t>(w - 38));
  EXPECT_EQ(badge->bottom, 66);
  EXPECT_EQ(badge->white_pixels, 130u);
  EXPECT_EQ(badge->green_pixels, 5u);
}

}  // namespace
}  // namespace pickwise
