#include "menu/menu_layout.h"

#include "draw/overlay_pixels.h"

namespace pickwise {

namespace {

constexpr std::int32_t kHeadingHeight = 26;
constexpr std::int32_t kTileRowPitch = 106;
constexpr std::int32_t kTileColumnPitch = 178;
constexpr std::int32_t kTileWidth = 168;
constexpr std::int32_t kTileHeight = 96;
constexpr std::int32_t kPanelChrome = 120;  // title, subtitle and buttons
constexpr std::int32_t kPanelTopFloor = 8;

std::int32_t tile_rows(std::size_t collections) {
  return static_cast<std::int32_t>((collections + kMenuTilesPerRow - 1) / kMenuTilesPerRow);
}

const char* group_heading(char key) {
  switch (key) {
    case 'A': return "Additionnelles";
    case 'B': return "Basiques";
    case 'S': return "Spéciales";
    default: return "Uniques";
  }
}

// A run of consecutive collections of one group key.
struct Group {
  char key = 'U';
  std::size_t first = 0;
  std::size_t count = 0;
};

std::vector<Group> group_collections(const std::vector<CollectionSet>& collections) {
  std::vector<Group> groups;
  for (std::size_t i = 0; i < collections.size(); ++i) {
    const char key = tier_group_key(collections[i].code);
    if (groups.empty() || groups.back().key != key) groups.push_back({key, i, 0});
    ++groups.back().count;
  }
  return groups;
}

bool contains(const Rect& r, std::int32_t x, std::int32_t y) {
  return x >= r.x && static_cast<std::int64_t>(x) < static_cast<std::int64_t>(r.x) + r.w && y >= r.y &&
         static_cast<std::int64_t>(y) < static_cast<std::int64_t>(r.y) + r.h;
}

}  // namespace

std::uint32_t tier_colour(std::string_view code) {
  if (code.empty()) return kUniqueColour;
  if (code.front() == 'A' || code.front() == 'B') return kBasicColour;
  if (code.front() == 'S') return kSpecialColour;
  return kUniqueColour;
}

char tier_group_key(std::string_view code) {
  if (!code.empty() && (code.front() == 'A' || code.front() == 'B' || code.front() == 'S')) return code.front();
  return 'U';
}

CollectionsMenuLayout layout_collections_menu(const std::vector<CollectionSet>& collections, std::int32_t width,
                                              std::int32_t height) {
  const std::vector<Group> groups = group_collections(collections);
  std::int32_t panel_height = kPanelChrome;
  for (const Group& g : groups) panel_height += kHeadingHeight + kTileRowPitch * tile_rows(g.count);

  CollectionsMenuLayout layout;
  const std::int32_t x = (width - kMenuPanelWidth) / 2;
  std::int32_t y = (height - panel_height) / 2;
  if (y < kPanelTopFloor + 1) y = kPanelTopFloor;
  layout.panel = {x, y, kMenuPanelWidth, panel_height};

  layout.rows.reserve(collections.size());
  std::int32_t heading_top = y + 56;
  for (const Group& g : groups) {
    const std::string_view first_code = collections[g.first].code;
    layout.headers.push_back({group_heading(g.key), heading_top, tier_colour(first_code)});
    for (std::size_t k = 0; k < g.count; ++k) {
      const auto column = static_cast<std::int32_t>(k % kMenuTilesPerRow);
      const auto row = static_cast<std::int32_t>(k / kMenuTilesPerRow);
      layout.rows.push_back({x + 24 + column * kTileColumnPitch, heading_top + kHeadingHeight + row * kTileRowPitch,
                             kTileWidth, kTileHeight});
    }
    heading_top += kHeadingHeight + tile_rows(g.count) * kTileRowPitch;
  }

  layout.show_all = {x + 24, y + panel_height - 48, 210, 34};
  layout.back = {x + 1110, y + panel_height - 48, 150, 34};
  return layout;
}

MenuHit menu_hit_test(std::int32_t x, std::int32_t y, const CollectionsMenuLayout& layout) {
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    if (contains(layout.rows[i], x, y)) return {MenuHitKind::row, i};
  }
  if (contains(layout.show_all, x, y)) return {MenuHitKind::show_all, 0};
  if (contains(layout.back, x, y)) return {MenuHitKind::back, 0};
  if (contains(layout.panel, x, y)) return {MenuHitKind::panel, 0};
  return {MenuHitKind::outside, 0};
}

}  // namespace pickwise
