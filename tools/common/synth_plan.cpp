/*
 * Turns a seed and the screen options into grids and the items that lie in them without
 * overlapping. plan_screen scales the layouts, keeps the grids that fit, then places items in up
 * to three passes: line-covering ones if asked for, the wanted ones, and random ones up to the
 * fill target. One GridFill per grid carries the taken cells and covered line segments from pass
 * to pass. The random choices draw from one SynthRng in a fixed order, so adding, removing or
 * reordering a draw changes the plan a seed gives.
 */
#include "common/synth_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "common/synth_rng.h"
#include "geometry/panel_fit.h"

namespace pickwise {
namespace {

struct Footprint {
  std::int32_t w;
  std::int32_t h;
};
// The index is shared with kFootprintWeights, by_fp and footprint_index; plan_screen also relies
// on 1 being two wide by one high and 3 being two by two.
constexpr std::array<Footprint, 4> kFootprints{{{1, 1}, {2, 1}, {1, 2}, {2, 2}}};
constexpr std::array<double, 4> kFootprintWeights{4.0, 2.0, 2.0, 1.5};

// Shares of the measured line segments that multi-cell items may cover.
constexpr double kMaxCoveredVertical = 0.2;
constexpr double kMaxCoveredHorizontal = 0.25;

bool draws(SynthPanels panels, const std::string& name) {
  switch (panels) {
    case SynthPanels::none: return false;
    case SynthPanels::container: return name == "container";
    case SynthPanels::bag: return name == "bag";
    case SynthPanels::both: return true;
  }
  return false;
}

// A panel is drawn only when its whole grid is on screen with squares of a few pixels.
bool fits_on_screen(const SynthGrid& grid, std::uint32_t width, std::uint32_t height) {
  constexpr std::int32_t kSmallestSquare = 8;
  // A separator lies before its cell's start, so the left and top checks subtract it. cell_x(cols)
  // is where a cell after the last would start, so the closing separator must be on screen too.
  return grid.inner >= kSmallestSquare && grid.x0 - grid.line >= 0 && grid.y0 - grid.line >= 0 &&
         grid.cell_x(grid.cols) <= static_cast<std::int64_t>(width) &&
         grid.cell_y(grid.rows) <= static_cast<std::int64_t>(height);
}

// Cells of one grid and how many of its measured line segments items cover.
class GridFill {
 public:
  explicit GridFill(const SynthGrid& grid, std::int32_t target)
      : grid_(grid), owner_(static_cast<std::size_t>(grid.cols * grid.rows), -1), target_(target) {
    const std::int32_t measured = std::min(grid.line_rows, grid.rows);
    // The casts truncate: 5 columns with 4 measured rows allow 0.2 * 4 * 4 = 3.2, so 3 vertical
    // segments, and 0.25 * 5 * 3 = 3.75, so 3 horizontal ones.
    max_vertical_ = static_cast<std::int32_t>(kMaxCoveredVertical * (grid.cols - 1) * measured);
    max_horizontal_ = static_cast<std::int32_t>(kMaxCoveredHorizontal * grid.cols * std::max(0, measured - 1));
  }

  // Clamped because the line-covering items are placed without regard to the target and may exceed
  // it.
  std::int32_t remaining() const { return std::max(0, target_ - covered_); }

  bool fits(std::int32_t c, std::int32_t r, Footprint f) const {
    // The bounds come first, since owner() indexes the vector unchecked.
    if (c < 0 || r < 0 || c + f.w > grid_.cols || r + f.h > grid_.rows) return false;
    for (std::int32_t i = r; i < r + f.h; ++i) {
      for (std::int32_t j = c; j < c + f.w; ++j) {
        if (owner(i, j) >= 0) return false;
      }
    }
    return true;
  }

