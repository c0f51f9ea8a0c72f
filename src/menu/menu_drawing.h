#pragma once
// The collections menu drawn over the overlay image: the whole screen dimmed, the panel,
// the tiles with their icons, the buttons (pixel work), and the list of its texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/collections.h"
#include "menu/menu_icon_cache.h"
#include "menu/menu_layout.h"
#include "menu/menu_text.h"
#include "draw/overlay_pixels.h"

namespace pickwise {

// What one paint of the open menu shows.
struct MenuView {
  const CollectionsMenuLayout& layout;
  const std::vector<CollectionSet>& collections;
  const std::vector<std::string>& filter;  // copied from the shared state for this paint
  std::optional<std::size_t> hovered;
  const MenuIconCache& icons;
  std::string pick_label;  // the pick hotkey's label
};

inline constexpr std::uint32_t kMenuDimWord = 0x99000000;
inline constexpr std::uint32_t kMenuPanelWord = 0xFF1B1B1D;
inline constexpr std::uint32_t kMenuTileChosenWord = 0xFF2E3A2A;
inline constexpr std::uint32_t kMenuTileHoveredWord = 0xFF2C2C30;
inline constexpr std::uint32_t kMenuTileWord = 0xFF242427;
inline constexpr std::uint32_t kMenuShowAllWord = 0xFF303034;
inline constexpr std::uint32_t kMenuBackWord = 0xFF39A814;
inline constexpr std::uint32_t kMenuEdgeColour = 0x3A3A3E;
inline constexpr std::uint32_t kMenuShowAllEdgeColour = 0x55555A;

// Everything but the text: dims every pixel (the badge and frames go), then the panel,
// the tiles in their three states with their icons, and the two buttons.
void draw_menu_pixels(PixelBuffer& pixels, const MenuView& view);

// Blends a premultiplied icon with its top-left corner at (x, y): transparent pixels are
// skipped, the rest composed over the screen and made opaque; off-screen pixels skipped.
void blend_menu_icon(PixelBuffer& pixels, const MenuIcon& icon, std::int32_t x, std::int32_t y);

// The texts in drawing order: title, subtitle, group headings, each tile's code, check
// mark, items line and counts, the hovered tile's line, the button labels.
std::vector<MenuText> menu_texts(const MenuView& view);

// Where the subtitle (what is shown, how to go back) and the hovered tile's line are written.
Rect menu_subtitle_rect(const CollectionsMenuLayout& layout);
Rect menu_hover_line_rect(const CollectionsMenuLayout& layout);

// Whether the tile of collection i is drawn as chosen (its code in the filter).
bool menu_tile_chosen(const MenuView& view, std::size_t i);

// An item list as a tile shows it: names joined by ", ", "{name} ×{count}" above one.
std::string menu_items_line(const CollectionSet& collection);

}  // namespace pickwise
