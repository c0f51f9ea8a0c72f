#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "detect/detect_fixtures.h"
#include "detect/match_icon.h"

namespace pickwise {
namespace {

using testing::catalog_item;
using testing::shape_icon;

struct Candidate {
  std::uint32_t cells_w = 1;
  std::uint32_t cells_h = 1;
  RarityRank rarity = kNoRarity;
  double quick = 0.0;
  double full = 0.0;
};

// Scores from a table; records what was asked. When `lie_below_floor` is set it
// answers floor - 0.25 for every score below the floor, as a scorer that stops early may.
class TableScorer final : public CandidateScorer {
 public:
  TableScorer(const std::vector<Candidate>& table, bool lie_below_floor)
      : table_(table), lie_(lie_below_floor) {}
  double quick(std::size_t, std::size_t i, double floor, QuickMemo&) override {
    quick_calls.push_back(i);
    return answer(table_[i].quick, floor);
  }
  double full(std::size_t, std::size_t i, double floor, const QuickMemo&) override {
    full_calls.push_back(i);
    return answer(table_[i].full, floor);
  }
  std::vector<std::size_t> quick_calls;
  std::vector<std::size_t> full_calls;

 private:
  double answer(double score, double floor) const { return lie_ && score < floor ? floor - 0.25 : score; }
  const std::vector<Candidate>& table_;
  bool lie_;
};

ItemCatalog catalog_of(const std::vector<Candidate>& table) {
  ItemCatalog catalog;
  for (std::size_t i = 0; i < table.size(); ++i) {
    catalog.push_back(catalog_item("item-" + std::to_string(i), RgbaImage{1, 1, {0, 0, 0, 255}}, table[i].cells_w,
                                   table[i].cells_h, table[i].rarity));
  }
  return catalog;
}

GridItem square(std::int32_t cells_w, std::int32_t cells_h, RarityRank rarity) {
  GridItem item;
  item.cells_w = cells_w;
  item.cells_h = cells_h;
  item.rarity = rarity;
  item.rect = Rect{0, 0, 74 * cells_w, 74 * cells_h};
  return item;
}

struct Calls {
  std::vector<std::size_t> quick;
  std::vector<std::size_t> full;
};

std::optional<std::size_t> chosen(const std::vector<Candidate>& table, const GridItem& item, Calls* seen = nullptr) {
  const ItemCatalog catalog = catalog_of(table);
  TableScorer scorer(table, false);
  const auto result = recognise_with({item}, catalog, {}, scorer).front();
  if (seen) *seen = Calls{scorer.quick_calls, scorer.full_calls};
  if (!result) return std::nullopt;
  return result->catalog_index;
}

TEST(RecogniseItem, ThresholdsAndTheOneOffFallback) {
  struct Case {
    const char* name;
    double same_size;
    double one_off;
    std::optional<std::size_t> expected;
  };
  const double below_065 = std::nextafter(0.65, 0.0);
  const double below_069 = std::nextafter(0.69, 0.0);
  for (const Case& c : {Case{"same size at 0.65", 0.65, 0.99, 0}, Case{"falls back to one-off at 0.69", below_065, 0.69, 1},
                        Case{"one-off below 0.69", below_065, below_069, std::nullopt},
                        Case{"same size 0.69 not needed", 0.66, 0.99, 0}}) {
    // A 1 x 1 candidate, a 2 x 1 candidate (one side matches), a 2 x 2 candidate (none).
    const std::vector<Candidate> table = {{1, 1, 0, c.same_size, c.same_size},
                                          {2, 1, 0, c.one_off, c.one_off},
                                          {2, 2, 0, 1.0, 1.0}};
    EXPECT_EQ(chosen(table, square(1, 1, 0)), c.expected) << c.name;
  }
  // Without same-size items the one-off candidates are tried at once.
  EXPECT_EQ(chosen({{1, 2, 0, 0.7, 0.7}, {2, 2, 0, 1.0, 1.0}}, square(1, 1, 0)), 0u);
  EXPECT_EQ(chosen({{2, 2, 0, 1.0, 1.0}}, square(1, 1, 0)), std::nullopt);
}

TEST(RecogniseItem, RarityBandNarrowsTheCandidates) {
  const std::vector<Candidate> table = {{1, 1, 0, 0.9, 0.9}, {1, 1, 2, 0.8, 0.8}, {1, 1, kNoRarity, 0.7, 0.7},
                                        {1, 1, 3, 0.95, 0.95}};
  struct Case {
    RarityRank band;
    std::vector<std::size_t> scored;
    std::size_t winner;
  };
  for (const Case& c : {Case{2, {1, 2}, 1}, Case{kNoRarity, {0, 1, 2, 3}, 3}, Case{4, {2}, 2}, Case{0, {0, 2}, 0}}) {
    Calls seen;
    EXPECT_EQ(chosen(table, square(1, 1, c.band), &seen), c.winner) << int(c.band);
    EXPECT_EQ(seen.quick, c.scored) << int(c.band);
  }
  // No candidate of the band nor without rarity: the filter is dropped.
  Calls seen;
  EXPECT_EQ(chosen({{1, 1, 0, 0.7, 0.7}, {1, 1, 1, 0.9, 0.9}}, square(1, 1, 4), &seen), 1u);
  EXPECT_EQ(seen.quick, (std::vector<std::size_t>{0, 1}));
}

TEST(RecogniseItem, OnlyTheSixBestQuickScoresGetTheFullPass) {
  // Ties keep catalog order: of the three at 0.5 only the first two make the six.
  const std::vector<Candidate> table = {{1, 1, 0, 0.5, 0.70}, {1, 1, 0, 0.9, 0.66}, {1, 1, 0, 0.5, 0.71},
                                        {1, 1, 0, 0.8, 0.67}, {1, 1, 0, 0.5, 0.99}, {1, 1, 0, 0.6, 0.68},
                                        {1, 1, 0, 0.7, 0.69}, {1, 1, 0, 0.1, 0.98}};
  Calls seen;
  EXPECT_EQ(chosen(table, square(1, 1, 0), &seen), 2u);
  EXPECT_EQ(seen.full, (std::vector<std::size_t>{1, 3, 6, 5, 0, 2}));
}

TEST(RecogniseItem, EqualScoresKeepTheEarlierCandidate) {
  // Equal quick and full scores: the earlier catalog item.
  EXPECT_EQ(chosen({{1, 1, 0, 0.7, 0.8}, {1, 1, 0, 0.7, 0.8}}, square(1, 1, 0)), 0u);
  // The full-pass order starts from the quick ranking: a later item ranked higher there
  // keeps the lead on an equal full score.
  EXPECT_EQ(chosen({{1, 1, 0, 0.7, 0.8}, {1, 1, 0, 0.75, 0.8}}, square(1, 1, 0)), 1u);
}

TEST(RecogniseItem, CandidatesStoppedBelowTheirFloorDoNotChangeTheChoice) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> level(0, 12);  // coarse scores so that ties happen
  for (int round = 0; round < 300; ++round) {
    std::vector<Candidate> table(1 + round % 14);
    for (Candidate& c : table) {
      c.quick = 0.3 + level(rng) * 0.05;
      c.full = 0.3 + level(rng) * 0.05;
      c.cells_w = round % 3 == 0 ? 1 + rng() % 2 : 1;
    }
    const ItemCatalog catalog = catalog_of(table);
    TableScorer honest(table, false);
    TableScorer early(table, true);
    const auto expected = recognise_with({square(1, 1, 0)}, catalog, {}, honest).front();
    const auto result = recognise_with({square(1, 1, 0)}, catalog, {}, early).front();
    ASSERT_EQ(result.has_value(), expected.has_value()) << round;
    if (expected) {
      EXPECT_EQ(result->catalog_index, expected->catalog_index) << round;
      EXPECT_EQ(result->score, expected->score) << round;
    }
  }
}

TEST(RecogniseItem, CodesComeFromItemTags) {
  const std::vector<Candidate> table = {{1, 1, 0, 0.9, 0.9}};
  const ItemCatalog catalog = catalog_of(table);
  TableScorer scorer(table, false);
  const auto tagged = recognise_with({square(1, 1, 0)}, catalog, {{"item-0", "B3, U1"}}, scorer).front();
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->codes, "B3, U1");
  EXPECT_EQ(tagged->score, 0.9);
  const auto untagged = recognise_with({square(1, 1, 0)}, catalog, {{"other", "B3"}}, scorer).front();
  ASSERT_TRUE(untagged);
  EXPECT_EQ(untagged->codes, std::nullopt);
  EXPECT_EQ(recognise_with({square(1, 1, 0)}, catalog, {}, scorer).front()->codes, std::nullopt);
}

