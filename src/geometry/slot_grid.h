#pragma once
// From a fitted grid to the items in it: occupied cells, multi-cell items, rarity bands.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog.h"
#include "geometry/panel_fit.h"
#include "img/frame_image.h"

namespace pickwise {

struct GridItem {
  std::string panel;
  std::int32_t col = 0;
  std::int32_t row = 0;
  std::int32_t cells_w = 1;
  std::int32_t cells_h = 1;
  Rect rect;
  RarityRank rarity = kNoRarity;
};

enum class BandClass { grey, dark, green, purple, gold, red, none };

BandClass classify_band(Rgb colour);
RarityRank band_rarity(BandClass band);
// grey, green, purple, gold or red.
bool is_item_like(BandClass band);

// The items of a fitted grid in the order of their first cell (row-major).
std::vector<GridItem> analyse_grid(const FrameImage& image, const PanelFit& fit);

}  // namespace pickwise
