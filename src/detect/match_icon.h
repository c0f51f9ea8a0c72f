#pragma once
// Matching one catalog icon against an item square of the match image, and recognising
// a grid item among the catalog.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "catalog.h"
#include "collections.h"
#include "detect/icon_mask.h"
#include "detect/match_image.h"
#include "geometry/slot_grid.h"

namespace pickwise {

inline constexpr double kSameSizeThreshold = 0.65;
inline constexpr double kOneOffThreshold = 0.69;
// Candidates kept from the quick pass for the full pass.
inline constexpr std::size_t kFullPassCandidates = 6;

// The item's mask at tw x th, computed once and kept in its cache.
const IconMask& mask_for_size(CatalogItem& item, std::uint32_t tw, std::uint32_t th);

// Best correlation of the item's icon in the square of `item_rect` (screen pixels):
// the icon scaled by 0.78 ... 1.02 (never larger than the square minus 2 pixels),
// centred and shifted by -2, 0, 2 pixels (quick: not shifted); the full pass then tries
// the 8 neighbours of the best placement. -1 when nothing scores.
double match_icon(const MatchImage& match, const Rect& item_rect, CatalogItem& item, bool quick);

struct Recognition {
  std::size_t catalog_index = 0;
  double score = 0.0;                // full-pass score
  std::optional<std::string> codes;  // present when the slug is a key of ItemTags
};

// Scores the recognition works from: the icon matcher, or a stand-in in tests. A call
// may return any value not above `floor` instead of the score when the score is not
// above `floor` (the caller then has no use for it).
class CandidateScorer {
 public:
  virtual ~CandidateScorer() = default;
  virtual double quick(std::size_t catalog_index, double floor) = 0;
  virtual double full(std::size_t catalog_index, double floor) = 0;
};

// The recognition of a grid item from the scores of `scorer`: candidates narrowed by
// size and rarity, quick scores, the best 6 scored fully, thresholds, tie rules.
std::optional<Recognition> recognise_with(const GridItem& grid_item, const ItemCatalog& catalog, const ItemTags& tags,
                                          CandidateScorer& scorer);

// The catalog item a grid item shows: same-size candidates first (accepted from 0.65),
// else those matching one side (from 0.69), narrowed by the rarity band. Nothing when
// no candidate reaches its threshold.
std::optional<Recognition> recognise_item(const MatchImage& match, const GridItem& grid_item, ItemCatalog& catalog,
                                          const ItemTags& tags);

}  // namespace pickwise
