#pragma once
// The game data a synthetic screen is drawn from: the catalog as the program loads it,
// the original full-size icons (the art the game draws), which items share a
// silhouette, and the followed items.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "catalog.h"
#include "collections.h"
#include "img/rgba_image.h"
#include "result.h"

namespace pickwise {

struct SynthSource {
  ItemCatalog catalog;
  std::vector<RgbaImage> art;      // decoded "icons/<icon>", catalog order
  std::vector<std::size_t> family;  // same value: same silhouette (a confusable family)
  ItemTags tags;
};

// Loads the data folder as the store (and the data root's collections.json, if any,
// for the followed items, as at start-up). The data root defaults to the data folder.
Result<SynthSource> load_synth_source(const std::filesystem::path& data_folder,
                                      const std::filesystem::path& data_root);

// Families by identical alpha channels of the original icons.
std::vector<std::size_t> silhouette_families(const std::vector<RgbaImage>& art);

}  // namespace pickwise
