#include "pack_check.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <map>

#include "data/catalog.h"
#include "data/collections.h"
#include "common/png_write.h"
#include "info/info_content.h"
#include "data/settings.h"
#include "data/hotkey_label.h"
#include "text/join.h"

namespace pickwise {

namespace fs = std::filesystem;

Result<Vfs> open_data(const fs::path& dir_or_pack) {
  std::error_code ec;
  if (fs::is_directory(dir_or_pack, ec)) {
    auto store = load_directory(dir_or_pack);
    if (!store) return Failure{dir_or_pack.string() + " illisible"};
    return std::move(*store);
  }
  auto bytes = read_file(dir_or_pack);
  if (!bytes) return Failure{dir_or_pack.string() + " introuvable"};
  auto store = parse_pack(*bytes);
  if (!store) return Failure{"données endommagées"};
  return std::move(*store);
}

namespace {

std::string format(const char* pattern, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

std::string catalog_summary(const ItemCatalog& catalog) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> by_footprint;
  std::array<std::size_t, 6> by_rarity{};
  for (const auto& item : catalog) {
    ++by_footprint[{item.cells_w, item.cells_h}];
    ++by_rarity[item.rarity_rank];
  }
  std::vector<std::string> footprints;
  for (const auto& [size, count] : by_footprint) footprints.push_back(format("%ux%u %zu", size.first, size.second, count));
  static constexpr const char* kRarityNames[] = {"Common", "Uncommon", "Epic", "Legendary", "Exotic", "sans rareté"};
  std::vector<std::string> rarities;
  for (std::size_t rank = 0; rank < by_rarity.size(); ++rank) rarities.push_back(format("%s %zu", kRarityNames[rank], by_rarity[rank]));
  return format("objets : %zu\n", catalog.size()) + "  emprise : " + join(footprints, " · ") + "\n  rareté : " + join(rarities, " · ") + "\n";
}

std::string sets_summary(const std::vector<CollectionSet>& sets) {
  std::map<std::string, std::size_t> by_tier;
  for (const auto& set : sets) ++by_tier[set.code.substr(0, 1)];
  std::vector<std::string> tiers;
  for (const auto& [tier, count] : by_tier) tiers.push_back(format("%s %zu", tier.c_str(), count));
  std::string out = format("ensembles : %zu", sets.size());
  if (!tiers.empty()) out += " (" + join(tiers, " · ") + ")";
  return out + "\n";
}

std::string tags_summary(const LoadedItemTags& loaded) {
  const char* source = loaded.source == TagSource::user_collections  ? "collections.json"
                       : loaded.source == TagSource::collection_sets ? "collection-sets.json"
                                                                     : "objets Collectible";
  std::size_t with_codes = 0;
  for (const auto& [slug, codes] : loaded.tags) with_codes += codes.empty() ? 0 : 1;
  return format("objets suivis : %zu (source : %s, %zu avec codes)\n", loaded.tags.size(), source, with_codes);
}

std::string info_summary(const std::optional<InfoData>& info) {
  if (!info) return "information : indisponible\n";
  std::size_t pages = 0;
  for (const auto& section : info->sections) pages += section.pages.size();
  return format("information : %zu sections, %zu pages\n", info->sections.size(), pages);
}

std::string settings_summary(const std::optional<fs::path>& data_root) {
  if (!data_root) return "réglages : aucune racine de données (--data-root), défauts\n";
  const auto data_dir = *data_root / "data";
  const auto file = read_settings_file(data_dir);
  const AppSettings settings = file.value_or(default_settings());
  std::string out = format("réglages : %s (%s)\n", settings_path(data_dir).lexically_normal().string().c_str(),
                           file ? "fichier" : "défauts");
  const auto& keys = settings.hotkeys;
  out += "  raccourcis : pick " + hotkey_label(keys.pick.mods, keys.pick.vk) + " · toggle " +
         hotkey_label(keys.toggle.mods, keys.toggle.vk) + " · quit " + hotkey_label(keys.quit.mods, keys.quit.vk) +
         " · guide " + hotkey_label(keys.guide.mods, keys.guide.vk) + "\n";
  out += "  filtre : ";
  if (settings.filter.empty()) out += "toutes les collections";
  for (std::size_t i = 0; i < settings.filter.size(); ++i) out += (i ? ", " : "") + settings.filter[i];
  return out + "\n";
}

}  // namespace

Result<std::string> check_data(const fs::path& dir_or_pack, const std::optional<fs::path>& data_root) {
  const auto start = std::chrono::steady_clock::now();
  auto store = open_data(dir_or_pack);
  if (!store) return Failure{store.error()};
  auto catalog = load_catalog(*store);
  if (!catalog) return Failure{catalog.error()};
  auto tags = data_root ? build_item_tags(*data_root / "data", *catalog, *store) : build_store_item_tags(*catalog, *store);
  if (!tags) return Failure{tags.error()};
  const auto sets = load_collection_sets(*store);
  const auto info = load_info_content(*store);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::string out = format("données : %s (%zu entrées)\n", dir_or_pack.string().c_str(), store->entries().size());
  out += catalog_summary(*catalog);
  out += sets_summary(sets);
  out += tags_summary(*tags);
  out += info_summary(info);
  out += settings_summary(data_root);
  out += format("chargement : %.3f s\n", seconds);
  return out;
}

}  // namespace pickwise
