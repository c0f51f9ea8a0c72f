#pragma once
// Drawing one storage panel the way the detector reads it back exactly.
#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

#include "common/synth_noise.h"
#include "common/synth_screen.h"
#include "common/synth_source.h"
#include "img/rgba_image.h"

namespace pickwise {

// Icons decoded and scaled to item sizes, each once per screen.
class ArtCache {
 public:
  explicit ArtCache(const SynthSource& source) : source_(source) {}
  // Empty when the item's icon cannot be read.
  const RgbaImage& scaled(std::size_t index, std::uint32_t w, std::uint32_t h);

 private:
  const SynthSource& source_;
  std::map<std::size_t, RgbaImage> decoded_;
  std::map<std::tuple<std::size_t, std::uint32_t, std::uint32_t>, RgbaImage> scaled_;
};

// Draws the panel frame, the grid's lines and squares and the given items (all of this
// grid). Chrome is drawn in exact colours; brightness and noise touch the icon art only.
//
// Where the pitch is not whole, neighbouring cells are one pixel closer or farther
// than the whole pitch; the drawing keeps every test of the detector true there:
// - the separator before a cell is always the `line` pixels just before its start,
//   so line fitting sees whole lines; a wider gap gets a dark gutter before the line;
// - each square has a darker left edge, so a line that eats a square's last column
//   still shows as an edge between two items;
// - where a row gap is narrow the square below gets a two-row top border, and where
//   it is wide the line's last row is border grey, so the step of one rounded pitch
//   from a square's top always lands on a border between separate items;
// - the band sits over max(3, line + 1) rows above a darker bottom row.
void draw_panel(RgbaImage& screen, const SynthGrid& grid, const std::vector<const SynthItem*>& items, ArtCache& art,
                double brightness, PixelNoise& noise);

}  // namespace pickwise
