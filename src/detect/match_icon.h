#pragma once
// Matching one catalog icon against an item square of the match image, and recognising
// grid items among the catalog.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/collections.h"
#include "mask/icon_mask.h"
#include "detect/match_image.h"
#include "geometry/slot_grid.h"

namespace pickwise {

inline constexpr double kSameSizeThreshold = 0.65;
inline constexpr double kOneOffThreshold = 0.69;
// Candidates kept from the quick pass for the full pass.
inline constexpr std::size_t kFullPassCandidates = 6;
// Scale steps of the icon in the square, in the order they are tried.
inline constexpr std::array<double, kScaleStepCount> kScaleSteps = {0.78, 0.84, 0.90, 0.96, 1.02};

// The item's mask at tw x th, computed once and kept in its cache.
IconMask& mask_for_size(CatalogItem& item, std::uint32_t tw, std::uint32_t th);

// Best correlation of the item's icon in the square of `item_rect` (screen pixels):
// the icon scaled by each step (never larger than the square minus 2 pixels), centred
// and shifted by -2, 0, 2 pixels (quick: not shifted); the full pass then tries the 8
// neighbours of the best placement. -1 when nothing scores.
double match_icon(const MatchImage& match, const Rect& item_rect, CatalogItem& item, bool quick);

struct Recognition {
  std::size_t catalog_index = 0;
  double score = 0.0;                // full-pass score
  std::optional<std::string> codes;  // present when the slug is a key of ItemTags
};

// What the quick pass learnt about a candidate, handed back for its full pass: the
// score of the unshifted icon at each scale step.
struct QuickMemo {
  std::array<double, kScaleSteps.size()> values{};
};

// Scores the recognition works from: the icon matcher, or a stand-in in tests. Each
// call may, when the score is below `floor`, return any value below `floor` instead
// (the caller then has no use for it).
class CandidateScorer {
 public:
  virtual ~CandidateScorer() = default;
  virtual double quick(std::size_t item, std::size_t catalog_index, double floor, QuickMemo& memo) = 0;
  virtual double full(std::size_t item, std::size_t catalog_index, double floor, const QuickMemo& memo) = 0;
  // quick() for each of `items` (whose squares share their size), into `scores` and
  // `memos` (both as long as `items`), with `floors[i]` the floor of items[i].
  virtual void quick_all(std::span<const std::size_t> items, std::size_t catalog_index, std::span<const double> floors,
                         std::span<QuickMemo> memos, std::span<double> scores) {
    for (std::size_t i = 0; i < items.size(); ++i) scores[i] = quick(items[i], catalog_index, floors[i], memos[i]);
  }
  // Hints, so that data can be fetched ahead of the scores: the candidates about to be
  // quick-scored for an item, in order, and one of them a little before its turn.
  virtual void coming(std::size_t /*item*/, std::span<const std::size_t> /*catalog_indices*/) {}
  virtual void soon(std::size_t /*item*/, std::size_t /*catalog_index*/) {}
};

// The recognition of grid items from the scores of `scorer`, item by item exactly as if
// each were recognised alone: same-size candidates first (accepted from 0.65), else
// those matching one side (from 0.69), narrowed by the rarity band; quick scores, the
// best 6 scored fully, the first of equal scores kept. Items that share their
// candidates are scored candidate by candidate, so that each icon's masks are read once.
std::vector<std::optional<Recognition>> recognise_with(const std::vector<GridItem>& items, const ItemCatalog& catalog,
                                                       const ItemTags& tags, CandidateScorer& scorer);

// The catalog item each grid item shows (nothing when no candidate reaches its threshold).
std::vector<std::optional<Recognition>> recognise_items(const MatchImage& match, const std::vector<GridItem>& items,
                                                        ItemCatalog& catalog, const ItemTags& tags);
std::optional<Recognition> recognise_item(const MatchImage& match, const GridItem& grid_item, ItemCatalog& catalog,
                                          const ItemTags& tags);

}  // namespace pickwise
