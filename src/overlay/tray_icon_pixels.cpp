#include "overlay/tray_icon_pixels.h"

#include <cmath>

namespace pickwise {

namespace {

constexpr std::uint32_t kGreen = 0xFF39FF14;
constexpr std::uint32_t kDark = 0xFF202020;
constexpr std::uint32_t kOrange = 0xFFFF8C1A;

double distance(int col, int row, double cx, double cy) { return std::hypot(col - cx, row - cy); }

}  // namespace

TrayIconPixels tray_icon_pixels(bool update_badge) {
  TrayIconPixels pixels{};
  for (int row = 0; row < kTrayIconSize; ++row) {
    for (int col = 0; col < kTrayIconSize; ++col) {
      std::uint32_t& px = pixels[static_cast<std::size_t>(row * kTrayIconSize + col)];
      const double d = distance(col, row, 15.5, 15.5);
      px = d < 11 ? kGreen : d < 15 ? kDark : 0;
      if (!update_badge) continue;
      const double b = distance(col, row, 24.5, 24.5);
      if (b < 6) {
        px = kOrange;
      } else if (b < 8) {
        px = kDark;
      }
    }
  }
  return pixels;
}

}  // namespace pickwise
