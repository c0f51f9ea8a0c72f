#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>

#include "detect/icon_placements.h"
#include "detect/match_icon.h"
#include "detect/placement_score.h"

namespace pickwise {
namespace {

struct Scored {
  std::size_t index = 0;
  double score = -1.0;
  QuickMemo memo;
};

// The best kFullPassCandidates of the quick pass, as a stable sort of every candidate
// by score (highest first) would list them: candidates arrive in catalog order and a
// newcomer goes after every kept one with the same score.
class QuickRanking {
 public:
  // Below this a candidate cannot enter the ranking (an equal score comes too late).
  double floor() const { return kept_.size() < kFullPassCandidates ? -HUGE_VAL : kept_.back().score; }

  void add(std::size_t index, double score, const QuickMemo& memo) {
    if (kept_.size() == kFullPassCandidates && !(score > kept_.back().score)) return;
    const auto at = std::upper_bound(kept_.begin(), kept_.end(), score,
                                     [](double s, const Scored& kept) { return s > kept.score; });
    kept_.insert(at, Scored{index, score, memo});
    if (kept_.size() > kFullPassCandidates) kept_.pop_back();
  }

  const std::vector<Scored>& kept() const { return kept_; }

 private:
  std::vector<Scored> kept_;
};

enum class Stage { same_size, one_off };

// Candidates whose masks are looked up together, so that the lookups' cache misses overlap.
constexpr std::size_t kCandidateBlock = 48;
// How many candidates ahead of its turn a candidate's masks are fetched: far enough for
// memory to answer, near enough that they are still in the cache when their turn comes.
constexpr std::size_t kFetchAhead = 2;

// The catalog items of a stage for a square of cw x ch cells, in catalog order.
std::vector<std::size_t> stage_candidates(const ItemCatalog& catalog, Stage stage, std::int64_t cw, std::int64_t ch) {
  std::vector<std::size_t> list;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const bool w = catalog[i].cells_w == cw;
    const bool h = catalog[i].cells_h == ch;
    if (stage == Stage::same_size ? (w && h) : (w != h)) list.push_back(i);
  }
  return list;
}

// The candidates of the item's band and those without rarity; all of them when the band
// is unknown or none matches.
std::vector<std::size_t> narrow_by_rarity(const ItemCatalog& catalog, std::vector<std::size_t> list, RarityRank band) {
  if (band == kNoRarity) return list;
  std::vector<std::size_t> narrowed;
  for (const std::size_t i : list) {
    if (catalog[i].rarity_rank == kNoRarity || catalog[i].rarity_rank == band) narrowed.push_back(i);
  }
  return narrowed.empty() ? list : narrowed;
}

// Runs one stage for the pending items: quick pass candidate by candidate over every
// item sharing the candidates, then each item's full pass and threshold.
void run_stage(Stage stage, const std::vector<GridItem>& items, std::vector<std::size_t> pending,
               const ItemCatalog& catalog, CandidateScorer& scorer, std::vector<std::optional<Scored>>& chosen) {
  const double threshold = stage == Stage::same_size ? kSameSizeThreshold : kOneOffThreshold;
  // Items with the same footprint, band and square size share candidates and geometry.
  using Key = std::tuple<std::int64_t, std::int64_t, RarityRank, std::int32_t, std::int32_t>;
  std::map<Key, std::vector<std::size_t>> groups;
  for (const std::size_t i : pending) {
    const GridItem& item = items[i];
    groups[Key{item.cells_w, item.cells_h, item.rarity, item.rect.w, item.rect.h}].push_back(i);
  }
  for (const auto& [key, members] : groups) {
    const auto& [cw, ch, band, w, h] = key;
    const std::vector<std::size_t> pool = narrow_by_rarity(catalog, stage_candidates(catalog, stage, cw, ch), band);
    if (pool.empty()) continue;

    // Each candidate is scored for every item at once, so that its masks are read once;
    // each item still sees the candidates in order.
    std::vector<QuickRanking> rankings(members.size());
    std::vector<QuickMemo> memos(members.size());
    std::vector<double> floors(members.size());
    std::vector<double> scores(members.size());
    for (std::size_t block = 0; block < pool.size(); block += kCandidateBlock) {
      const std::size_t block_end = std::min(pool.size(), block + kCandidateBlock);
      // The block's masks are looked up together, and each candidate's data is fetched a
      // little before its turn.
      scorer.coming(members[0], std::span<const std::size_t>(pool).subspan(block, block_end - block));
      for (std::size_t c = block; c < std::min(block_end, block + kFetchAhead); ++c) scorer.soon(members[0], pool[c]);
      for (std::size_t c = block; c < block_end; ++c) {
        if (c + kFetchAhead < block_end) scorer.soon(members[0], pool[c + kFetchAhead]);
        for (std::size_t m = 0; m < members.size(); ++m) floors[m] = rankings[m].floor();
        scorer.quick_all(members, pool[c], floors, memos, scores);
        for (std::size_t m = 0; m < members.size(); ++m) rankings[m].add(pool[c], scores[m], memos[m]);
      }
    }

    for (std::size_t m = 0; m < members.size(); ++m) {
      // Only a score above every earlier one can come first of a stable sort.
      std::optional<Scored> first;
      for (const Scored& kept : rankings[m].kept()) {
        const double floor = first ? first->score : -HUGE_VAL;
        const double score = scorer.full(members[m], kept.index, floor, kept.memo);
        if (!first || score > first->score) first = Scored{kept.index, score, kept.memo};
      }
      if (first && first->score >= threshold) chosen[members[m]] = first;
    }
  }
}

// Scores candidates with the icon matcher, keeping each candidate's scaled icons for
// the square size in use (items sharing candidates share their size).
class IconScorer final : public CandidateScorer {
 public:
  IconScorer(const MatchImage& match, const std::vector<GridItem>& items, ItemCatalog& catalog)
      : match_(match), catalog_(catalog), steps_(catalog.size()), steps_size_(catalog.size()) {
    squares_.reserve(items.size());
    for (const GridItem& item : items) squares_.push_back(map_square(match, item.rect));
  }

