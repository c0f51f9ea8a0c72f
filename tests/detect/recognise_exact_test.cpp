// The fast recognition (early stops, candidates in blocks, reused placements) against a
// plain one written straight from the definition: same items, same scores to the bit.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "detect/detect_fixtures.h"
#include "detect/match_icon.h"
#include "detect/placement_score.h"
#include "base/numeric.h"

namespace pickwise {
namespace {

using testing::catalog_item;
using testing::shape_icon;

class PlainMatcher {
 public:
  explicit PlainMatcher(const MatchImage& match) : match_(match) {}

  double match_icon(const Rect& rect, const CatalogItem& item, bool quick) {
    const double f = match_.scale;
    const double xs = (static_cast<double>(rect.x) - match_.origin_x) * f;
    const double ys = (static_cast<double>(rect.y) - match_.origin_y) * f;
    const double ws = rect.w * f;
    const double hs = rect.h * f;
    const auto score = [&](double k, int dx, int dy) {
      const double Tw = item.icon.width;
      const double Th = item.icon.height;
      const double a = std::min({1.0, (ws - 2) / (Tw * k), (hs - 2) / (Th * k)});
      const auto tw = static_cast<std::uint32_t>(std::max(4, rnd(Tw * k * a)));
      const auto th = static_cast<std::uint32_t>(std::max(4, rnd(Th * k * a)));
      const IconMask& mask = mask_of(item, tw, th);
      return placement_score_reference(match_, mask, rnd(dx + (ws - tw) / 2 + xs), rnd(dy + (hs - th) / 2 + ys));
    };
    double best = -1.0, best_k = 1.0;
    int best_dx = 0, best_dy = 0;
    const std::vector<int> offsets = quick ? std::vector<int>{0} : std::vector<int>{-2, 0, 2};
    for (const double k : kScaleSteps) {
      for (const int dy : offsets) {
        for (const int dx : offsets) {
          const double s = score(k, dx, dy);
          if (s > best) std::tie(best, best_k, best_dx, best_dy) = std::tuple(s, k, dx, dy);
        }
      }
    }
    if (quick) return best;
    double result = best;
    for (int ddy = -1; ddy <= 1; ++ddy) {
      for (int ddx = -1; ddx <= 1; ++ddx) result = std::max(result, score(best_k, best_dx + ddx, best_dy + ddy));
    }
    return result;
  }

  std::optional<std::pair<std::size_t, double>> recognise(const GridItem& g, const ItemCatalog& catalog) {
    const auto choose = [&](const std::vector<std::size_t>& list, double threshold)
        -> std::optional<std::pair<std::size_t, double>> {
      std::vector<std::size_t> pool;
      if (g.rarity != kNoRarity) {
        for (const std::size_t i : list) {
          if (catalog[i].rarity_rank == kNoRarity || catalog[i].rarity_rank == g.rarity) pool.push_back(i);
        }
      }
      if (pool.empty()) pool = list;
      if (pool.empty()) return std::nullopt;
      std::vector<std::pair<std::size_t, double>> scored;
      for (const std::size_t i : pool) scored.emplace_back(i, match_icon(g.rect, catalog[i], true));
      const auto by_score = [](const auto& a, const auto& b) { return a.second > b.second; };
      std::stable_sort(scored.begin(), scored.end(), by_score);
      scored.resize(std::min<std::size_t>(scored.size(), 6));
      for (auto& s : scored) s.second = match_icon(g.rect, catalog[s.first], false);
      std::stable_sort(scored.begin(), scored.end(), by_score);
      if (scored.front().second >= threshold) return scored.front();
      return std::nullopt;
    };
    std::vector<std::size_t> same, one_off;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
      const bool w = catalog[i].cells_w == static_cast<std::uint32_t>(g.cells_w);
      const bool h = catalog[i].cells_h == static_cast<std::uint32_t>(g.cells_h);
      if (w && h) same.push_back(i);
      if (w != h) one_off.push_back(i);
    }
    std::optional<std::pair<std::size_t, double>> chosen;
    if (!same.empty()) chosen = choose(same, 0.65);
    if (!chosen) chosen = choose(one_off, 0.69);
    return chosen;
  }

