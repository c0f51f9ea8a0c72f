#include "ui/dpi_scale.h"

#include <gtest/gtest.h>

#include "ui/hotkey_dialog_layout.h"

namespace pickwise {
namespace {

TEST(DpiScale, LengthsRoundToTheNearestPixel) {
  struct Case {
    std::int32_t length;
    std::uint32_t dpi;
    std::int32_t scaled;
  };
  const Case cases[] = {
      {465, 96, 465},  {-15, 96, -15},  {26, 120, 33},    // 32.5 rounds up
      {-15, 120, -19},  {-15, 144, -23}, {-15, 192, -30},   // a font height: -18.75, -22.5, -30
      {106, 144, 159}, {0, 192, 0},      {1, 72, 1},        // 0.75 rounds to 1
      {1, 48, 1},       {-1, 48, -1},    {420, 288, 1260},  // halves away from zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale_to_dpi(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
  }
}

TEST(DpiScale, RectanglesScaleByTheirEdgesAndStayPutAt100Percent) {
  const std::vector<DialogControl> controls = hotkey_dialog_controls();
  for (const DialogControl& control : controls) EXPECT_EQ(scale_to_dpi(control.rect, 96), control.rect);
  EXPECT_EQ(scale_to_dpi(Rect{210, 220, 106, 32}, 192), (Rect{420, 440, 212, 64}));
  // At 125 % the two buttons, 8 pixels apart at 100 %, are 10 apart; each edge is rounded,
  // not each size, so the row still ends where the scaled right edge says.
  const Rect save = scale_to_dpi(Rect{210, 220, 106, 32}, 120);
  const Rect cancel = scale_to_dpi(Rect{324, 220, 106, 32}, 120);
  EXPECT_EQ(save, (Rect{263, 275, 132, 40}));
  EXPECT_EQ(cancel.x - (save.x + save.w), 10);
  EXPECT_EQ(cancel.x + cancel.w, scale_to_dpi(430, 120));
}

}  // namespace
}  // namespace pickwise
