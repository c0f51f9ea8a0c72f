#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace pickwise::fuzz {

const Vfs& data_store() {
  static const Vfs store = [] {
    auto loaded = load_directory(PICKWISE_FUZZ_DATA);
    require(loaded.has_value(), "the fuzz data folder " PICKWISE_FUZZ_DATA " is readable");
    return std::move(*loaded);
  }();
  return store;
}

Vfs store_with(std::string name, const std::uint8_t* data, std::size_t size) {
  auto entries = data_store().copy_entries();
  entries[std::move(name)] = as_bytes(data, size);
  return Vfs(std::move(entries));
}

ItemCatalog& data_catalog() {
  static ItemCatalog catalog = [] {
    auto loaded = load_catalog(data_store(), 1);
    require(loaded.ok(), "the fuzz data folder holds a valid catalog");
    return std::move(*loaded);
  }();
  return catalog;
}

const ItemTags& data_tags() {
  static const ItemTags tags = [] {
    auto loaded = build_store_item_tags(data_catalog(), data_store());
    require(loaded.ok(), "the fuzz data folder holds valid collection sets");
    return std::move(loaded->tags);
  }();
  return tags;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

}  // namespace pickwise::fuzz
