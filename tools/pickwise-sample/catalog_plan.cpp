#include "catalog_plan.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "families.h"
#include "french_names.h"
#include "icon_similarity.h"

namespace pickwise::sample {
namespace {

constexpr int kLookTries = 16;      // looks tried before settling
constexpr int kStubbornTries = 64;  // for an item whose every look so far had a twin

std::string kind_type(std::string_view kind) {
  static const std::map<std::string_view, const char*> types = {
      {"longsword", "Weapon"},    {"dagger", "Weapon"},   {"staff", "Weapon"},      {"spear", "Weapon"},
      {"greataxe", "Weapon"},     {"bow", "Weapon"},      {"crossbow", "Weapon"},   {"musket", "Weapon"},
      {"katana", "Weapon"},       {"hammer", "Weapon"},   {"wand", "Weapon"},       {"helmet", "Armor"},
      {"boot", "Armor"},          {"buckler", "Armor"},   {"glove", "Armor"},       {"shield", "Armor"},
      {"cuirass", "Armor"},       {"greathelm", "Armor"}, {"potion", "Consumable"}, {"bottle", "Consumable"},
      {"decanter", "Consumable"}, {"fruit", "Food"},      {"mushroom", "Food"},     {"fish", "Food"},
      {"drumstick", "Food"},      {"bread", "Food"},      {"bigfish", "Food"},      {"egg", "Food"},
      {"gem", "Material"},        {"ore", "Material"},    {"ingot", "Material"},    {"crystal", "Material"},
      {"herb", "Material"},       {"flower", "Material"}, {"feather", "Material"},  {"bone", "Material"},
      {"fang", "Material"},       {"shell", "Material"},  {"log", "Material"},      {"ring", "Jewelry"},
      {"amulet", "Jewelry"},      {"crown", "Jewelry"},   {"key", "Key"},           {"coin", "Currency"},
      {"scroll", "Document"},     {"book", "Document"},   {"map", "Document"},      {"tome", "Document"},
      {"lantern", "Tool"},        {"candle", "Tool"},     {"torch", "Tool"},        {"spyglass", "Tool"},
      {"cauldron", "Tool"},
  };
  const auto it = types.find(kind);
  return it == types.end() ? "Trinket" : it->second;
}

double collectible_share(const std::string& type) {
  if (type == "Trinket") return 0.55;
  if (type == "Document" || type == "Jewelry") return 0.35;
  if (type == "Material") return 0.25;
  return 0.15;
}

OptionalText text(std::string s) { return {OptionalText::State::Text, std::move(s)}; }

OptionalText random_rarity(Rng& rng) {
  static const char* const odd[] = {"common", "Rare", "Mythic", "epic", "Legendary ", "Commun", ""};
  const double r = rng.unit();
  if (r < 0.37) return text("Common");
  if (r < 0.61) return text("Uncommon");
  if (r < 0.77) return text("Epic");
  if (r < 0.86) return text("Legendary");
  if (r < 0.92) return text("Exotic");
  if (r < 0.95) return {OptionalText::State::Null, {}};
  if (r < 0.97) return {OptionalText::State::Absent, {}};
  return text(rng.pick(odd));
}

OptionalText random_type(std::string_view kind, Rng& rng) {
  static const char* const odd[] = {"Quest", "Misc", "collectible", "Collectibles"};
  const std::string base = kind_type(kind);
  const double r = rng.unit();
  if (r < 0.03) return {OptionalText::State::Null, {}};
  if (r < 0.045) return {OptionalText::State::Absent, {}};
  if (r < 0.065) return text(rng.pick(odd));
  if (rng.chance(collectible_share(base))) return text("Collectible");
  return text(base);
}

// An icon as the screen compares it: a coarse signature to rule out most pairs fast
// and the finer one that decides.
struct ScreenedIcon {
  IconSignature coarse;
  IconSignature fine;
};

constexpr int kCoarsePixelsPerCell = 10;
constexpr double kCoarseMargin = 0.2;  // coarse similarity runs at most this far below the fine one

ScreenedIcon screened(const Drawing& drawing) {
  return {IconSignature(render(drawing, kCoarsePixelsPerCell)), IconSignature(render(drawing, kScreenPixelsPerCell))};
}

// The icons accepted so far, by footprint, to compare a new look against.
class IconScreen {
 public:
  // Highest similarity of the icon to any accepted icon of its footprint; the search
  // may stop early once it reaches stop_at.
  double closest(const ScreenedIcon& icon, double stop_at = 2.0) const {
    double best = -1;
    const auto it = groups_.find({icon.fine.width(), icon.fine.height()});
    if (it == groups_.end()) return best;
    for (const ScreenedIcon& other : it->second) {
      const bool coarse_ok = icon.coarse.usable() && other.coarse.usable();
      if (coarse_ok && icon.coarse.similarity(other.coarse) < std::max(best, kSimilarityLimit - 0.3) - kCoarseMargin) {
        continue;
      }
      best = std::max(best, icon.fine.similarity(other.fine));
      if (best >= stop_at) break;
    }
    return best;
  }
  void accept(ScreenedIcon icon) {
    const std::pair<int, int> key{icon.fine.width(), icon.fine.height()};
    groups_[key].push_back(std::move(icon));
  }

