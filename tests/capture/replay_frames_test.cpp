#include "capture/replay_frames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_write.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

// A picture with one colour everywhere but its top-left pixel, which is pure red.
std::vector<std::uint8_t> picture_png(std::uint32_t width, std::uint32_t height, std::uint8_t green) {
  RgbaImage image{width, height, {}};
  for (std::uint32_t i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {10, green, 30, 255});
  image.pixels[0] = 255;
  image.pixels[1] = 0;
  image.pixels[2] = 0;
  return encode_png(image).value();
}

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(DecodeReplayPicture, GivesAWholeScreenFrameBlueFirst) {
  Result<FrameImage> frame = decode_replay_picture(picture_png(8, 4, 20), 8, 4, "shot.png");
  ASSERT_TRUE(frame.ok()) << frame.error();
  EXPECT_EQ(frame->width, 8);
  EXPECT_EQ(frame->height, 4);
  EXPECT_EQ(frame->origin_x, 0);
  EXPECT_EQ(frame->screen_width, 8u);
  EXPECT_EQ(frame->screen_height, 4u);
  EXPECT_TRUE(frame->bgr_order);
  ASSERT_EQ(frame->pixels.size(), 8u * 4u * 4u);
  EXPECT_EQ((std::vector<std::uint8_t>(frame->pixels.begin(), frame->pixels.begin() + 8)),
            (std::vector<std::uint8_t>{0, 0, 255, 255, 30, 20, 10, 255}));
}

TEST(DecodeReplayPicture, RefusesAnotherSizeOrDamagedBytes) {
  Result<FrameImage> wrong = decode_replay_picture(picture_png(12, 7, 20), 8, 4, "C:\\x.png");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(), "Replay picture C:\\x.png is 12x7, the screen is 8x4");

  std::vector<std::uint8_t> cut = picture_png(8, 4, 20);
  cut.resize(cut.size() - 20);
  Result<FrameImage> damaged = decode_replay_picture(cut, 8, 4, "shot.png");
  ASSERT_FALSE(damaged.ok());
  EXPECT_EQ(damaged.error(), "Cannot read replay picture shot.png: not a PNG picture, or a damaged one");
  EXPECT_FALSE(decode_replay_picture({}, 8, 4, "shot.png").ok());
}

class ReplayPictureTest : public ::testing::Test {
 protected:
  // Rewrites the picture file and moves its time on, so the change shows even on coarse clocks.
  void rewrite(const std::string& bytes) {
    const auto before = std::filesystem::exists(file_) ? std::filesystem::last_write_time(file_)
                                                       : std::filesystem::file_time_type::clock::now();
    folder_.write("shot.png", bytes);
    std::filesystem::last_write_time(file_, before + std::chrono::seconds(2));
  }
  std::uint8_t green_of(const ReplayPicture& picture) const { return picture.frame().pixels[4 + 1]; }

  testing::ScratchFolder folder_;
  std::filesystem::path file_ = folder_.path() / "shot.png";
};

TEST_F(ReplayPictureTest, LoadNamesAMissingFileOrAWrongSize) {
  Result<ReplayPicture> missing = ReplayPicture::load(file_, 8, 4);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().rfind("Cannot read replay picture " + file_.string() + ": ", 0), 0u) << missing.error();

  rewrite(text(picture_png(9, 4, 20)));
  Result<ReplayPicture> wrong = ReplayPicture::load(file_, 8, 4);
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(), "Replay picture " + file_.string() + " is 9x4, the screen is 8x4");
}

TEST_F(ReplayPictureTest, ReadsTheFileAgainOnlyWhenItChangesAndKeepsTheLastGoodPicture) {
  rewrite(text(picture_png(8, 4, 20)));
  Result<ReplayPicture> loaded = ReplayPicture::load(file_, 8, 4);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ReplayPicture& picture = loaded.value();
  EXPECT_EQ(green_of(picture), 20);
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::unchanged);

  rewrite(text(picture_png(8, 4, 40)));
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::reloaded);
  EXPECT_EQ(green_of(picture), 40);
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::unchanged);

  // Damaged, then of the right size but cut short (read into the frame in hand, it would
  // spoil it), then of another size, then gone: the last good picture stays.
  rewrite("\x89PNG\r\n\x1a\n broken");
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::kept_previous);
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::unchanged);
  std::vector<std::uint8_t> cut = picture_png(8, 4, 50);
  cut.resize(cut.size() - 20);
  rewrite(text(cut));
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::kept_previous);
  rewrite(text(picture_png(8, 5, 60)));
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::kept_previous);
  std::filesystem::remove(file_);
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::kept_previous);
  EXPECT_EQ(green_of(picture), 40);

  rewrite(text(picture_png(8, 4, 80)));
  EXPECT_EQ(picture.refresh(), ReplayPicture::Refresh::reloaded);
  EXPECT_EQ(green_of(picture), 80);
}

}  // namespace
}  // namespace pickwise
