#include "overlay/tray_icon_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pickwise {
namespace {

constexpr std::uint32_t kGreen = 0xFF39FF14;
constexpr std::uint32_t kDark = 0xFF202020;
constexpr std::uint32_t kOrange = 0xFFFF8C1A;

std::uint32_t at(const TrayIconPixels& p, int col, int row) { return p[static_cast<std::size_t>(row * 32 + col)]; }

struct PixelCase {
  int col, row;
  std::uint32_t pixel;
};

TEST(TrayIconPixels, DiscRingAndTransparentCorners) {
  const auto plain = tray_icon_pixels(false);
  const PixelCase cases[] = {
      {15, 15, kGreen}, {16, 16, kGreen},
      {5, 15, kGreen},   // 10.5 from the centre
      {4, 15, kDark},    // 11.5: the ring starts at 11
      {1, 15, kDark},    // 14.5
      {0, 15, 0},        // 15.5: outside
      {25, 25, kDark},   // 13.4
      {0, 0, 0},        {31, 31, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(at(plain, c.col, c.row), c.pixel) << c.col << "," << c.row;
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 32; ++col) {
      ASSERT_EQ(at(plain, col, row), at(plain, 31 - col, row));
      ASSERT_EQ(at(plain, col, row), at(plain, col, 31 - row));
    }
}

TEST(TrayIconPixels, UpdateBadgeOnTheLowerRight) {
  const auto plain = tray_icon_pixels(false);
  const auto badged = tray_icon_pixels(true);
  const PixelCase cases[] = {
      {24, 24, kOrange}, {27, 27, kOrange},
      {30, 24, kOrange},  // 5.5 from the badge centre
      {31, 24, kDark},    // 6.5: the badge's ring
      {30, 30, kDark},    // 7.8
      {31, 31, 0},        // 9.2: the plain icon's transparent corner
  };
  for (const auto& c : cases) EXPECT_EQ(at(badged, c.col, c.row), c.pixel) << c.col << "," << c.row;
  for (int row = 0; row < 32; ++row) {
    for (int col = 0; col < 32; ++col) {
      if (std::hypot(col - 24.5, row - 24.5) >= 8) {
        ASSERT_EQ(at(badged, col, row), at(plain, col, row));
      }
    }
  }
}

}  // namespace
}  // namespace pickwise
