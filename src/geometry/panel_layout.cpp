#include "geometry/panel_layout.h"

namespace pickwise {

PanelLayouts panel_layouts() {
  return {
      PanelLayout{"container", 609.0, 192.0, 76.0, 2.0, 6, 9, std::nullopt},
      // The inventory's lower rows are often covered by large items, so its vertical
      // lines are measured over its first two rows only.
      PanelLayout{"bag", 1116.0, 192.0, 76.0, 2.0, 6, 9, 2},
  };
}

}  // namespace pickwise