  bool keeps_lines(std::int32_t r, Footprint f) const {
    const std::int32_t v = vertical_cover(r, f);
    const std::int32_t h = horizontal_cover(r, f);
    // A footprint that covers no measured segment passes even when a limit is already exceeded, as
    // it can be after the line-covering pass; otherwise such a grid could take no further items.
    return (v == 0 || vertical_ + v <= max_vertical_) && (h == 0 || horizontal_ + h <= max_horizontal_);
  }

  // Free places for the footprint that keep the lines, row-major.
  std::vector<std::pair<std::int32_t, std::int32_t>> places(Footprint f) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (std::int32_t r = 0; r < grid_.rows; ++r) {
      for (std::int32_t c = 0; c < grid_.cols; ++c) {
        if (fits(c, r, f) && keeps_lines(r, f)) out.emplace_back(c, r);
      }
    }
    return out;
  }

  // Does not check the cells: fits() must have succeeded for the same arguments, or owners are
  // overwritten and cells counted twice.
  void place(std::int32_t c, std::int32_t r, Footprint f, int id) {
    for (std::int32_t i = r; i < r + f.h; ++i) {
      for (std::int32_t j = c; j < c + f.w; ++j) owner_[static_cast<std::size_t>(i * grid_.cols + j)] = id;
    }
    vertical_ += vertical_cover(r, f);
    horizontal_ += horizontal_cover(r, f);
    covered_ += f.w * f.h;
  }

 private:
  int owner(std::int32_t i, std::int32_t j) const { return owner_[static_cast<std::size_t>(i * grid_.cols + j)]; }

  // Vertical lines are measured over the first line_rows rows; horizontal lines are
  // those between two measured rows.
  std::int32_t vertical_cover(std::int32_t r, Footprint f) const {
    if (f.w < 2) return 0;
    std::int32_t n = 0;
    // A two-wide item hides the line between its columns once per row. With 4 measured rows, a 2x2
    // item at row 3 counts 1, because row 4 is not measured.
    for (std::int32_t i = r; i < r + f.h; ++i) n += i < grid_.line_rows ? 1 : 0;
    return n;
  }
  std::int32_t horizontal_cover(std::int32_t r, Footprint f) const {
    if (f.h < 2) return 0;
    // The hidden line lies between rows r and r + 1, so it counts only when both are measured, one
    // segment per column of the item.
    return r + 1 < grid_.line_rows ? f.w : 0;
  }

  const SynthGrid& grid_;
  std::vector<int> owner_;
  std::int32_t target_ = 0;
  std::int32_t covered_ = 0;
  std::int32_t vertical_ = 0;
  std::int32_t horizontal_ = 0;
  std::int32_t max_vertical_ = 0;
  std::int32_t max_horizontal_ = 0;
};

std::size_t footprint_index(const CatalogItem& item) {
  for (std::size_t k = 0; k < kFootprints.size(); ++k) {
    if (kFootprints[k].w == static_cast<std::int32_t>(item.cells_w) &&
        kFootprints[k].h == static_cast<std::int32_t>(item.cells_h)) {
      return k;
    }
  }
  // Sizes outside the table are placed as a single cell.
  return 0;
}

// One item of each footprint and each rarity, and the members of one confusable family.
std::vector<std::size_t> wanted_items(const SynthSource& source, const std::array<std::vector<std::size_t>, 4>& by_fp,
                                      SynthRng& rng) {
  const ItemCatalog& catalog = source.catalog;
  std::vector<std::size_t> wanted;
  auto has = [&](auto pred) { return std::any_of(wanted.begin(), wanted.end(), pred); };

  // Ordered by family id, so the family a given draw selects is the same on every platform.
  std::map<std::size_t, std::vector<std::size_t>> families;
  for (std::size_t i = 0; i < source.family.size() && i < catalog.size(); ++i) families[source.family[i]].push_back(i);
  std::vector<const std::vector<std::size_t>*> confusable;
  for (const auto& [id, members] : families) {
    if (members.size() >= 2) confusable.push_back(&members);
  }
  // The family goes in first, so its members already count towards the footprints and rarities
  // looked for below.
  if (!confusable.empty()) {
    const auto& members = *confusable[rng.below(confusable.size())];
    for (std::size_t k = 0; k < members.size() && k < 4; ++k) wanted.push_back(members[k]);
  }

  for (std::size_t k = 0; k < kFootprints.size(); ++k) {
    if (by_fp[k].empty() || has([&](std::size_t i) { return footprint_index(catalog[i]) == k; })) continue;
    wanted.push_back(by_fp[k][rng.below(by_fp[k].size())]);
  }
  // Includes kNoRarity, so an item without rarity is wanted as well if the catalog has one.
  for (RarityRank rank = 0; rank <= kNoRarity; ++rank) {
    if (has([&](std::size_t i) { return catalog[i].rarity_rank == rank; })) continue;
    std::vector<std::size_t> with_rank;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
      if (catalog[i].rarity_rank == rank) with_rank.push_back(i);
    }
    if (!with_rank.empty()) wanted.push_back(with_rank[rng.below(with_rank.size())]);
  }
  return wanted;
}

}  // namespace

