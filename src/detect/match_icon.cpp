#include "detect/match_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "detect/placement_score.h"
#include "numeric.h"

namespace pickwise {
namespace {

constexpr std::array<double, 5> kScales = {0.78, 0.84, 0.90, 0.96, 1.02};
constexpr std::array<int, 3> kFullOffsets = {-2, 0, 2};
constexpr std::array<int, 1> kQuickOffsets = {0};

// The item square in match-image pixels.
struct Square {
  double xs = 0;
  double ys = 0;
  double ws = 0;
  double hs = 0;
};

Square map_square(const MatchImage& match, const Rect& rect) {
  const double f = match.scale;
  return Square{(static_cast<double>(rect.x) - match.origin_x) * f, (static_cast<double>(rect.y) - match.origin_y) * f,
                rect.w * f, rect.h * f};
}

// The icon at scale step k: its size in the square, and its mask.
struct ScaledIcon {
  std::uint32_t tw = 0;
  std::uint32_t th = 0;
  const IconMask* mask = nullptr;
};

std::uint32_t icon_side(double v) { return static_cast<std::uint32_t>(std::max(4, rnd(v))); }

ScaledIcon scale_icon(CatalogItem& item, const Square& square, double k) {
  const double icon_w = item.icon.width;
  const double icon_h = item.icon.height;
  // The icon never exceeds the square minus 2 pixels.
  const double a = std::min({1.0, (square.ws - 2) / (icon_w * k), (square.hs - 2) / (icon_h * k)});
  ScaledIcon scaled;
  scaled.tw = icon_side(icon_w * k * a);
  scaled.th = icon_side(icon_h * k * a);
  scaled.mask = &mask_for_size(item, scaled.tw, scaled.th);
  return scaled;
}

double score_at(const MatchImage& match, const Square& square, const ScaledIcon& icon, int dx, int dy) {
  const std::int64_t px = rnd(dx + (square.ws - icon.tw) / 2 + square.xs);
  const std::int64_t py = rnd(dy + (square.hs - icon.th) / 2 + square.ys);
  return placement_score(match, *icon.mask, px, py);
}

template <std::size_t N>
double best_placement(const MatchImage& match, const Square& square, CatalogItem& item,
                      const std::array<int, N>& offsets, bool refine) {
  double best_score = -1.0;
  double best_k = 1.0;
  int best_dx = 0;
  int best_dy = 0;
  bool best_on_grid = false;

  std::array<ScaledIcon, kScales.size()> icons;
  std::array<std::array<double, N * N>, kScales.size()> scores{};
  for (std::size_t ki = 0; ki < kScales.size(); ++ki) {
    icons[ki] = scale_icon(item, square, kScales[ki]);
    // Scale steps that give the same icon size place it identically: same scores.
    std::size_t same = ki;
    for (std::size_t kj = 0; kj < ki; ++kj) {
      if (icons[kj].tw == icons[ki].tw && icons[kj].th == icons[ki].th) {
        same = kj;
        break;
      }
    }
    for (std::size_t yi = 0; yi < N; ++yi) {
      for (std::size_t xi = 0; xi < N; ++xi) {
        const double s = same != ki ? scores[same][yi * N + xi]
                                    : score_at(match, square, icons[ki], offsets[xi], offsets[yi]);
        scores[ki][yi * N + xi] = s;
        if (s > best_score) {
          best_score = s;
          best_k = kScales[ki];
          best_dx = offsets[xi];
          best_dy = offsets[yi];
          best_on_grid = true;
        }
      }
    }
  }
  if (!refine) return best_score;

  // The neighbours of the best placement, which itself stays fixed.
  ScaledIcon icon;
  if (best_on_grid) {
    for (std::size_t ki = 0; ki < kScales.size(); ++ki) {
      if (kScales[ki] == best_k) icon = icons[ki];
    }
  } else {
    icon = scale_icon(item, square, best_k);
  }
  double best = best_score;
  for (int ddy = -1; ddy <= 1; ++ddy) {
    for (int ddx = -1; ddx <= 1; ++ddx) {
      if (ddx == 0 && ddy == 0 && best_on_grid) continue;  // scored already: cannot beat itself
      const double s = score_at(match, square, icon, best_dx + ddx, best_dy + ddy);
      if (s > best) best = s;
    }
  }
  return best;
}

struct Scored {
  std::size_t index = 0;
  double score = -1.0;
};

void sort_by_score(std::vector<Scored>& scored) {
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
}

// Picks among `candidates` (catalog indices in catalog order) for an item with rarity
// `rarity`: nothing unless the best full-pass score reaches `threshold`.
std::optional<Scored> choose(const ItemCatalog& catalog, const std::vector<std::size_t>& candidates,
                             RarityRank rarity, double threshold, CandidateScorer& scorer) {
  std::vector<std::size_t> narrowed;
  if (rarity != kNoRarity) {
    for (const std::size_t i : candidates) {
      if (catalog[i].rarity_rank == kNoRarity || catalog[i].rarity_rank == rarity) narrowed.push_back(i);
    }
  }
  const std::vector<std::size_t>& pool = narrowed.empty() ? candidates : narrowed;
  if (pool.empty()) return std::nullopt;

  // Quick pass. A candidate only matters when it beats the sixth best of those before
  // it (ties keep the earlier one), so the scorer may stop early below that.
  std::vector<Scored> scored;
  scored.reserve(pool.size());
  std::vector<double> best_quick;  // the best kFullPassCandidates scores so far, descending
  for (const std::size_t i : pool) {
    const double floor = best_quick.size() < kFullPassCandidates ? -HUGE_VAL : best_quick.back();
    const double s = scorer.quick(i, floor);
    scored.push_back(Scored{i, s});
    if (best_quick.size() < kFullPassCandidates || s > best_quick.back()) {
      best_quick.insert(std::upper_bound(best_quick.begin(), best_quick.end(), s, std::greater<>()), s);
      if (best_quick.size() > kFullPassCandidates) best_quick.pop_back();
    }
  }
  sort_by_score(scored);
  scored.resize(std::min(scored.size(), kFullPassCandidates));

  // Full pass: only a score above every earlier one can come first.
  double best_full = -HUGE_VAL;
  for (Scored& s : scored) {
    s.score = scorer.full(s.index, best_full);
    best_full = std::max(best_full, s.score);
  }
  sort_by_score(scored);
  if (scored.front().score >= threshold) return scored.front();
  return std::nullopt;
}

// Scores candidates with the icon matcher.
class IconScorer final : public CandidateScorer {
 public:
  IconScorer(const MatchImage& match, const Square& square, ItemCatalog& catalog)
      : match_(match), square_(square), catalog_(catalog) {}
  double quick(std::size_t i, double) override {
    return best_placement(match_, square_, catalog_[i], kQuickOffsets, false);
  }
  double full(std::size_t i, double) override {
    return best_placement(match_, square_, catalog_[i], kFullOffsets, true);
  }

