/*
 * Pins the catalog's plain rules: rarity words map to ranks by exact match, and icon sides map to
 * grid cells and scaled sizes.
 */
#include <gtest/gtest.h>

#include "data/catalog.h"

namespace pickwise {
namespace {

TEST(RarityRank, ExactCaseSensitiveWords) {
  EXPECT_EQ(rarity_rank("Common"), 0);
  EXPECT_EQ(rarity_rank("Uncommon"), 1);
  EXPECT_EQ(rarity_rank("Epic"), 2);
  EXPECT_EQ(rarity_rank("Legendary"), 3);
  EXPECT_EQ(rarity_rank("Exotic"), 4);
  EXPECT_EQ(rarity_rank("common"), kNoRarity);
  EXPECT_EQ(rarity_rank("Epic "), kNoRarity);
  EXPECT_EQ(rarity_rank(""), kNoRarity);
  EXPECT_EQ(rarity_rank(std::nullopt), kNoRarity);
}

TEST(IconSize, FootprintAndScaledSide) {
  EXPECT_EQ(footprint_cells(132), 1u);
  EXPECT_EQ(footprint_cells(133), 2u);
  EXPECT_EQ(footprint_cells(264), 2u);

  struct Case {
    std::uint32_t side;
    std::uint32_t scaled;
  };
  const Case cases[] = {
      {124, 38}, {248, 76}, {132, 40}, {264, 81}, {3, 1}, {1, 1}, {0, 1},
      {31, 10},  // 9.5 rounds away from zero
      {4294967295u, 1316199655u},
  };
  // The rows fit side * 38 / 124, rounded, with a minimum of 1: 264 gives 80.9, so 81. The largest
  // side would overflow a 32-bit product.
  for (const auto& c : cases) EXPECT_EQ(scaled_icon_side(c.side), c.scaled) << c.side;
}

}  // namespace
}  // namespace pickwise
