#include "menu/menu_drawing.h"

#include <algorithm>
#include <cstdint>

#include "text/join.h"

namespace pickwise {

namespace {

constexpr std::int32_t kIconCellMax = 42;
constexpr std::int32_t kTileInset = 8;
constexpr std::int32_t kIconTop = 28;

bool in_filter(const std::vector<std::string>& filter, const std::string& code) {
  return std::find(filter.begin(), filter.end(), code) != filter.end();
}

// The width each item gets on its tile: 42 pixels, less when many items share the tile.
std::int32_t icon_cell(const Rect& tile, std::size_t items) {
  const auto n = static_cast<std::int32_t>(std::max<std::size_t>(1, std::min<std::size_t>(items, INT32_MAX)));
  return std::min(kIconCellMax, (tile.w - 2 * kTileInset) / n);
}

void draw_tile(PixelBuffer& pixels, const MenuView& view, std::size_t i) {
  const Rect& tile = view.layout.rows[i];
  const CollectionSet& collection = view.collections[i];
  const std::uint32_t tier = tier_colour(collection.code);
  if (in_filter(view.filter, collection.code)) {
    fill_rect(pixels, tile, kMenuTileChosenWord);
    draw_border(pixels, tile, 3, tier);
  } else if (view.hovered == i) {
    fill_rect(pixels, tile, kMenuTileHoveredWord);
    draw_border(pixels, tile, 1, tier);
  } else {
    fill_rect(pixels, tile, kMenuTileWord);
    draw_border(pixels, tile, 1, kMenuEdgeColour);
  }
  const std::int32_t cell = icon_cell(tile, collection.items.size());
  for (std::size_t k = 0; k < collection.items.size(); ++k) {
    const auto found = view.icons.find(collection.items[k].id);
    if (found == view.icons.end()) continue;
    const MenuIcon& icon = found->second;
    if (icon.width < 1 || icon.height < 1) continue;
    const auto iw = static_cast<std::int32_t>(icon.width);
    const auto ih = static_cast<std::int32_t>(icon.height);
    const std::int32_t left = tile.x + kTileInset + static_cast<std::int32_t>(k) * cell + (cell - iw) / 2;
    const std::int32_t top = tile.y + kIconTop + (static_cast<std::int32_t>(kMenuIconSide) - ih) / 2;
    blend_menu_icon(pixels, icon, left, top);
  }
}

}  // namespace

void blend_menu_icon(PixelBuffer& pixels, const MenuIcon& icon, std::int32_t x, std::int32_t y) {
  blend_over(pixels, icon.pixels.data(), icon.width, icon.height, x, y, 0, pixels.height);
}

void draw_menu_pixels(PixelBuffer& pixels, const MenuView& view) {
  if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0) return;
  // The dim replaces whatever was drawn before, the status badge included; the panel covers
  // its own part of the screen, so the dim goes around it.
  const Rect& panel = view.layout.panel;
  const std::int32_t below = panel.y + panel.h;
  const std::int32_t right = panel.x + panel.w;
  fill_rect(pixels, {0, 0, pixels.width, panel.y}, kMenuDimWord);
  fill_rect(pixels, {0, below, pixels.width, pixels.height - below}, kMenuDimWord);
  fill_rect(pixels, {0, panel.y, panel.x, panel.h}, kMenuDimWord);
  fill_rect(pixels, {right, panel.y, pixels.width - right, panel.h}, kMenuDimWord);
  fill_rect(pixels, panel, kMenuPanelWord);
  draw_border(pixels, view.layout.panel, 1, kMenuEdgeColour);
  const std::size_t tiles = std::min(view.layout.rows.size(), view.collections.size());
  for (std::size_t i = 0; i < tiles; ++i) draw_tile(pixels, view, i);
  fill_rect(pixels, view.layout.show_all, kMenuShowAllWord);
  draw_border(pixels, view.layout.show_all, 1, kMenuShowAllEdgeColour);
  fill_rect(pixels, view.layout.back, kMenuBackWord);
}