  // Every score is exact: stopping a placement early costs more than it saves.
  double quick(std::size_t item, std::size_t candidate, double, QuickMemo& memo) override {
    return quick_pass(match_, squares_[item], steps_for(item, candidate), memo);
  }
  void quick_all(std::span<const std::size_t> items, std::size_t candidate, std::span<const double> floors,
                 std::span<QuickMemo> memos, std::span<double> scores) override {
    if (items.empty()) return;
    batch_squares_.clear();
    for (const std::size_t item : items) {
      const ItemSquare& square = squares_[item];
      if (square.ws != squares_[items[0]].ws || square.hs != squares_[items[0]].hs) {
        // Squares of other sizes have masks of their own: one by one.
        CandidateScorer::quick_all(items, candidate, floors, memos, scores);
        return;
      }
      batch_squares_.push_back(square);
    }
    quick_passes(match_, batch_squares_, steps_for(items[0], candidate), memos, scores);
  }
  // Finds every candidate's masks up front, where the lookups overlap instead of each
  // waiting for memory in turn.
  void coming(std::size_t item, std::span<const std::size_t> candidates) override {
    for (const std::size_t candidate : candidates) steps_for(item, candidate);
  }
  void soon(std::size_t item, std::size_t candidate) override {
    const ScaleSteps& steps = steps_for(item, candidate);
    for (std::size_t k = 0; k < steps.icons.size(); ++k) {
      if (steps.same_as[k] == k) prefetch_mask(*steps.icons[k].mask);
    }
  }
  double full(std::size_t item, std::size_t candidate, double, const QuickMemo& memo) override {
    return full_pass(match_, squares_[item], catalog_[candidate], steps_for(item, candidate), memo);
  }

 private:
  const ScaleSteps& steps_for(std::size_t item, std::size_t candidate) {
    const ItemSquare& square = squares_[item];
    auto& [w, h, known] = steps_size_[candidate];
    if (!known || w != square.ws || h != square.hs) {
      steps_[candidate] = scale_steps(catalog_[candidate], match_, square.ws, square.hs);
      w = square.ws;
      h = square.hs;
      known = true;
    }
    return steps_[candidate];
  }

  const MatchImage& match_;
  ItemCatalog& catalog_;
  std::vector<ItemSquare> squares_;
  std::vector<ItemSquare> batch_squares_;  // kept from call to call
  std::vector<ScaleSteps> steps_;
  std::vector<std::tuple<double, double, bool>> steps_size_;
};

}  // namespace

std::vector<std::optional<Recognition>> recognise_with(const std::vector<GridItem>& items, const ItemCatalog& catalog,
                                                       const ItemTags& tags, CandidateScorer& scorer) {
  std::vector<std::optional<Scored>> chosen(items.size());
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < items.size(); ++i) pending.push_back(i);
  run_stage(Stage::same_size, items, pending, catalog, scorer, chosen);
  // Items without a same-size match (or without same-size candidates) try the items
  // matching one side of the square.
  pending.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!chosen[i]) pending.push_back(i);
  }
  run_stage(Stage::one_off, items, pending, catalog, scorer, chosen);

  std::vector<std::optional<Recognition>> results(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!chosen[i]) continue;
    Recognition recognition{chosen[i]->index, chosen[i]->score, std::nullopt};
    if (!tags.empty()) {
      const auto tag = tags.find(catalog[chosen[i]->index].record.slug);
      if (tag != tags.end()) recognition.codes = tag->second;
    }
    results[i] = std::move(recognition);
  }
  return results;
}

std::vector<std::optional<Recognition>> recognise_items(const MatchImage& match, const std::vector<GridItem>& items,
                                                        ItemCatalog& catalog, const ItemTags& tags) {
  IconScorer scorer(match, items, catalog);
  return recognise_with(items, catalog, tags, scorer);
}

std::optional<Recognition> recognise_item(const MatchImage& match, const GridItem& grid_item, ItemCatalog& catalog,
                                          const ItemTags& tags) {
  return recognise_items(match, {grid_item}, catalog, tags).front();
}

}  // namespace pickwise
