#pragma once
// Where an icon is tried in an item square, and the quick and full passes over those
// placements for one catalog item.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "data/catalog.h"
#include "detect/match_icon.h"
#include "detect/match_image.h"

namespace pickwise {

// The item square in match-image pixels.
struct ItemSquare {
  double xs = 0;
  double ys = 0;
  double ws = 0;
  double hs = 0;
};

ItemSquare map_square(const MatchImage& match, const Rect& rect);

// The icon at one scale step: its size in the square and its mask.
struct ScaledIcon {
  std::uint32_t tw = 0;
  std::uint32_t th = 0;
  const IconMask* mask = nullptr;
};

// The icon at every scale step; `same_as[k]` is the first step with the same size
// (steps of equal size place the icon identically).
struct ScaleSteps {
  std::array<ScaledIcon, kScaleSteps.size()> icons;
  std::array<std::uint8_t, kScaleSteps.size()> same_as{};
};

// The size of an icon of icon_w x icon_h pixels at scale step k in a square of
// square_w x square_h match-image pixels: never larger than the square minus 2 pixels,
// at least 4 pixels a side.
std::pair<std::uint32_t, std::uint32_t> scaled_icon_size(std::uint32_t icon_w, std::uint32_t icon_h, double square_w,
                                                         double square_h, double k);

// The masks come prepared for the match image's row length.
ScaledIcon scale_icon(CatalogItem& item, const MatchImage& match, double square_w, double square_h, double k);
ScaleSteps scale_steps(CatalogItem& item, const MatchImage& match, double square_w, double square_h);

// Best score of the unshifted icon over the scale steps; fills `memo` with each step's.
double quick_pass(const MatchImage& match, const ItemSquare& square, const ScaleSteps& steps, QuickMemo& memo);
// quick_pass in squares of one size (the steps' square), each mask read once for all of
// them: `memos` and `bests` as long as `squares`.
void quick_passes(const MatchImage& match, std::span<const ItemSquare> squares, const ScaleSteps& steps,
                  std::span<QuickMemo> memos, std::span<double> bests);

// Best score over the shifted placements and the neighbours of the best one. `memo`
// must come from quick_pass on the same square and steps.
double full_pass(const MatchImage& match, const ItemSquare& square, CatalogItem& item, const ScaleSteps& steps,
                 const QuickMemo& memo);

}  // namespace pickwise
