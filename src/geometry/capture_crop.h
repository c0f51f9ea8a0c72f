#pragma once
// The one screen rectangle read from every captured frame: both panel layouts' grids
// with a margin for the fitting slack, clamped to the screen.
#include <cstdint>

#include "geometry/panel_layout.h"
#include "img/frame_image.h"

namespace pickwise {

// Both layout rectangles at the screen's scale, widened by 48 pixels on every side and
// clamped to the screen; an empty width or height when nothing of them is on screen.
Rect capture_crop(const PanelLayouts& layouts, std::uint64_t screen_w, std::uint64_t screen_h);

// The same for the game's two layouts.
Rect capture_crop(std::uint64_t screen_w, std::uint64_t screen_h);

}  // namespace pickwise
