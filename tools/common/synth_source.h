#pragma once
// The game data a synthetic screen is drawn from: the store (whose full-size icons are
// the art the game draws), the catalog as the program loads it, which items share a
// silhouette, and the followed items.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "data/catalog.h"
#include "data/collections.h"
#include "img/rgba_image.h"
#include "base/result.h"
#include "vfs/vfs.h"

namespace pickwise {

struct SynthSource {
  Vfs store;
  ItemCatalog catalog;
  std::vector<std::size_t> family;  // same value: same silhouette (a confusable family)
  ItemTags tags;
};

// Loads the data folder as the store (and the data root's collections.json, if any,
// for the followed items, as at start-up). The data root defaults to the data folder.
Result<SynthSource> load_synth_source(const std::filesystem::path& data_folder,
                                      const std::filesystem::path& data_root);

// The same from a store already read.
Result<SynthSource> make_synth_source(Vfs store, const std::filesystem::path& data_root);

// The full-size icon of a catalog item, decoded from the store; nothing when the index
// or the entry is bad.
std::optional<RgbaImage> load_item_art(const SynthSource& source, std::size_t index);

// Families by identical alpha channels of the icons.
std::vector<std::size_t> silhouette_families(const ItemCatalog& catalog);

}  // namespace pickwise
