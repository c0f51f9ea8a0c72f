#include "catalog.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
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

std::string icon_entry_name(const ItemRecord& record) { return "icons/" + record.icon; }

// Buffers one loading thread reuses from icon to icon.
struct Workspace {
  RgbaImage decoded;
  ResampleWorkspace resampling;
};

// Decodes `file` into the item's footprint and scaled icon, whose buffer already has the
// scaled size when the header told it. False when the file does not decode.
bool prepare_icon(const Bytes& file, CatalogItem& item, Workspace& ws) {
  if (!decode_image_into(file, ws.decoded)) return false;
  const RgbaImage& decoded = ws.decoded;
  item.cells_w = footprint_cells(decoded.width);
  item.cells_h = footprint_cells(decoded.height);
  RgbaImage& icon = item.icon;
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

// An item for every record, with its icon's pixel buffer at the scaled size the icon's
// header gives, and the icon files in order up to the first record whose icon is missing
// or whose header does not read.
void prepare_items(const Entries& entries, std::vector<ItemRecord>& records, ItemCatalog& catalog,
                          std::vector<const Bytes*>& files) {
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

// The decoder allocates and frees its working memory (up to a few hundred KiB) for every
// icon. The Windows heap hands the free space at its end back to the system, so working
// memory at the heap's end lands on freshly mapped pages at every icon, and their page
// faults cost more than the decoding. Blocks held while the catalog's pixel buffers are
// allocated, and freed before decoding, leave a gap of mapped pages below those buffers
// that the decoders then reuse. Each block stays below the size from which the Windows
// heap gives a block a mapping of its own; none is ever written.
class DecoderHeapGap {
 public:
  explicit DecoderHeapGap(std::size_t threads) {
    for (std::size_t i = 0; i < threads * kBlocksPerThread; ++i) blocks_.emplace_back(new std::byte[kBlockBytes]);
  }
  void open() { blocks_.clear(); }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{480} << 10;
  static constexpr std::size_t kBlocksPerThread = 3;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// Decodes and scales the icons of items [0, files.size()) on up to `threads` threads taking
// indices in turn. Returns the index of the first item (in file order) whose icon does not
// decode, or files.size(). Every item before that index has its icon, whatever the
// scheduling: workers only skip indices after a failure already found.
std::size_t prepare_icons(const std::vector<const Bytes*>& files, unsigned threads, ItemCatalog& catalog) {
  const std::size_t count = files.size();
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_failure{count};

  auto work = [&] {
    Workspace ws;
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count || i > first_failure.load(std::memory_order_relaxed)) return;
      if (!prepare_icon(*files[i], catalog[i], ws)) {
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
  ItemCatalog catalog;
  std::vector<const Bytes*> files;
  DecoderHeapGap gap(std::min<std::size_t>(threads, records->size()));
  prepare_items(entries, *records, catalog, files);
  gap.open();
  // Icons after the first unreadable header are not decoded: that one is then the first failure.
  const std::size_t failed = prepare_icons(files, threads, catalog);
  if (failed < catalog.size()) return Failure{icon_entry_name(catalog[failed].record) + " introuvable"};
  return catalog;
}

}  // namespace pickwise
