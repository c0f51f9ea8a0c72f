#include "catalog.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "img/decode.h"
#include "img/resample.h"
#include "item_records.h"
#include "text/utf8.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

using Entries = std::map<std::string, Bytes>;

// An icon as the catalog keeps it, with the size it was decoded at (which sets the footprint).
struct PreparedIcon {
  RgbaImage scaled;
  std::uint32_t decoded_w = 0;
  std::uint32_t decoded_h = 0;
};

std::string icon_entry_name(const ItemRecord& record) { return "icons/" + record.icon; }

// Buffers one loading thread reuses from icon to icon.
struct Workspace {
  RgbaImage decoded;
  ResampleWorkspace resampling;
};

std::optional<PreparedIcon> prepare_icon(const Entries& entries, const ItemRecord& record, Workspace& ws) {
  const auto it = entries.find(icon_entry_name(record));
  if (it == entries.end()) return std::nullopt;
  if (!decode_image_into(it->second, ws.decoded)) return std::nullopt;

  const RgbaImage& decoded = ws.decoded;
  PreparedIcon icon;
  icon.decoded_w = decoded.width;
  icon.decoded_h = decoded.height;
  icon.scaled.width = scaled_icon_side(decoded.width);
  icon.scaled.height = scaled_icon_side(decoded.height);
  if (icon.scaled.width == decoded.width && icon.scaled.height == decoded.height) {
    icon.scaled.pixels = decoded.pixels;
  } else {
    icon.scaled.pixels = resample(decoded.pixels.data(), decoded.width, decoded.height, 4, icon.scaled.width,
                                  icon.scaled.height, ResampleKernel::lanczos3, ws.resampling);
  }
  return icon;
}

// Prepares every record's icon, on up to `threads` threads taking indices in turn. Returns
// the index of the first record (in file order) whose icon is missing or undecodable, or
// records.size(). Every record before that index has its icon, whatever the scheduling:
// workers only skip indices after a failure already found.
std::size_t prepare_icons(const Entries& entries, const std::vector<ItemRecord>& records, unsigned threads,
                          std::vector<std::optional<PreparedIcon>>& icons) {
  const std::size_t count = records.size();
  icons.assign(count, std::nullopt);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_failure{count};

  auto work = [&] {
    Workspace ws;
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count || i > first_failure.load(std::memory_order_relaxed)) return;
      icons[i] = prepare_icon(entries, records[i], ws);
      if (!icons[i]) {
        std::size_t seen = first_failure.load(std::memory_order_relaxed);
        while (i < seen && !first_failure.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
      }
    }
  };

  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(threads, count);
  for (std::size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads only make loading slower
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return first_failure.load();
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

  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::optional<PreparedIcon>> icons;
  const std::size_t failed = prepare_icons(entries, *records, threads, icons);
  if (failed < records->size()) return Failure{icon_entry_name((*records)[failed]) + " introuvable"};

  ItemCatalog catalog;
  catalog.reserve(records->size());
  for (std::size_t i = 0; i < records->size(); ++i) {
    PreparedIcon& icon = *icons[i];
    CatalogItem item;
    item.rarity_rank = rarity_rank((*records)[i].rarity);
    item.record = std::move((*records)[i]);
    item.icon = std::move(icon.scaled);
    item.cells_w = footprint_cells(icon.decoded_w);
    item.cells_h = footprint_cells(icon.decoded_h);
    catalog.push_back(std::move(item));
  }
  return catalog;
}

}  // namespace pickwise