 private:
  const IconMask& mask_of(const CatalogItem& item, std::uint32_t tw, std::uint32_t th) {
    const auto key = std::tuple(&item, tw, th);
    auto found = masks_.find(key);
    if (found == masks_.end()) found = masks_.emplace(key, icon_mask_for_size(item.icon, tw, th)).first;
    return found->second;
  }
  const MatchImage& match_;
  std::map<std::tuple<const CatalogItem*, std::uint32_t, std::uint32_t>, IconMask> masks_;
};

TEST(RecogniseExact, MatchesThePlainRecognitionToTheBit) {
  // 34 icons: single cells in three rarities and none, a few two-wide, and two exact
  // duplicates (equal scores: the earlier must win).
  ItemCatalog catalog;
  std::mt19937 rng(8);
  for (std::uint32_t i = 0; i < 30; ++i) {
    catalog.push_back(catalog_item("s-" + std::to_string(i + 100), shape_icon(38, 38, 300 + i), 1, 1,
                                   static_cast<RarityRank>(i % 4 == 3 ? kNoRarity : i % 3)));
  }
  catalog.push_back(catalog_item("dup", catalog[4].icon, 1, 1, catalog[4].rarity_rank));
  for (std::uint32_t i = 0; i < 3; ++i) {
    catalog.push_back(catalog_item(std::string("w") + char('0' + i), shape_icon(76, 38, 400 + i), 2, 1, 0));
  }

  // A 0.5-scale match image: noisy background, squares of 37 pixels every 38, showing
  // catalog icons at several sizes and shifts, a blank square and a wide item.
  RgbImage image = testing::noise_image(8 * 38 + 16, 2 * 38 + 16, 3);
  std::vector<GridItem> items;
  const std::vector<std::size_t> shown = {4, 0, 7, 12, 31, 21, 29, 2};
  for (std::size_t n = 0; n < shown.size(); ++n) {
    const std::int64_t x = 8 + static_cast<std::int64_t>(n) * 38;
    for (std::int64_t v = 0; v < 37; ++v) {
      for (std::int64_t u = 0; u < 37; ++u) {
        std::uint8_t* p = &image.pixels[((8 + v) * image.width + x + u) * 3];
        p[0] = 45, p[1] = 45, p[2] = 42;
      }
    }
    const std::uint32_t side = 31 + static_cast<std::uint32_t>(n % 5);
    RgbaImage sized;
    sized.width = sized.height = side;
    sized.pixels = resize_bilinear_rgba(catalog[shown[n]].icon.pixels, 38, 38, side, side);
    if (n != 6) testing::draw_over(image, sized, x + (37 - side) / 2 + static_cast<std::int64_t>(n % 3) - 1, 8 + (37 - side) / 2);
    GridItem g;
    g.rect = Rect{static_cast<std::int32_t>(2 * x), 16, 74, 74};
    g.rarity = n == 5 ? kNoRarity : catalog[shown[n]].rarity_rank;
    items.push_back(g);
  }
  RgbaImage wide;
  wide.width = 72;
  wide.height = 35;
  wide.pixels = resize_bilinear_rgba(catalog[31].icon.pixels, 76, 38, 72, 35);
  testing::draw_over(image, wide, 9, 48);
  GridItem wide_item;
  wide_item.cells_w = 2;
  wide_item.rect = Rect{16, 92, 150, 74};
  wide_item.rarity = 0;
  items.push_back(wide_item);
  GridItem tall_item = wide_item;  // 1 x 2: only one-off candidates exist
  tall_item.cells_w = 1;
  tall_item.cells_h = 2;
  tall_item.rect = Rect{200, 16, 74, 150};
  items.push_back(tall_item);

  const MatchImage match = make_match_image(image, 0.5, 0, 0);
  PlainMatcher plain(match);
  ItemCatalog fast = catalog;
  const auto batched = recognise_items(match, items, fast, {});
  int recognised = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto expected = plain.recognise(items[i], catalog);
    const auto alone = recognise_item(match, items[i], fast, {});
    ASSERT_EQ(batched[i].has_value(), expected.has_value()) << i;
    ASSERT_EQ(alone.has_value(), expected.has_value()) << i;
    if (!expected) continue;
    ++recognised;
    EXPECT_EQ(batched[i]->catalog_index, expected->first) << i;
    EXPECT_EQ(batched[i]->score, expected->second) << i;
    EXPECT_EQ(alone->catalog_index, expected->first) << i;
    EXPECT_EQ(alone->score, expected->second) << i;
  }
  EXPECT_GE(recognised, 7);
  EXPECT_EQ(batched[0]->catalog_index, 4u);  // not its duplicate at 30
  for (const CatalogItem& item : catalog) {
    const double quick = match_icon(match, items[1].rect, fast[&item - catalog.data()], true);
    EXPECT_EQ(quick, plain.match_icon(items[1].rect, item, true));
    EXPECT_EQ(match_icon(match, items[1].rect, fast[&item - catalog.data()], false), plain.match_icon(items[1].rect, item, false));
  }
}

}  // namespace
}  // namespace pickwise
