#pragma once
// Where everything of the collections menu sits on the screen: the tier groups, the panel,
// the tiles (seven to a row) and the two buttons, and what a point on the screen hits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"
#include "img/frame_image.h"

namespace pickwise {

// The colour of a collection's tier, by the first character of its code: A and B basic,
// S special, anything else (an empty code too) unique.
std::uint32_t tier_colour(std::string_view code);

// The group a code belongs to: "A", "B" or "S" by its first character, otherwise "U".
char tier_group_key(std::string_view code);

struct MenuGroupHeader {
  std::string text;  // "Additionnelles", "Basiques", "Spéciales" or "Uniques"
  std::int32_t top = 0;
  std::uint32_t colour = 0;
  bool operator==(const MenuGroupHeader&) const = default;
};

// The menu while it is open: computed once at opening, for the screen size of that moment.
struct CollectionsMenuLayout {
  std::vector<Rect> rows;  // one tile per collection, in collection order
  std::vector<MenuGroupHeader> headers;
  Rect panel;
  Rect show_all;  // "Toutes les collections"
  Rect back;      // "Revenir au jeu"
  bool operator==(const CollectionsMenuLayout&) const = default;
};

inline constexpr std::int32_t kMenuPanelWidth = 1284;
inline constexpr std::int32_t kMenuTilesPerRow = 7;

// Groups consecutive collections of the same tier (an interleaved list gives the same tier
// twice) and lays the panel out centred on a screen of width x height.
CollectionsMenuLayout layout_collections_menu(const std::vector<CollectionSet>& collections, std::int32_t width,
                                              std::int32_t height);

enum class MenuHitKind { row, show_all, back, panel, outside };

struct MenuHit {
  MenuHitKind kind = MenuHitKind::outside;
  std::size_t row = 0;  // the collection's index, for MenuHitKind::row
  bool operator==(const MenuHit&) const = default;
};

// The first tile containing the point, else a button, else the panel, else outside.
MenuHit menu_hit_test(std::int32_t x, std::int32_t y, const CollectionsMenuLayout& layout);

}  // namespace pickwise