 private:
  std::map<std::pair<int, int>, std::vector<ScreenedIcon>> groups_;
};

bool splits(const Kind& kind, const Drawing& drawing) {
  if (kind.cells_w == 1 && kind.cells_h == 1) return false;
  return splits_on_middle(render(drawing, kMatchPixelsPerCell), kind.cells_w, kind.cells_h);
}

// The designed families go first: they are fixed, the random looks make way for them.
void place_families(CatalogPlan& plan, IconScreen& screen, std::vector<PlannedItem>& items) {
  for (const Family& family : designed_families()) {
    const Kind& kind = kind_named(family.kind);
    for (const FamilyMember& m : family.members) {
      PlannedItem item;
      item.name = m.name;
      item.rarity = text(m.rarity);
      item.kind = &kind;
      item.look = m.look;
      item.family = std::string(family.key);
      const Drawing drawing = draw_look(kind, m.look);
      ScreenedIcon icon = screened(drawing);
      if (splits(kind, drawing)) ++plan.split_icons;
      plan.closest = std::max(plan.closest, screen.closest(icon));
      screen.accept(std::move(icon));
      items.push_back(std::move(item));
    }
  }
}

// A look for one more item of the kind that is not a twin of an icon already placed.
Look distinct_look(const Kind& kind, Rng& rng, const IconScreen& screen, CatalogPlan& plan) {
  Look best_look;
  double best_score = 1e9;
  for (int attempt = 0; attempt < kStubbornTries; ++attempt) {
    const Look look = random_look(kind, rng);
    const Drawing drawing = draw_look(kind, look);
    // A split icon is worse than any look-alike. The first tries stop at the first
    // twin found; after them every try is measured fully and the least close wins.
    const bool stubborn = attempt >= kLookTries;
    const double score =
        splits(kind, drawing) ? 2.0 : screen.closest(screened(drawing), stubborn ? 2.0 : kSimilarityLimit);
    if (score < kSimilarityLimit) return look;
    ++plan.rerolled_looks;
    if (stubborn && score < best_score) {
      best_score = score;
      best_look = look;
    }
  }
  if (best_score >= 2.0) ++plan.split_icons;
  return best_look;
}

// The random items, kinds interleaved, each screened against everything before it.
void place_random_items(std::uint64_t seed, CatalogPlan& plan, IconScreen& screen, std::vector<PlannedItem>& items) {
  std::vector<const Kind*> order;
  for (const Kind& kind : all_kinds()) {
    for (int i = 0; i < kind.weight; ++i) order.push_back(&kind);
  }
  Rng shuffle_rng(mix_seed(seed, 1));
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[shuffle_rng.below(i)]);

  for (std::size_t n = 0; n < order.size(); ++n) {
    const Kind& kind = *order[n];
    Rng rng(mix_seed(seed, 2, n));
    PlannedItem item;
    item.kind = &kind;
    item.look = distinct_look(kind, rng, screen, plan);
    ScreenedIcon icon = screened(draw_look(kind, item.look));
    const double closest = screen.closest(icon);
    if (closest >= kSimilarityLimit) ++plan.unresolved;
    plan.closest = std::max(plan.closest, closest);
    screen.accept(std::move(icon));
    items.push_back(std::move(item));
  }
}

// Names, rarities, types, slugs, stems and record forms, in file order.
void fill_records(std::vector<PlannedItem>& items, Rng& rng) {
  std::set<std::string> names, slugs;
  std::map<std::string_view, int> per_kind;
  for (PlannedItem& item : items) {
    if (item.family.empty()) {
      for (int t = 0; t < 24; ++t) {
        item.name = item_name(item.kind->key, rng);
        if (!names.count(item.name)) break;
      }
      item.rarity = random_rarity(rng);
      item.type = random_type(item.kind->key, rng);
    } else {
      item.type = text(rng.chance(0.6) ? "Collectible" : kind_type(item.kind->key));
    }
    names.insert(item.name);
    std::string slug = slugify(item.name);
    for (int k = 2; slugs.count(slug); ++k) slug = slugify(item.name) + "-" + std::to_string(k);
    slugs.insert(slug);
    item.slug = slug;
    char stem[64];
    std::snprintf(stem, sizeof stem, "itm_%s_%03d", std::string(item.kind->key).c_str(), ++per_kind[item.kind->key]);
    item.stem = stem;
    const double f = rng.unit();
    item.form = f < 0.012 ? RecordForm::Positional : f < 0.07 ? RecordForm::ObjectExtras : RecordForm::Object;
    item.value = static_cast<std::uint32_t>(5 + rng.below(5000));
  }
}

// Two items take the slug and name of an earlier one of their kind: the game lists
// some objects twice, with two icons.
void share_two_slugs(std::vector<PlannedItem>& items) {
  for (std::size_t from : {std::size_t{100}, std::size_t{600}}) {
    if (from >= items.size()) continue;
    for (std::size_t j = from + 1; j < items.size(); ++j) {
      if (items[j].kind == items[from].kind && items[j].family.empty()) {
        items[j].slug = items[from].slug;
        items[j].name = items[from].name;
        break;
      }
    }
  }
}

}  // namespace

CatalogPlan plan_catalog(std::uint64_t seed) {
  CatalogPlan plan;
  IconScreen screen;
  std::vector<PlannedItem> items;
  place_families(plan, screen, items);
  place_random_items(seed, plan, screen, items);
  // File order mixes everything; names, records and stems follow it.
  Rng rng(mix_seed(seed, 3));
  for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[rng.below(i)]);
  fill_records(items, rng);
  share_two_slugs(items);
  plan.items = std::move(items);
  return plan;
}

}  // namespace pickwise::sample
