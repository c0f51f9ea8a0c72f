#pragma once
// Checks of a screenshot of the open collections menu over a game screen: inside the panel
// every pixel that no text covers is exactly what the menu's pixel work draws (panel, tiles
// in their states, tier borders, icons, buttons); outside it the game shows dimmed.
#include <cstdint>
#include <string>
#include <vector>

#include "data/collections.h"
#include "img/rgba_image.h"
#include "menu/menu_icon_cache.h"
#include "menu/menu_layout.h"

namespace pickwise {

struct MenuShotReport {
  CollectionsMenuLayout layout;
  std::size_t panel_pixels = 0;  // compared: the panel outside every text rectangle
  std::size_t panel_mismatches = 0;
  std::vector<std::string> first_mismatches;  // "x,y got #RRGGBB expected #RRGGBB"
  // Pixels outside the panel, sampled: the dim blended over the game (within 3 of the game's
  // colour times (255 - 0x99) / 255) where the desktop composes layered windows, or the dim's
  // own premultiplied colour, black, where it cannot (Wine on an X server without compositing).
  std::size_t dim_samples = 0;
  std::size_t dim_blended = 0;
  std::size_t dim_black = 0;
};

// The menu as laid out for the screenshot's size, with `filter` chosen and no tile hovered.
MenuShotReport check_menu_shot(const RgbaImage& shot, const RgbaImage& screen,
                               const std::vector<CollectionSet>& collections, const MenuIconCache& icons,
                               const std::vector<std::string>& filter);

}  // namespace pickwise
