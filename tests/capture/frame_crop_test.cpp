#include "capture/frame_crop.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace pickwise {
namespace {

TEST(CheckCrop, AcceptsRectanglesInsideTheFrameOnly) {
  struct Case {
    Rect crop;
    bool fits;
  };
  const Case cases[] = {
      {{561, 144, 1059, 780}, true},      // the 1920 x 1080 capture crop
      {{0, 0, 1920, 1080}, true},         // the whole frame
      {{1919, 1079, 1, 1}, true},         // the last pixel
      {{1, 0, 1920, 1080}, false},        // one column past the right edge
      {{0, 1, 1920, 1080}, false},        // one row past the bottom
      {{-1, 0, 10, 10}, false},
      {{0, -1, 10, 10}, false},
      {{0, 0, 0, 10}, false},
      {{0, 0, 10, 0}, false},
      {{0, 0, -5, 10}, false},
      {{INT_MAX, 0, INT_MAX, 1}, false},  // x + w beyond 32 bits
  };
  for (const Case& c : cases) {
    const Status result = check_crop(c.crop, 1920, 1080);
    EXPECT_EQ(result.ok(), c.fits) << c.crop.x << "," << c.crop.y << "," << c.crop.w << "," << c.crop.h;
  }
  EXPECT_EQ(check_crop({1, 0, 1920, 1080}, 1920, 1080).error(),
            "Capture crop {1, 0, 1920, 1080} does not lie inside the 1920x1080 frame");
}

TEST(PackRows, DropsThePaddingBetweenRows) {
  // Three rows of 2 bytes, 5 bytes apart.
  const std::vector<std::uint8_t> mapped = {1, 2, 0xEE, 0xEE, 0xEE, 3, 4, 0xEE, 0xEE, 0xEE, 5, 6, 0xEE};
  EXPECT_EQ(pack_rows(mapped.data(), 5, 2, 3), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  // Already packed rows come out as they are.
  const std::vector<std::uint8_t> packed = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(pack_rows(packed.data(), 2, 2, 3), packed);
  EXPECT_TRUE(pack_rows(packed.data(), 2, 2, 0).empty());
  // Two B, G, R, A pixels a row in a staging texture whose driver pads rows to 16 bytes (Wine
  // never pads them: this branch of the texture read runs only here), into a buffer that held a
  // larger crop before.
  std::vector<std::uint8_t> padded(3 * 16, 0xEE);
  for (std::uint8_t row = 0; row < 3; ++row) {
    for (std::uint8_t i = 0; i < 8; ++i) padded[row * 16u + i] = static_cast<std::uint8_t>(row * 8 + i);
  }
  std::vector<std::uint8_t> kept(100, 0xAA);
  pack_rows_into(padded.data(), 16, 8, 3, kept);
  ASSERT_EQ(kept.size(), 24u);
  for (std::uint8_t i = 0; i < 24; ++i) EXPECT_EQ(kept[i], i);
}

FrameImage numbered_frame(std::int64_t width, std::int64_t height) {
  FrameImage frame;
  frame.width = width;
  frame.height = height;
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < width; ++x) {
      frame.pixels.insert(frame.pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
  }
  return frame;
}

TEST(CopyFrameCrop, CopiesTheRectangleWithItsOrigin) {
  const FrameImage frame = numbered_frame(6, 5);
  Result<FrameImage> crop = copy_frame_crop(frame, {2, 1, 3, 2});
  ASSERT_TRUE(crop.ok()) << crop.error();
  EXPECT_EQ(crop->origin_x, 2);
  EXPECT_EQ(crop->origin_y, 1);
  EXPECT_EQ(crop->width, 3);
  EXPECT_EQ(crop->height, 2);
  EXPECT_EQ(crop->bytes_per_pixel, 4u);
  EXPECT_TRUE(crop->bgr_order);
  const std::vector<std::uint8_t> expected = {2, 1, 7, 255, 3, 1, 7, 255, 4, 1, 7, 255,
                                              2, 2, 7, 255, 3, 2, 7, 255, 4, 2, 7, 255};
  EXPECT_EQ(crop->pixels, expected);
}

// The image kept from frame to frame holds each crop exactly, after larger and smaller ones.
TEST(CopyFrameCrop, IntoAKeptImageGivesEachCropAlone) {
  const FrameImage frame = numbered_frame(6, 5);
  FrameImage kept;
  for (const Rect crop : {Rect{0, 0, 6, 5}, Rect{2, 1, 3, 2}, Rect{5, 4, 1, 1}, Rect{1, 0, 5, 5}}) {
    ASSERT_TRUE(copy_frame_crop_into(frame, crop, kept).ok());
    const Result<FrameImage> fresh = copy_frame_crop(frame, crop);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(kept.pixels, fresh->pixels) << crop.x << "," << crop.y << "," << crop.w << "," << crop.h;
    EXPECT_EQ(kept.origin_x, crop.x);
    EXPECT_EQ(kept.origin_y, crop.y);
    EXPECT_EQ(kept.width, crop.w);
    EXPECT_EQ(kept.height, crop.h);
  }
}

TEST(CopyFrameCrop, RefusesACropOutsideTheFrameOrABrokenFrame) {
  FrameImage frame = numbered_frame(6, 5);
  EXPECT_FALSE(copy_frame_crop(frame, {4, 0, 3, 1}).ok());
  frame.pixels.pop_back();
  EXPECT_FALSE(copy_frame_crop(frame, {0, 0, 1, 1}).ok());
}

}  // namespace
}  // namespace pickwise
