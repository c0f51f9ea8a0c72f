#pragma once
// What the mouse does to the open collections menu: hover and clicks. The filter lives in
// the shared overlay state and changes under its lock; nothing is written to disk here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/collections.h"
#include "menu/menu_layout.h"
#include "analysis/shared_overlay_state.h"

namespace pickwise {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// A mouse message's point: signed 16-bit x in the low word, y in the high word.
ScreenPoint point_from_lparam(std::int64_t lparam);

// Follows the mouse over the tiles; true when the hovered row changed and the menu needs
// repainting.
bool update_menu_hover(std::optional<std::size_t>& hovered, const MenuHit& hit);

// Removes the first entry equal to the code, or appends the code: the filter keeps the
// order in which codes were chosen.
void toggle_filter_code(std::vector<std::string>& filter, const std::string& code);

enum class MenuClickOutcome { nothing, repaint, close };

// A left click: a tile toggles its collection in the filter, "Toutes les collections"
// empties the filter (both under the shared lock), "Revenir au jeu" and the dimmed area
// close the menu, the rest of the panel does nothing.
MenuClickOutcome click_menu(const MenuHit& hit, const std::vector<CollectionSet>& collections,
                            SharedOverlayState& shared);

}  // namespace pickwise
