#pragma once
// The tray icon's picture: a green disc in a dark ring, with an orange dot on its lower
// right while an update is available.
#include <array>
#include <cstdint>

namespace pickwise {

inline constexpr int kTrayIconSize = 32;

// 32 x 32 words 0xAARRGGBB with straight alpha, row 0 at the top.
using TrayIconPixels = std::array<std::uint32_t, kTrayIconSize * kTrayIconSize>;

TrayIconPixels tray_icon_pixels(bool update_badge);

}  // namespace pickwise
