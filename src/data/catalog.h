#pragma once
// The item catalog: every recognisable item with its icon decoded and scaled to the
// size at which icons are compared with screen slots.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mask/icon_mask.h"
#include "img/rgba_image.h"
#include "base/result.h"

namespace pickwise {

class Vfs;

struct ItemRecord {
  std::string slug;
  std::string name;
  std::optional<std::string> rarity;
  std::optional<std::string> type;
  std::string icon;  // file name under "icons/", extension included
};

using RarityRank = std::uint8_t;
inline constexpr RarityRank kNoRarity = 5;

// "Common" 0, "Uncommon" 1, "Epic" 2, "Legendary" 3, "Exotic" 4, anything else 5.
RarityRank rarity_rank(const std::optional<std::string>& rarity);

struct CatalogItem {
  ItemRecord record;
  RgbaImage icon;  // scaled by 19/62 at load; its pixels may be let go (see item_icon)
  std::span<const std::uint8_t> icon_file;  // in the store the catalog was loaded from
  IconMaskCache masks;
  SquareMasksMemo square_masks;  // the matcher's: where in `masks` each scale step was
  std::uint32_t cells_w = 1;
  std::uint32_t cells_h = 1;
  RarityRank rarity_rank = kNoRarity;
};

using ItemCatalog = std::vector<CatalogItem>;

// Footprint in cells of an icon side in decoded pixels: 1 below 133, else 2.
std::uint32_t footprint_cells(std::uint32_t pixels);
// Scaled side of an icon: round(side * 19 / 62) half away from zero, at least 1.
std::uint32_t scaled_icon_side(std::uint32_t pixels);

// Loads "items.json" and every icon from the store. Messages: "items.json introuvable",
// "items.json: <reader message>", "icons/<icon> introuvable".
// `threads` 0 picks the hardware concurrency; the result does not depend on it.
Result<ItemCatalog> load_catalog(const Vfs& store, unsigned threads = 0);

// The item's icon. Once the masks the analysis expects are built, the icons' pixels may be
// let go (width and height stay); they are then decoded again from `icon_file`, as at load,
// and kept, the first time an unexpected mask size needs them. The store the catalog was
// loaded from must still be there. Only the pixels are written.
const RgbaImage& item_icon(CatalogItem& item);

}  // namespace pickwise
