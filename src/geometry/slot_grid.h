#pragma once
// From a fitted grid to the items in it: occupied cells, multi-cell items, rarity bands.
#include <cstdint>
#include <string>
#include <vector>

#include "data/catalog.h"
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

// The side in screen pixels of an item `cells` cells long in a grid of this pitch: the
// cells less one separator line, rnd(cells * pitch - max(1, rnd(2 * pitch / 76))).
std::int32_t item_side(std::int32_t cells, double pitch);

// The items of a fitted grid in the order of their first cell (row-major).
// Nothing outside the frame's region is read: a scan that would reach past it gives the
// answer that adds no item (a cell whose top edge is not in the picture is empty, its
// square is not item-like, it continues nothing and joins nothing), and an item whose
// rectangle does not lie wholly in the region is left out. Fits with a non-positive or
// non-finite pitch, cells too small for the edge scans (pitch below 12.5) or more
// than 65,536 cells give no items.
std::vector<GridItem> analyse_grid(const FrameImage& image, const PanelFit& fit);

// How many cells of a fitted grid pass the top-border test that starts every cell's
// reading. On a faithful picture all do but the lower cells of tall items, so at least
// half; a lossy or recoloured one fails it on most. Fits analyse_grid cannot read count
// no cells.
struct BorderCount {
  std::int64_t cells = 0;
  std::int64_t bordered = 0;
};
BorderCount count_top_borders(const FrameImage& image, const PanelFit& fit);

}  // namespace pickwise
