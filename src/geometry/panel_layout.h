#pragma once
// The two fixed storage-panel layouts of the game, in screen pixels of a 1080-line screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pickwise {

struct PanelLayout {
  std::string name;  // "container" or "bag"
  double x = 0;
  double y = 0;
  double pitch = 0;  // distance between neighbouring cells, line included
  double line = 0;   // separator width
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  std::optional<std::int32_t> line_rows;  // rows over which vertical lines are measured; none: all
};

using PanelLayouts = std::array<PanelLayout, 2>;

// The chest grid ("container") first, the inventory grid ("bag") second.
PanelLayouts panel_layouts();

}  // namespace pickwise
