#include "detect/match_icon.h"

#include <algorithm>
#include <cmath>

#include "detect/icon_placements.h"
#include "detect/placement_score.h"
#include "numeric.h"

namespace pickwise {
namespace {

constexpr std::array<int, 3> kOffsets = {-2, 0, 2};
constexpr std::size_t kCentre = 1;  // index of offset 0
constexpr std::size_t kSteps = kScaleSteps.size();

std::uint32_t icon_side(double v) { return static_cast<std::uint32_t>(std::max(4, rnd(v))); }

double score_at(const MatchImage& match, const ItemSquare& square, const ScaledIcon& icon, int dx, int dy) {
  const std::int64_t px = rnd(dx + (square.ws - icon.tw) / 2 + square.xs);
  const std::int64_t py = rnd(dy + (square.hs - icon.th) / 2 + square.ys);
  return placement_score(match, *icon.mask, px, py);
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
  for (std::size_t k = 0; k < kSteps; ++k) {
    const std::size_t same = steps.same_as[k];
    memo.values[k] = same == k ? score_at(match, square, steps.icons[k], 0, 0) : memo.values[same];
    if (memo.values[k] > best) best = memo.values[k];
  }
  return best;
}

double full_pass(const MatchImage& match, const ItemSquare& square, CatalogItem& item, const ScaleSteps& steps,
                 const QuickMemo& memo) {
  // The grid of steps x offsets in the order the placements are defined; steps of equal
  // size repeat the scores of the first, and the unshifted ones come from the quick pass.
  constexpr std::size_t kGrid = kSteps * kOffsets.size() * kOffsets.size();
  std::array<double, kGrid> grid{};
  const auto index = [](std::size_t k, std::size_t yi, std::size_t xi) { return (k * 3 + yi) * 3 + xi; };
  double best = -1.0;
  std::size_t best_at = kGrid;  // none: nothing above -1
  for (std::size_t k = 0; k < kSteps; ++k) {
    const std::size_t same = steps.same_as[k];
    for (std::size_t yi = 0; yi < kOffsets.size(); ++yi) {
      for (std::size_t xi = 0; xi < kOffsets.size(); ++xi) {
        const std::size_t at = index(k, yi, xi);
        if (same != k) {
          grid[at] = grid[index(same, yi, xi)];
        } else if (yi == kCentre && xi == kCentre) {
          grid[at] = memo.values[k];
        } else {
          grid[at] = score_at(match, square, steps.icons[k], kOffsets[xi], kOffsets[yi]);
        }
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
  double result = best;
  for (int ddy = -1; ddy <= 1; ++ddy) {
    for (int ddx = -1; ddx <= 1; ++ddx) {
      if (ddx == 0 && ddy == 0 && best_at < kGrid) continue;  // scored already: cannot beat itself
      const double s = score_at(match, square, icon, dx + ddx, dy + ddy);
      if (s > result) result = s;
    }
  }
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
