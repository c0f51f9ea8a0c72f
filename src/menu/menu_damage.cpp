#include "menu/menu_damage.h"

#include <algorithm>

namespace pickwise {

namespace {

enum class TileLook { plain, hovered, chosen };

// A chosen tile looks the same hovered or not.
TileLook tile_look(const MenuView& view, std::size_t i) {
  if (menu_tile_chosen(view, i)) return TileLook::chosen;
  return view.hovered == i ? TileLook::hovered : TileLook::plain;
}

// The hovered row as drawn: a row beyond the tiles shows nothing.
std::optional<std::size_t> shown_hover(const MenuView& view, std::size_t tiles) {
  if (view.hovered && *view.hovered < tiles) return view.hovered;
  return std::nullopt;
}

}  // namespace

std::vector<Rect> menu_damage(const MenuView& before, const MenuView& after) {
  std::vector<Rect> damage;
  const CollectionsMenuLayout& layout = after.layout;
  const std::size_t tiles = std::min(layout.rows.size(), after.collections.size());
  for (std::size_t i = 0; i < tiles; ++i) {
    if (tile_look(before, i) != tile_look(after, i)) damage.push_back(layout.rows[i]);
  }
  if (shown_hover(before, tiles) != shown_hover(after, tiles)) damage.push_back(menu_hover_line_rect(layout));
  if (before.filter != after.filter || before.pick_label != after.pick_label) {
    damage.push_back(menu_subtitle_rect(layout));
  }
  return damage;
}

}  // namespace pickwise
