#include "data/catalog.h"

#include <cmath>
#include <iterator>
#include <string_view>

namespace pickwise {

RarityRank rarity_rank(const std::optional<std::string>& rarity) {
  if (!rarity) return kNoRarity;
  static constexpr std::string_view kRanked[] = {"Common", "Uncommon", "Epic", "Legendary", "Exotic"};
  for (RarityRank rank = 0; rank < std::size(kRanked); ++rank) {
    if (*rarity == kRanked[rank]) return rank;
  }
  return kNoRarity;
}

// One-cell icons are drawn 124 pixels wide, two-cell ones 248: 133 leaves a margin above one cell.
std::uint32_t footprint_cells(std::uint32_t pixels) { return pixels < 133 ? 1 : 2; }

std::uint32_t scaled_icon_side(std::uint32_t pixels) {
  const double scaled = std::round(static_cast<double>(pixels) * 19.0 / 62.0);
  return scaled < 1.0 ? 1 : static_cast<std::uint32_t>(scaled);
}

}  // namespace pickwise
