#pragma once
// What a synthetic game screen shows: its options, the panel grids at the screen's
// interface scale and the items placed in them. Drawing, item choice and the
// ground-truth file all work from these records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "geometry/panel_layout.h"
#include "img/frame_image.h"
#include "base/numeric.h"

namespace pickwise {

enum class SynthPanels { none, container, bag, both };

struct SynthOptions {
  std::uint32_t width = 1920;
  std::uint32_t height = 1080;
  SynthPanels panels = SynthPanels::both;
  double fill = 0.7;        // share of each drawn grid's cells covered by items, 0..1
  double noise = 0.0;       // gaussian sigma on the world and the icon art
  double brightness = 1.0;  // factor on the world and the icon art
  std::uint64_t seed = 1;
  // Large items over the bag's first two rows, on the line segments its layout is
  // measured on: the quick pass still finds the bag, the full pass loses it.
  bool cover_bag_lines = false;
};

// One panel grid as the game draws it at a screen height: cell (i, j) starts at
// (rnd(j * pitch + x0), rnd(i * pitch + y0)); the separator before a cell is the
// `line` pixels just left of (or above) its start.
struct SynthGrid {
  std::string name;
  double pitch = 0;
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t line = 1;
  std::int32_t inner = 0;  // side of a cell's square
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  std::int32_t line_rows = 0;  // rows over which the vertical lines are measured

  std::int32_t cell_x(std::int32_t j) const { return rnd(j * pitch + x0); }
  std::int32_t cell_y(std::int32_t i) const { return rnd(i * pitch + y0); }
  // The rectangle the detector reports for an item with this top-left cell and size.
  Rect item_rect(std::int32_t col, std::int32_t row, std::int32_t cells_w, std::int32_t cells_h) const {
    return {cell_x(col), cell_y(row), rnd(cells_w * pitch - line), rnd(cells_h * pitch - line)};
  }
  // How much wider than `line` the gap before column (row) k is: -1, 0 or +1 when the
  // pitch is not whole.
  std::int32_t col_gap(std::int32_t k) const { return cell_x(k) - (cell_x(k - 1) + inner) - line; }
  std::int32_t row_gap(std::int32_t k) const { return cell_y(k) - (cell_y(k - 1) + inner) - line; }
};

SynthGrid synth_grid(const PanelLayout& layout, std::uint64_t screen_height);

struct SynthItem {
  std::size_t panel = 0;  // index into SynthPlan::grids
  std::int32_t col = 0;
  std::int32_t row = 0;
  std::int32_t cells_w = 1;
  std::int32_t cells_h = 1;
  std::size_t catalog_index = 0;
  RarityRank band = 0;  // rarity class of the band drawn (0..4); items without rarity get one too
  Rect rect;            // as the detector must report it
};

struct SynthPlan {
  SynthOptions options;
  double ui_scale = 1.0;
  std::vector<SynthGrid> grids;  // the drawn panels, in layout order
  std::vector<SynthItem> items;  // panel by panel, row-major by first cell: the detector's order
};

}  // namespace pickwise
