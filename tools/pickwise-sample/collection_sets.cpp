#include "collection_sets.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

namespace pickwise::sample {
namespace {

struct SetTheme {
  const char* tier;
  const char* name;
  std::vector<std::string_view> kinds;     // kinds whose items may join
  std::vector<std::string_view> families;  // designed families that join whole
};

// Codes are the tier's first letter and the name's first word: every pair below gives
// a distinct code except the two Basique "Lame" sets, on purpose.
const std::vector<SetTheme>& themes() {
  static const std::vector<SetTheme> t = {
      {"Basique", "Lame du veilleur", {"dagger"}, {"lames du veilleur"}},
      {"Basique", "Trésors des marées", {"shell", "fish", "bigfish", "coin", "map"}, {}},
      {"Basique", "Herbier de la vallée", {"herb", "flower", "mushroom"}, {}},
      {"Basique", "Outils du forgeron", {"hammer", "ingot", "ore", "glove"}, {}},
      {"Basique", "Reliques de l'aube", {"rune", "orb", "idol", "candle"}, {}},
      {"Basique", "Provisions du voyageur", {"bread", "fruit", "drumstick", "bottle"}, {}},
      {"Basique", "Fioles de l'alchimiste", {"decanter", "bottle"}, {"potions"}},
      {"Basique", "Pierres précieuses brutes", {"crystal", "ore"}, {"gemmes"}},
      {"Basique", "Armurerie de la garde", {"buckler", "helmet", "spear"}, {"boucliers de la garde"}},
      {"Basique", "Lame des profondeurs", {"katana", "longsword", "bigfish"}, {}},
      {"Basique", "Souvenirs d'Erethal", {"trophy", "painting", "amulet"}, {}},
      {"Basique", "Chasse au sanglier", {"fang", "spear", "drumstick"}, {"arcs"}},
      {"Basique", "Bibliothèque oubliée", {"book", "tome", "scroll", "map"}, {}},
      {"Basique", "Pêche en eaux calmes", {"fish", "bigfish", "log"}, {}},
      {"Spéciale", "Lame écarlate", {"longsword", "dagger", "katana"}, {}},
      {"Spéciale", "Couronnes d'hiver", {"crown", "ring", "amulet"}, {}},
      {"Spéciale", "Éclats du crépuscule", {"crystal", "gem", "orb"}, {}},
      {"Spéciale", "Bestiaire des cavernes", {"skull", "bone", "fang", "egg", "mushroom"}, {}},
      {"Spéciale", "Étendards de la ligue", {"banner", "shield"}, {"étendards des maisons"}},
      {"Spéciale", "Arsenal du roi déchu", {"greataxe", "musket", "crossbow", "cuirass", "greathelm"}, {}},
      {"Spéciale", "Joyaux de la reine", {"crown", "amulet", "gem"}, {"bagues élémentaires"}},
      {"Spéciale", "Grimoires interdits", {"tome", "book", "wand", "candle"}, {}},
      {"Spéciale", "Mystères du marais", {"herb", "cauldron", "potion"}, {"amanites"}},
      {"Spéciale", "Fête des lanternes", {"lantern", "candle", "torch"}, {}},
      {"Spéciale", "Âmes errantes", {"skull", "orb", "rune", "lantern"}, {}},
      {"Spéciale", "Forge céleste", {"ingot", "hammer", "crystal", "greathelm"}, {}},
      {"Unique", "  Couronne  ancienne", {"crown", "idol", "chest"}, {}},
      {"Unique", "Œil du dragon", {"gem", "egg", "fang", "orb"}, {}},
      {"Unique", "Héritage des sept", {"ring"}, {"clés", "coffres"}},
      {"Unique", "Sceptre brisé", {"wand", "staff", "crown"}, {}},
      {"Unique", "Trône d'ébène", {"painting", "chest", "tome", "idol"}, {}},
      {"Unique", "Épave du Léviathan", {"bigfish", "spyglass", "map", "chest"}, {}},
      {"Unique", "Miroir des âmes", {"orb", "amulet", "candle"}, {}},
      {"Unique", "Cœur de la montagne", {"ore", "crystal", "ingot"}, {}},
      {"Unique", "Larmes d'Ysolde", {"potion", "flower", "ring"}, {}},
      {"Unique", "Dernier serment", {"longsword", "shield", "banner"}, {}},
      {"Additionnelle", "Curiosités du bazar", {"pouch", "coin", "bottle", "egg"}, {}},
      {"Additionnelle", "Trophées de chasse", {"fang", "trophy", "skull", "bow"}, {}},
      {"Additionnelle", "Babioles du grenier", {"candle", "boot", "glove", "book"}, {}},
      {"Additionnelle", "Rebuts de la mine", {"ore", "hammer", "lantern"}, {}},
      {"Additionnelle", "Merveilles marines", {"shell", "fish", "spyglass"}, {}},
      {"Additionnelle", "Butin des brigands", {"dagger", "pouch", "key", "musket"}, {}},
      {"Additionnelle", "Jardins suspendus", {"flower", "fruit", "amphora"}, {}},
      {"Additionnelle", "Artefacts nains", {"hammer", "ingot", "greataxe", "rune"}, {}},
      {"Additionnelle", "Offrandes du temple", {"idol", "candle", "amphora", "trophy"}, {}},
      {"Additionnelle", "Collection d'automne", {"mushroom", "fruit", "log", "feather"}, {}},
  };
  return t;
}

// Ids that no icon carries: the readers skip them, the menu shows no picture.
struct MissingEntry {
  std::size_t set;
  const char* id;
  const char* name;
};
constexpr MissingEntry kMissing[] = {
    {4, "itm_relic_lost_001", "Relique égarée"},
    {27, "itm_dragon_eye_000", "Œil de dragon (fragment)"},
    {41, "itm_brigand_map", "Carte des brigands"},
};

std::uint32_t random_count(Rng& rng) {
  const double r = rng.unit();
  if (r < 0.6) return 1;
  if (r < 0.85) return static_cast<std::uint32_t>(2 + rng.below(4));
  if (r < 0.97) return 10;
  return 25;
}

}  // namespace

std::vector<CollectionSetPlan> plan_collection_sets(const CatalogPlan& catalog, std::uint64_t seed) {
  std::vector<CollectionSetPlan> sets;
  std::vector<std::size_t> used;  // catalog indexes already in some set, in order
  std::set<std::size_t> used_set;
  for (std::size_t s = 0; s < themes().size(); ++s) {
    const SetTheme& theme = themes()[s];
    Rng rng(mix_seed(seed, 40, s));
    CollectionSetPlan set{theme.tier, theme.name, {}};
    std::vector<std::size_t> picks;
    auto add = [&](std::size_t i) {
      if (std::find(picks.begin(), picks.end(), i) == picks.end()) picks.push_back(i);
    };
    for (std::string_view family : theme.families) {
      for (std::size_t i = 0; i < catalog.items.size(); ++i) {
        if (catalog.items[i].family == family) add(i);
      }
    }
    // Candidates of the theme's kinds; collectibles weigh four times as much.
    std::vector<std::size_t> pool;
    for (std::size_t i = 0; i < catalog.items.size(); ++i) {
      const PlannedItem& item = catalog.items[i];
      if (!item.family.empty()) continue;
      if (std::find(theme.kinds.begin(), theme.kinds.end(), item.kind->key) == theme.kinds.end()) continue;
      const bool collectible = item.type.state == OptionalText::State::Text && item.type.text == "Collectible";
      for (int w = 0; w < (collectible ? 4 : 1); ++w) pool.push_back(i);
    }
    const std::size_t target = picks.size() + 3 + rng.below(6);
    for (int guard = 0; picks.size() < target && !pool.empty() && guard < 200; ++guard) {
      // Now and then an item some earlier set already holds.
      if (!used.empty() && rng.chance(0.15)) {
        const std::size_t i = used[rng.below(used.size())];
        if (std::find(theme.kinds.begin(), theme.kinds.end(), catalog.items[i].kind->key) != theme.kinds.end()) {
          add(i);
          continue;
        }
      }
      add(pool[rng.below(pool.size())]);
    }
    for (std::size_t i : picks) {
      set.items.push_back({catalog.items[i].stem, catalog.items[i].name, random_count(rng)});
      if (used_set.insert(i).second) used.push_back(i);
    }
    // The real lists hold the odd item twice; readers count it once.
    if (s == 12 && !set.items.empty()) set.items.push_back(set.items.front());
    for (const MissingEntry& m : kMissing) {
      if (m.set == s) set.items.insert(set.items.begin() + set.items.size() / 2, {m.id, m.name, 1});
    }
    sets.push_back(std::move(set));
  }
  return sets;
}

std::string collection_sets_json(const std::vector<CollectionSetPlan>& sets) {
  nlohmann::ordered_json root = nlohmann::ordered_json::array();
  for (const CollectionSetPlan& set : sets) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const SetEntry& e : set.items) {
      items.push_back({{"id", e.id}, {"name", e.name}, {"count", e.count}});
    }
    root.push_back({{"tier", set.tier}, {"set", set.name}, {"items", std::move(items)}});
  }
  return root.dump(2) + "\n";
}

}  // namespace pickwise::sample
