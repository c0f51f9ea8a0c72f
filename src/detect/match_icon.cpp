#include "detect/match_icon.h"

#include <algorithm>
#include <cmath>

#include "detect/icon_placements.h"
#include "detect/placement_score.h"
#include "base/numeric.h"

namespace pickwise {
namespace {

constexpr std::array<int, 3> kOffsets = {-2, 0, 2};
constexpr std::size_t kCentre = 1;  // index of offset 0
constexpr std::size_t kSteps = kScaleSteps.size();

std::uint32_t icon_side(double v) { return static_cast<std::uint32_t>(std::max(4, rnd(v))); }

// The icon centred in the square, shifted by (dx, dy).
Placement placement_at(const ItemSquare& square, const ScaledIcon& icon, int dx, int dy) {
  return Placement{rnd(dx + (square.ws - icon.tw) / 2 + square.xs), rnd(dy + (square.hs - icon.th) / 2 + square.ys)};
}

// The mask fitted to the match image's rows, at its size.
ScaledIcon fitted_icon(IconMask& mask, const MatchImage& match) {
  fit_mask_to_stride(mask, std::size_t{match.image.width} * 3);
  return ScaledIcon{static_cast<std::uint32_t>(mask.tw), static_cast<std::uint32_t>(mask.th), &mask};
}

}  // namespace

IconMask& mask_for_size(CatalogItem& item, std::uint32_t tw, std::uint32_t th) {
  const auto key = std::make_pair(tw, th);
  auto found = item.masks.find(key);
  if (found != item.masks.end()) return found->second;
  return item.masks.emplace(key, icon_mask_for_size(item_icon(item), tw, th)).first->second;
}

ItemSquare map_square(const MatchImage& match, const Rect& rect) {
  const double f = match.scale;
  return ItemSquare{(static_cast<double>(rect.x) - match.origin_x) * f,
                    (static_cast<double>(rect.y) - match.origin_y) * f, rect.w * f, rect.h * f};
}

std::pair<std::uint32_t, std::uint32_t> scaled_icon_size(std::uint32_t icon_w, std::uint32_t icon_h, double square_w,
                                                         double square_h, double k) {
  const double w = icon_w;
  const double h = icon_h;
  // The icon never exceeds the square minus 2 pixels.
  const double a = std::min({1.0, (square_w - 2) / (w * k), (square_h - 2) / (h * k)});
  return {icon_side(w * k * a), icon_side(h * k * a)};
}

ScaledIcon scale_icon(CatalogItem& item, const MatchImage& match, double square_w, double square_h, double k) {
  const auto [tw, th] = scaled_icon_size(item.icon.width, item.icon.height, square_w, square_h, k);
  return fitted_icon(mask_for_size(item, tw, th), match);
}

ScaleSteps scale_steps(CatalogItem& item, const MatchImage& match, double square_w, double square_h) {
  SquareMasks masks;
  if (const SquareMasks* known = item.square_masks.find(square_w, square_h)) {
    masks = *known;
  } else {
    masks.ws = square_w;
    masks.hs = square_h;
    for (std::size_t k = 0; k < kSteps; ++k) {
      const auto [tw, th] = scaled_icon_size(item.icon.width, item.icon.height, square_w, square_h, kScaleSteps[k]);
      masks.masks[k] = &mask_for_size(item, tw, th);
    }
    item.square_masks.remember(masks);
  }
  ScaleSteps steps;
  for (std::size_t k = 0; k < kSteps; ++k) {
    steps.icons[k] = fitted_icon(*masks.masks[k], match);
    steps.same_as[k] = static_cast<std::uint8_t>(k);
    for (std::size_t j = 0; j < k; ++j) {
      if (steps.icons[j].tw == steps.icons[k].tw && steps.icons[j].th == steps.icons[k].th) {
        steps.same_as[k] = static_cast<std::uint8_t>(j);
        break;
      }
    }
  }
  return steps;
}

double quick_pass(const MatchImage& match, const ItemSquare& square, const ScaleSteps& steps, QuickMemo& memo) {
  double best = -1.0;
  quick_passes(match, std::span(&square, 1), steps, std::span(&memo, 1), std::span(&best, 1));
  return best;
}

void quick_passes(const MatchImage& match, std::span<const ItemSquare> squares, const ScaleSteps& steps,
                  std::span<QuickMemo> memos, std::span<double> bests) {
  for (std::size_t first = 0; first < squares.size(); first += kPlacementBatch) {
    const std::size_t count = std::min(kPlacementBatch, squares.size() - first);
    std::array<Placement, kPlacementBatch> placements;
    std::array<double, kPlacementBatch> scores;
    for (std::size_t k = 0; k < kSteps; ++k) {
      const std::size_t same = steps.same_as[k];
      if (same == k) {
        for (std::size_t j = 0; j < count; ++j) placements[j] = placement_at(squares[first + j], steps.icons[k], 0, 0);
        placement_scores(match, *steps.icons[k].mask, std::span(placements.data(), count),
                         std::span(scores.data(), count));
      }
      for (std::size_t j = 0; j < count; ++j) {
        QuickMemo& memo = memos[first + j];
        memo.values[k] = same == k ? scores[j] : memo.values[same];
      }
    }
    for (std::size_t j = 0; j < count; ++j) {
      double best = -1.0;
      for (const double value : memos[first + j].values) best = std::max(best, value);
      bests[first + j] = best;
    }
  }
}

double full_pass(const MatchImage& match, const ItemSquare& square, CatalogItem& item, const ScaleSteps& steps,
                 const QuickMemo& memo) {
  // The grid of steps x offsets in the order the placements are defined; steps of equal
  // size repeat the scores of the first, and the unshifted ones come from the quick pass.
  // Each step's shifted placements are scored together.
  constexpr std::size_t kGrid = kSteps * kOffsets.size() * kOffsets.size();
  std::array<double, kGrid> grid{};
  const auto index = [](std::size_t k, std::size_t yi, std::size_t xi) { return (k * 3 + yi) * 3 + xi; };
  std::array<Placement, 9> placements;
  std::array<double, 9> scores;
  for (std::size_t k = 0; k < kSteps; ++k) {
    if (steps.same_as[k] != k) continue;
    std::size_t n = 0;
    for (std::size_t yi = 0; yi < kOffsets.size(); ++yi) {
      for (std::size_t xi = 0; xi < kOffsets.size(); ++xi) {
        if (yi == kCentre && xi == kCentre) continue;
        placements[n++] = placement_at(square, steps.icons[k], kOffsets[xi], kOffsets[yi]);
      }
    }
    placement_scores(match, *steps.icons[k].mask, std::span(placements.data(), n), std::span(scores.data(), n));
    n = 0;
    for (std::size_t yi = 0; yi < kOffsets.size(); ++yi) {
      for (std::size_t xi = 0; xi < kOffsets.size(); ++xi) {
        grid[index(k, yi, xi)] = yi == kCentre && xi == kCentre ? memo.values[k] : scores[n++];
      }
    }
  }
  double best = -1.0;
  std::size_t best_at = kGrid;  // none: nothing above -1
  for (std::size_t k = 0; k < kSteps; ++k) {
    const std::size_t same = steps.same_as[k];
    for (std::size_t yi = 0; yi < kOffsets.size(); ++yi) {
      for (std::size_t xi = 0; xi < kOffsets.size(); ++xi) {
        const std::size_t at = index(k, yi, xi);
        if (same != k) grid[at] = grid[index(same, yi, xi)];
        if (grid[at] > best) {
          best = grid[at];
          best_at = at;
        }
      }
    }
  }

  // The neighbours of the best placement, which itself stays fixed; with nothing above
  // -1 that is the unshifted icon at scale 1.
  ScaledIcon icon;
  int dx = 0;
  int dy = 0;
  if (best_at < kGrid) {
    icon = steps.icons[best_at / 9];
    dy = kOffsets[best_at / 3 % 3];
    dx = kOffsets[best_at % 3];
  } else {
    icon = scale_icon(item, match, square.ws, square.hs, 1.0);
  }
  std::size_t n = 0;
  for (int ddy = -1; ddy <= 1; ++ddy) {
    for (int ddx = -1; ddx <= 1; ++ddx) {
      if (ddx == 0 && ddy == 0 && best_at < kGrid) continue;  // scored already: cannot beat itself
      placements[n++] = placement_at(square, icon, dx + ddx, dy + ddy);
    }
  }
  placement_scores(match, *icon.mask, std::span(placements.data(), n), std::span(scores.data(), n));
  double result = best;
  for (std::size_t i = 0; i < n; ++i) result = std::max(result, scores[i]);
  return result;
}

double match_icon(const MatchImage& match, const Rect& item_rect, CatalogItem& item, bool quick) {
  const ItemSquare square = map_square(match, item_rect);
  const ScaleSteps steps = scale_steps(item, match, square.ws, square.hs);
  QuickMemo memo;
  const double quick_score = quick_pass(match, square, steps, memo);
  if (quick) return quick_score;
  return full_pass(match, square, item, steps, memo);
}

}  // namespace pickwise