 private:
  const MatchImage& match_;
  Square square_;
  ItemCatalog& catalog_;
};

}  // namespace

const IconMask& mask_for_size(CatalogItem& item, std::uint32_t tw, std::uint32_t th) {
  const auto key = std::make_pair(tw, th);
  auto found = item.masks.find(key);
  if (found != item.masks.end()) return found->second;
  return item.masks.emplace(key, icon_mask_for_size(item.icon, tw, th)).first->second;
}

double match_icon(const MatchImage& match, const Rect& item_rect, CatalogItem& item, bool quick) {
  const Square square = map_square(match, item_rect);
  return quick ? best_placement(match, square, item, kQuickOffsets, false)
               : best_placement(match, square, item, kFullOffsets, true);
}

std::optional<Recognition> recognise_with(const GridItem& grid_item, const ItemCatalog& catalog, const ItemTags& tags,
                                          CandidateScorer& scorer) {
  const std::int64_t cw = grid_item.cells_w;
  const std::int64_t ch = grid_item.cells_h;
  std::vector<std::size_t> same_size;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    if (catalog[i].cells_w == cw && catalog[i].cells_h == ch) same_size.push_back(i);
  }
  std::optional<Scored> chosen;
  if (!same_size.empty()) chosen = choose(catalog, same_size, grid_item.rarity, kSameSizeThreshold, scorer);
  if (!chosen) {
    // Items matching the square along one side only.
    std::vector<std::size_t> one_off;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
      if ((catalog[i].cells_w == cw) != (catalog[i].cells_h == ch)) one_off.push_back(i);
    }
    chosen = choose(catalog, one_off, grid_item.rarity, kOneOffThreshold, scorer);
  }
  if (!chosen) return std::nullopt;

  Recognition recognition{chosen->index, chosen->score, std::nullopt};
  if (!tags.empty()) {
    const auto tag = tags.find(catalog[chosen->index].record.slug);
    if (tag != tags.end()) recognition.codes = tag->second;
  }
  return recognition;
}

std::optional<Recognition> recognise_item(const MatchImage& match, const GridItem& grid_item, ItemCatalog& catalog,
                                          const ItemTags& tags) {
  IconScorer scorer(match, map_square(match, grid_item.rect), catalog);
  return recognise_with(grid_item, catalog, tags, scorer);
}

}  // namespace pickwise