Rect menu_subtitle_rect(const CollectionsMenuLayout& layout) {
  return {layout.panel.x + 284, layout.panel.y + 20, kMenuPanelWidth - 308, 20};
}

Rect menu_hover_line_rect(const CollectionsMenuLayout& layout) {
  const Rect& all = layout.show_all;
  return {all.x + 210 + 16, all.y + 8, layout.back.x - all.x - 210 - 32, 20};
}

bool menu_tile_chosen(const MenuView& view, std::size_t i) {
  return i < view.collections.size() && in_filter(view.filter, view.collections[i].code);
}

std::string menu_items_line(const CollectionSet& collection) {
  std::string line;
  for (const CollectionItem& item : collection.items) {
    if (!line.empty()) line += ", ";
    line += item.name;
    if (item.count > 1) line += " ×" + std::to_string(item.count);
  }
  return line;
}

std::vector<MenuText> menu_texts(const MenuView& view) {
  const CollectionsMenuLayout& layout = view.layout;
  const Rect& panel = layout.panel;
  std::vector<MenuText> texts;

  texts.push_back({MenuFont::title, "Collections à afficher", {panel.x + 24, panel.y + 14, 600, 30}, 0xFFFFFF,
                   kTextSingleLine});
  const std::string way_back = "Échap ou " + view.pick_label + " pour revenir au jeu";
  const std::string subtitle =
      view.filter.empty() ? "Toutes affichées · clique pour n'en garder que certaines · " + way_back
                          : "Affichées : " + join(view.filter, ", ") + " · " + way_back;
  texts.push_back({MenuFont::small, subtitle, menu_subtitle_rect(layout), 0xA0A0A8,
                   kTextSingleLine | kTextRight | kTextEndEllipsis});

  for (const MenuGroupHeader& header : layout.headers) {
    texts.push_back({MenuFont::section, header.text, {panel.x + 24, header.top + 2, 300, 20}, header.colour,
                     kTextSingleLine});
  }

  const std::size_t tiles = std::min(layout.rows.size(), view.collections.size());
  for (std::size_t i = 0; i < tiles; ++i) {
    const Rect& tile = layout.rows[i];
    const CollectionSet& collection = view.collections[i];
    const std::uint32_t tier = tier_colour(collection.code);
    texts.push_back({MenuFont::section, collection.code, {tile.x + 8, tile.y + 6, 40, 18}, tier, kTextSingleLine});
    if (in_filter(view.filter, collection.code)) {
      texts.push_back({MenuFont::section, "✓", {tile.x + tile.w - 26, tile.y + 5, 20, 18}, tier, kTextSingleLine});
    }
    texts.push_back({MenuFont::small, menu_items_line(collection), {tile.x + 8, tile.y + tile.h - 22, tile.w - 16, 16},
                     0xC8C8CE, kTextSingleLine | kTextEndEllipsis});
    const std::int32_t cell = icon_cell(tile, collection.items.size());
    for (std::size_t k = 0; k < collection.items.size(); ++k) {
      const std::uint32_t count = collection.items[k].count;
      if (count <= 1) continue;
      texts.push_back({MenuFont::small, "×" + std::to_string(count),
                       {tile.x + 8 + static_cast<std::int32_t>(k) * cell, tile.y + 54, cell, 14}, 0xFFFFFF,
                       kTextSingleLine | kTextRight | kTextNoPrefix});
    }
  }

  if (view.hovered && *view.hovered < tiles) {
    const CollectionSet& collection = view.collections[*view.hovered];
    texts.push_back({MenuFont::small, collection.code + " : " + menu_items_line(collection),
                     menu_hover_line_rect(layout), 0xE0E0E6, kTextSingleLine | kTextEndEllipsis});
  }

  texts.push_back({MenuFont::section, "Toutes les collections", layout.show_all, 0xFFFFFF,
                   kTextCenter | kTextVCenter | kTextSingleLine});
  texts.push_back({MenuFont::section, "Revenir au jeu", layout.back, 0x0B1A06,
                   kTextCenter | kTextVCenter | kTextSingleLine});
  return texts;
}

}  // namespace pickwise
