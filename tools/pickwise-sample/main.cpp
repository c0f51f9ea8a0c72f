// pickwise-sample OUT_DIR: writes a sample game data folder (items.json and icons/,
// collection-sets.json, info.json and info-icons/) that stands in for the game's data.
// The output is the same byte for byte on every run.
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "catalog_json.h"
#include "catalog_plan.h"
#include "collection_sets.h"
#include "info_content.h"
#include "output_files.h"

namespace pickwise::sample {
namespace {

// The one seed passed to all three planning steps. No clock value or argument feeds them from
// here, which the byte-for-byte repeatable output relies on.
constexpr std::uint64_t kSeed = 0x4B454C444152ull;  // "KELDAR"
constexpr double kIconPixelsPerCell = 124;          // the game's icon size per cell

int fail(const std::string& message) {
  std::fprintf(stderr, "pickwise-sample: %s\n", message.c_str());
  return 1;
}

int run(const std::filesystem::path& out) {
  // Comes before the writes because it also creates icons and info-icons, and because an icon
  // whose stem is no longer planned would otherwise stay behind.
  if (auto err = clear_outputs(out)) return fail(*err);

  const CatalogPlan catalog = plan_catalog(kSeed);
  const std::vector<CollectionSetPlan> sets = plan_collection_sets(catalog, kSeed);
  const InfoContent info = build_info_content(catalog, kSeed);

  if (auto err = write_file(out / "items.json", items_json(catalog))) return fail(*err);
  if (auto err = write_file(out / "collection-sets.json", collection_sets_json(sets))) return fail(*err);
  if (auto err = write_file(out / "info.json", info.json)) return fail(*err);

  std::vector<IconJob> jobs;
  std::map<std::string, int> footprints;
  for (const PlannedItem& item : catalog.items) {
    // draw_look runs here on the calling thread; the workers later only render, encode and write.
    jobs.push_back({out / "icons" / (item.stem + ".webp"), draw_look(*item.kind, item.look), kIconPixelsPerCell});
    // The key is width by height, so 1 cell wide and 2 high counts under "1x2". A size outside the
    // four printed below is counted but not shown.
    ++footprints[std::to_string(item.kind->cells_w) + "x" + std::to_string(item.kind->cells_h)];
  }
  for (const InfoIcon& icon : info.icons) {
    // Info icons carry their own scale instead of the per-cell constant.
    jobs.push_back({out / "info-icons" / (icon.name + ".webp"), draw_look(*icon.kind, icon.look),
                    static_cast<double>(icon.px_per_unit)});
  }
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 thread; 16
  // becomes 4.
  const unsigned threads = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
  if (auto err = write_icons(jobs, threads)) return fail(*err);

  std::size_t set_items = 0;
  for (const CollectionSetPlan& s : sets) set_items += s.items.size();
  std::printf(
      "pickwise-sample: %zu items (1x1 %d, 1x2 %d, 2x1 %d, 2x2 %d), %zu sets (%zu entries), %d sections, %d pages, "
      "%zu info icons; closest icon pair %.3f, %d looks redrawn, %d left close, %d split\n",
      catalog.items.size(), footprints["1x1"], footprints["1x2"], footprints["2x1"], footprints["2x2"], sets.size(),
      set_items, info.sections, info.pages, info.icons.size(), catalog.closest, catalog.rerolled_looks,
      catalog.unresolved, catalog.split_icons);
  return 0;
}

}  // namespace
}  // namespace pickwise::sample

int main(int argc, char** argv) {
  if (argc != 2) {
    // Wrong usage exits with 2, so a script can tell it from a failed run, which exits with 1.
    std::fprintf(stderr, "usage: pickwise-sample OUT_DIR\n");
    return 2;
  }
  return pickwise::sample::run(argv[1]);
}
