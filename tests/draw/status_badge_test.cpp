#include "draw/status_badge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pickwise {
namespace {

class RecordingText : public BadgeText {
 public:
  TextSize size;
  std::vector<std::string> calls;

  TextSize measure_line(std::string_view text) override {
    calls.push_back("measure " + std::string(text));
    return size;
  }
  void fill(const TextBox& b, std::uint32_t rgb) override { calls.push_back("fill " + describe(b, rgb)); }
  void draw_line(std::string_view text, const TextBox& b, std::uint32_t rgb) override {
    calls.push_back("text " + std::string(text) + " " + describe(b, rgb));
  }

 private:
  static std::string describe(const TextBox& b, std::uint32_t rgb) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d #%06X", b.left, b.top, b.right, b.bottom, rgb);
    return buffer;
  }
};

TEST(StatusBadge, MeasuresFillsThenDrawsTextAndDot) {
  RecordingText text;
  text.size = {400, 18};
  const TextBox box = draw_status_badge(text, "●  Overlay actif", 1920);
  // The bottom is 44 + 18 + 6 = 68, and the right edge stays 38 short of the screen's.
  EXPECT_EQ(box, (TextBox{1920 - 400 - 54, 44, 1882, 68}));
  // The dot comes last and at the same left edge, so it overpaints the white one.
  const std::vector<std::string> expected = {
      "measure ●  Overlay actif",
      "fill 1466,44,1882,68 #202020",
      "text ●  Overlay actif 1474,44,1882,68 #FFFFFF",
      "text ● 1474,44,1882,68 #39FF14",
  };
  EXPECT_EQ(text.calls, expected);
}

TEST(StatusBadge, TextWiderThanTheScreenPushesTheLeftEdgeOff) {
  EXPECT_EQ(badge_box(800, {1000, 16}), (TextBox{-254, 44, 762, 66}));
}

}  // namespace
}  // namespace pickwise
