#pragma once
// What the fuzz targets share: their input as text or bytes, and the small data folder
// (fuzz/data) that stands in for the game's data where a target needs a store or a catalog.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/catalog.h"
#include "data/collections.h"
#include "vfs/vfs.h"

namespace pickwise::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline Bytes as_bytes(const std::uint8_t* data, std::size_t size) { return Bytes(data, data + size); }

// The fuzz data folder as a store, read once.
const Vfs& data_store();

// The store with one entry replaced by the input.
Vfs store_with(std::string name, const std::uint8_t* data, std::size_t size);

// The catalog of the fuzz data folder and the items it follows, loaded once; the mask
// caches grow as analyses need them.
ItemCatalog& data_catalog();
const ItemTags& data_tags();

// Stops the run when a property the code promises does not hold.
void require(bool holds, const char* what);

}  // namespace pickwise::fuzz
