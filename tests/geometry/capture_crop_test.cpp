#include "geometry/capture_crop.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(CaptureCrop, WidensBothLayoutsBy48ClampedToTheScreen) {
  EXPECT_EQ(capture_crop(1920, 1080), (Rect{561, 144, 1059, 780}));
  EXPECT_EQ(capture_crop(2560, 1440), (Rect{774, 211, 1397, 1019}));
  // A narrow screen cuts the right margin.
  EXPECT_EQ(capture_crop(1600, 1080), (Rect{561, 144, 1039, 780}));
  // Nothing on screen: empty.
  const Rect none = capture_crop(0, 0);
  EXPECT_EQ(none.w, 0);
  EXPECT_EQ(none.h, 0);
  const Rect narrow = capture_crop(400, 1080);
  EXPECT_EQ(narrow.w, 0);
  // Absurd sizes saturate instead of overflowing: the layouts at that scale start beyond
  // 2^31 - 1, where the screen is cut, so the crop keeps the margin before that edge.
  EXPECT_EQ(capture_crop(~std::uint64_t{0}, ~std::uint64_t{0}), (Rect{2147483599, 2147483599, 48, 48}));
}

}  // namespace
}  // namespace pickwise
