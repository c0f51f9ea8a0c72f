#include "common/synth_source.h"

#include <map>
#include <string>
#include <utility>

#include "img/decode.h"

namespace pickwise {

std::vector<std::size_t> silhouette_families(const ItemCatalog& catalog) {
  using Key = std::pair<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>>;
  std::map<Key, std::size_t> ids;
  std::vector<std::size_t> family;
  family.reserve(catalog.size());
  for (const CatalogItem& item : catalog) {
    // The scaled icons filter every channel alike, so equal alpha stays equal.
    Key key{{item.icon.width, item.icon.height}, {}};
    key.second.reserve(item.icon.pixels.size() / 4);
    for (std::size_t i = 3; i < item.icon.pixels.size(); i += 4) key.second.push_back(item.icon.pixels[i]);
    auto [it, added] = ids.emplace(std::move(key), ids.size());
    family.push_back(it->second);
  }
  return family;
}

Result<SynthSource> load_synth_source(const std::filesystem::path& data_folder,
                                      const std::filesystem::path& data_root) {
  std::optional<Vfs> store = load_directory(data_folder);
  if (!store) return Failure{"cannot read the data folder " + data_folder.string()};
  return make_synth_source(std::move(*store), data_root.empty() ? data_folder : data_root);
}

Result<SynthSource> make_synth_source(Vfs store, const std::filesystem::path& data_root) {
  Result<ItemCatalog> catalog = load_catalog(store);
  if (!catalog) return Failure{catalog.error()};

  SynthSource source;
  source.store = std::move(store);
  source.catalog = std::move(catalog.value());
  source.family = silhouette_families(source.catalog);

  Result<LoadedItemTags> tags = build_item_tags(data_root / "data", source.catalog, source.store);
  if (!tags) return Failure{tags.error()};
  source.tags = std::move(tags->tags);
  return source;
}

std::optional<RgbaImage> load_item_art(const SynthSource& source, std::size_t index) {
  if (index >= source.catalog.size()) return std::nullopt;
  std::optional<Bytes> bytes = source.store.read("icons/" + source.catalog[index].record.icon);
  if (!bytes) return std::nullopt;
  return decode_image(*bytes);
}

}  // namespace pickwise