// The real matcher on a drawn square: match image at scale 0.5, a 1 x 1 item square
// of 74 screen pixels at (20, 20) maps to 37 x 37 pixels at (10, 10).
class DrawnSquare : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::uint32_t i = 0; i < 6; ++i) {
      catalog_.push_back(catalog_item("icon-" + std::to_string(i), shape_icon(38, 38, 100 + i), 1, 1, 0));
    }
  }
  MatchImage draw(std::size_t shown, std::int64_t shift_x) {
    RgbImage image = testing::flat_image(60, 60, 45, 45, 42);
    RgbaImage sized;
    sized.width = sized.height = 35;
    sized.pixels = resize_bilinear_rgba(catalog_[shown].icon.pixels, 38, 38, 35, 35);
    testing::draw_over(image, sized, 11 + shift_x, 11);
    return make_match_image(image, 0.5, 0, 0);
  }
  ItemCatalog catalog_;
  const Rect rect_{20, 20, 74, 74};
};

TEST_F(DrawnSquare, RecognisesTheDrawnIcon) {
  const MatchImage match = draw(4, 0);
  GridItem item = square(1, 1, 0);
  item.rect = rect_;
  const auto result = recognise_item(match, item, catalog_, {{"icon-4", "S1"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->catalog_index, 4u);
  EXPECT_GT(result->score, 0.95);
  EXPECT_EQ(result->codes, "S1");
  EXPECT_EQ(result->score, match_icon(match, rect_, catalog_[4], false));
}

TEST_F(DrawnSquare, FullPassFindsAShiftedIcon) {
  const MatchImage match = draw(2, 2);
  const double quick = match_icon(match, rect_, catalog_[2], true);
  const double full = match_icon(match, rect_, catalog_[2], false);
  EXPECT_LT(quick, 0.9);
  EXPECT_GT(full, 0.95);
}

TEST_F(DrawnSquare, MasksAreCachedPerSize) {
  const MatchImage match = draw(1, 0);
  match_icon(match, rect_, catalog_[1], false);
  // 38 pixels at 0.78, 0.84, 0.90 and (capped to 35) 0.96, 1.02.
  std::set<std::pair<std::uint32_t, std::uint32_t>> sizes;
  for (const auto& [size, mask] : catalog_[1].masks) sizes.insert(size);
  EXPECT_EQ(sizes, (std::set<std::pair<std::uint32_t, std::uint32_t>>{{30, 30}, {32, 32}, {34, 34}, {35, 35}}));
  const IconMask* kept = &catalog_[1].masks.begin()->second;
  match_icon(match, rect_, catalog_[1], true);
  EXPECT_EQ(catalog_[1].masks.size(), 4u);
  EXPECT_EQ(&catalog_[1].masks.begin()->second, kept);
}

// Items remember where their masks were for a square size across analyses. The memory
// must follow the masks: refitted for another image width, left behind by a copy (whose
// masks are its own) and carried by a move.
TEST_F(DrawnSquare, RememberedMasksFollowTheirItem) {
  GridItem item = square(1, 1, 0);
  item.rect = rect_;
  const ItemCatalog fresh = catalog_;
  const MatchImage narrow = draw(3, 0);
  const auto first = recognise_item(narrow, item, catalog_, {});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->catalog_index, 3u);

  // A wider image: rows of another length, the same square.
  RgbImage wide_image = testing::flat_image(90, 60, 45, 45, 42);
  for (std::uint32_t y = 0; y < 60; ++y) {
    std::copy_n(narrow.image.pixels.begin() + y * 60 * 3, 60 * 3, wide_image.pixels.begin() + y * 90 * 3);
  }
  const MatchImage wide = make_match_image(wide_image, 0.5, 0, 0);
  ItemCatalog cold = fresh;
  const auto expected = recognise_item(wide, item, cold, {});
  ASSERT_TRUE(expected);
  const auto again = recognise_item(wide, item, catalog_, {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->catalog_index, expected->catalog_index);
  EXPECT_EQ(again->score, expected->score);

  ItemCatalog copy = catalog_;
  catalog_.clear();
  catalog_.shrink_to_fit();  // the original masks are gone
  const auto from_copy = recognise_item(narrow, item, copy, {});
  ASSERT_TRUE(from_copy);
  EXPECT_EQ(from_copy->score, first->score);
  CatalogItem moved = std::move(copy[3]);
  copy.clear();
  EXPECT_EQ(match_icon(narrow, rect_, moved, false), first->score);
}

}  // namespace
}  // namespace pickwise