SynthGrid synth_grid(const PanelLayout& layout, std::uint64_t screen_height) {
  const double s = ui_scale(screen_height);
  SynthGrid grid;
  grid.name = layout.name;
  grid.pitch = layout.pitch * s;
  grid.x0 = rnd(layout.x * s);
  grid.y0 = rnd(layout.y * s);
  // At least one pixel, so a small scale cannot make the separators vanish.
  grid.line = std::max(1, rnd(layout.line * s));
  grid.inner = rnd(grid.pitch - grid.line);
  grid.cols = layout.cols;
  grid.rows = layout.rows;
  grid.line_rows = layout.line_rows.value_or(layout.rows);
  return grid;
}

SynthPlan plan_screen(const SynthSource& source, const SynthOptions& options) {
  SynthPlan plan;
  plan.options = options;
  plan.ui_scale = ui_scale(options.height);
  for (const PanelLayout& layout : panel_layouts()) {
    if (!draws(options.panels, layout.name)) continue;
    SynthGrid grid = synth_grid(layout, options.height);
    if (fits_on_screen(grid, options.width, options.height)) plan.grids.push_back(std::move(grid));
  }

  const ItemCatalog& catalog = source.catalog;
  std::array<std::vector<std::size_t>, 4> by_fp;
  for (std::size_t i = 0; i < catalog.size(); ++i) by_fp[footprint_index(catalog[i])].push_back(i);

  SynthRng rng = SynthRng::stream(options.seed, 1);
  // std::clamp would let NaN through, so it becomes 0 first. A fill of 0.7 on a 5 by 8 grid gives
  // a target of 28 cells.
  const double fill = std::clamp(std::isnan(options.fill) ? 0.0 : options.fill, 0.0, 1.0);
  std::vector<GridFill> fills;
  // Parallel to plan.grids. Each GridFill refers to its grid in place, so plan.grids must not
  // change from here on.
  for (const SynthGrid& grid : plan.grids) fills.emplace_back(grid, rnd(fill * grid.cols * grid.rows));

  auto add = [&](std::size_t g, std::int32_t c, std::int32_t r, std::size_t index) {
    const CatalogItem& item = catalog[index];
    const Footprint f = kFootprints[footprint_index(item)];
    // Only the sign of the stored id is tested, so sorting plan.items later does not matter to the
    // fills.
    fills[g].place(c, r, f, static_cast<int>(plan.items.size()));
    SynthItem placed;
    placed.panel = g;
    placed.col = c;
    placed.row = r;
    placed.cells_w = f.w;
    placed.cells_h = f.h;
    placed.catalog_index = index;
    placed.band = item.rarity_rank < kNoRarity ? item.rarity_rank : static_cast<RarityRank>(rng.below(5));
    placed.rect = plan.grids[g].item_rect(c, r, f.w, f.h);
    plan.items.push_back(placed);
  };
  auto try_place = [&](std::size_t g, std::size_t index) {
    const Footprint f = kFootprints[footprint_index(catalog[index])];
    // Failing here or for lack of places leaves the grid unchanged and takes no random draw.
    if (fills[g].remaining() < f.w * f.h) return false;
    const auto places = fills[g].places(f);
    if (places.empty()) return false;
    const auto [c, r] = places[rng.below(places.size())];
    add(g, c, r, index);
    return true;
  };

  if (options.cover_bag_lines) {
    for (std::size_t g = 0; g < plan.grids.size(); ++g) {
      if (plan.grids[g].name != "bag") continue;
      // Two-by-two items at both ends of the first two rows: they hide the first and last vertical
      // lines there and most of the horizontal line between the rows, enough for the quick
      // pass to find the bag and the full pass to lose it. Two-wide ones when the catalog
      // has no two-by-two.
      const bool square = !by_fp[3].empty();
      const auto& pool = square ? by_fp[3] : by_fp[1];
      if (pool.empty()) continue;
      const Footprint f = kFootprints[square ? 3 : 1];
      // Two-by-two items need only r = 0, two-wide ones r = 0 and 1. With 10 columns, c takes 0, 4
      // and 8. add() is called directly, so neither the target nor the line limits apply.
      for (std::int32_t r = 0; r < 2; r += f.h) {
        for (std::int32_t c = 0; c + 1 < plan.grids[g].cols; c += 4) {
          if (fills[g].fits(c, r, f)) add(g, c, r, pool[rng.below(pool.size())]);
        }
      }
    }
  }

  if (!plan.grids.empty() && !catalog.empty()) {
    std::size_t start = 0;
    // Each item tries the grids in turn from start, which then moves on by one to spread the items
    // over the panels. An item that fits in no grid is dropped.
    for (std::size_t index : wanted_items(source, by_fp, rng)) {
      for (std::size_t k = 0; k < plan.grids.size(); ++k) {
        if (try_place((start + k) % plan.grids.size(), index)) break;
      }
      start = (start + 1) % plan.grids.size();
    }
    for (std::size_t g = 0; g < plan.grids.size(); ++g) {
      std::array<bool, 4> exhausted{};
      for (std::size_t k = 0; k < 4; ++k) exhausted[k] = by_fp[k].empty();
      // Ends because each round either places an item, which lowers remaining(), or marks a
      // footprint exhausted. That mark can stay, since cells are never freed and cover never
      // shrinks. Without small enough items the grid may end below its target.
      while (fills[g].remaining() > 0) {
        std::vector<std::size_t> eligible;
        double total = 0;
        for (std::size_t k = 0; k < 4; ++k) {
          if (!exhausted[k] && kFootprints[k].w * kFootprints[k].h <= fills[g].remaining()) {
            eligible.push_back(k);
            total += kFootprintWeights[k];
          }
        }
        if (eligible.empty()) break;
        // Weighted choice by subtraction: with all four eligible the total is 9.5, and a pick of
        // 5.0 passes the first weight, leaving 1.0, which is below 2.0 and selects index 1. The
        // last eligible entry is the fallback if rounding carries the pick past the end.
        double pick = rng.unit() * total;
        std::size_t k = eligible.back();
        for (std::size_t e : eligible) {
          if (pick < kFootprintWeights[e]) {
            k = e;
            break;
          }
          pick -= kFootprintWeights[e];
        }
        if (!try_place(g, by_fp[k][rng.below(by_fp[k].size())])) exhausted[k] = true;
      }
    }
  }

  // Items of one panel never share a first cell, so these keys settle the order completely.
  std::stable_sort(plan.items.begin(), plan.items.end(), [](const SynthItem& a, const SynthItem& b) {
    if (a.panel != b.panel) return a.panel < b.panel;
    if (a.row != b.row) return a.row < b.row;
    return a.col < b.col;
  });
  return plan;
}

}  // namespace pickwise
