#include "data/catalog.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "img/decode.h"
#include "img/parallel_decode.h"
#include "img/resample.h"
#include "data/item_records.h"
#include "text/utf8.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

using Entries = std::map<std::string, EntryBytes>;

std::string icon_entry_name(const ItemRecord& record) { return "icons/" + record.icon; }

// Decodes `file` into `icon` at the scaled size (its buffer may have that size already);
// the picture as decoded is left in ws.decoded. False when the file does not decode.
bool decode_scaled_icon(std::span<const std::uint8_t> file, RgbaImage& icon, DecodeWorkspace& ws) {
  if (!decode_image_into(file, ws.decoded)) return false;
  const RgbaImage& decoded = ws.decoded;
  icon.width = scaled_icon_side(decoded.width);
  icon.height = scaled_icon_side(decoded.height);
  if (icon.width == decoded.width && icon.height == decoded.height) {
    icon.pixels.assign(decoded.pixels.begin(), decoded.pixels.end());
  } else {
    resample_into(decoded.pixels.data(), decoded.width, decoded.height, 4, icon.width, icon.height,
                  ResampleKernel::lanczos3, ws.resampling, icon.pixels);
  }
  return true;
}

// Decodes `file` into the item's footprint and scaled icon. False when it does not decode.
bool prepare_icon(EntryBytes file, CatalogItem& item, DecodeWorkspace& ws) {
  if (!decode_scaled_icon(file, item.icon, ws)) return false;
  item.cells_w = footprint_cells(ws.decoded.width);
  item.cells_h = footprint_cells(ws.decoded.height);
  item.icon_file = file;
  return true;
}

// An item for every record, with its icon's pixel buffer at the scaled size the icon's
// header gives, and the icon files in order up to the first record whose icon is missing
// or whose header does not read.
void prepare_items(const Entries& entries, std::vector<ItemRecord>& records, ItemCatalog& catalog,
                   std::vector<const EntryBytes*>& files) {
  catalog.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    catalog[i].rarity_rank = rarity_rank(records[i].rarity);
    catalog[i].record = std::move(records[i]);
  }
  files.reserve(catalog.size());
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const auto it = entries.find(icon_entry_name(catalog[i].record));
    if (it == entries.end()) return;
    const std::optional<ImageSize> size = read_image_size(it->second);
    if (!size) return;
    catalog[i].icon.pixels.resize(std::size_t{scaled_icon_side(size->width)} * scaled_icon_side(size->height) * 4);
    files.push_back(&it->second);
  }
}

}  // namespace

Result<ItemCatalog> load_catalog(const Vfs& store, unsigned threads) {
  const Entries& entries = store.entries();
  const auto json = entries.find("items.json");
  if (json == entries.end()) return Failure{"items.json introuvable"};
  const std::string_view text(reinterpret_cast<const char*>(json->second.data()), json->second.size());
  if (!is_valid_utf8(text)) return Failure{"items.json introuvable"};

  Result<std::vector<ItemRecord>> records = parse_item_records(text);
  if (!records) return Failure{"items.json: " + records.error()};

  ItemCatalog catalog;
  std::vector<const EntryBytes*> files;
  prepare_items(entries, *records, catalog, files);
  // Icons after the first unreadable header are not decoded: that one is then the first failure.
  const std::size_t failed = prepare_on_threads(files.size(), threads, [&](std::size_t i, DecodeWorkspace& ws) {
    return prepare_icon(*files[i], catalog[i], ws);
  });
  if (failed < catalog.size()) return Failure{icon_entry_name(catalog[failed].record) + " introuvable"};
  return catalog;
}

const RgbaImage& item_icon(CatalogItem& item) {
  if (!item.icon.pixels.empty() || item.icon_file.empty()) return item.icon;
  DecodeWorkspace ws;
  RgbaImage again;
  // Decoded whole at load, so it decodes the same now; the sizes are checked all the same.
  if (decode_scaled_icon(item.icon_file, again, ws) && again.width == item.icon.width &&
      again.height == item.icon.height) {
    item.icon.pixels = std::move(again.pixels);
  }
  return item.icon;
}

}  // namespace pickwise
