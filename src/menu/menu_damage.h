#pragma once
// What changes on the open collections menu between two paints of the same layout, so that
// only those rectangles are drawn again.
#include <vector>

#include "img/frame_image.h"
#include "menu/menu_drawing.h"

namespace pickwise {

// The rectangles that differ between two views of one open menu (same layout and
// collections): each tile whose look changed (chosen, hovered or plain), the hovered tile's
// line when the hovered tile changed, and the subtitle when the filter or the pick hotkey
// changed. Nothing when the two look the same.
std::vector<Rect> menu_damage(const MenuView& before, const MenuView& after);

}  // namespace pickwise
