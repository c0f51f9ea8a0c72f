#include "common/synth_source.h"

#include <map>
#include <string>
#include <utility>

#include "img/decode.h"
#include "vfs/vfs.h"

namespace pickwise {

std::vector<std::size_t> silhouette_families(const std::vector<RgbaImage>& art) {
  using Key = std::pair<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>>;
  std::map<Key, std::size_t> ids;
  std::vector<std::size_t> family;
  family.reserve(art.size());
  for (const RgbaImage& icon : art) {
    Key key{{icon.width, icon.height}, {}};
    key.second.reserve(icon.pixels.size() / 4);
    for (std::size_t i = 3; i < icon.pixels.size(); i += 4) key.second.push_back(icon.pixels[i]);
    auto [it, added] = ids.emplace(std::move(key), ids.size());
    family.push_back(it->second);
  }
  return family;
}

Result<SynthSource> load_synth_source(const std::filesystem::path& data_folder,
                                      const std::filesystem::path& data_root) {
  std::optional<Vfs> store = load_directory(data_folder);
  if (!store) return Failure{"cannot read the data folder " + data_folder.string()};
  Result<ItemCatalog> catalog = load_catalog(*store);
  if (!catalog) return Failure{catalog.error()};

  SynthSource source;
  source.catalog = std::move(catalog.value());
  source.art.reserve(source.catalog.size());
  for (const CatalogItem& item : source.catalog) {
    const std::string name = "icons/" + item.record.icon;
    std::optional<Bytes> bytes = store->read(name);
    std::optional<RgbaImage> art = bytes ? decode_image(*bytes) : std::nullopt;
    if (!art) return Failure{name + " introuvable"};
    source.art.push_back(std::move(*art));
  }
  source.family = silhouette_families(source.art);

  const std::filesystem::path root = data_root.empty() ? data_folder : data_root;
  Result<LoadedItemTags> tags = build_item_tags(root / "data", source.catalog, *store);
  if (!tags) return Failure{tags.error()};
  source.tags = std::move(tags->tags);
  return source;
}

}  // namespace pickwise
