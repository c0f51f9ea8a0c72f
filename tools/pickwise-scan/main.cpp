// pickwise-scan: shows what the program sees on any screenshot.
//   pickwise-scan [--pack PAK | --data DIR] [--data-root ROOT] [--annotate OUT.png] [--bench N] SCREEN.png...
// One JSON line per screenshot on standard output; errors on standard error, one line each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotate.h"
#include "data/catalog.h"
#include "data/collections.h"
#include "common/png_write.h"
#include "common/tool_main.h"
#include "analysis/frame_analysis.h"
#include "scan_report.h"
#include "screenshot.h"
#include "vfs/vfs.h"

namespace fs = std::filesystem;
using namespace pickwise;

namespace {

using tools::fail;
using tools::usage;
using tools::utf8_path;

constexpr const char* kUsage =
    "usage: pickwise-scan [--pack PAK | --data DIR] [--data-root ROOT] [--annotate OUT.png] [--bench N] SCREEN.png...\n";

struct Options {
  std::optional<fs::path> pack;
  std::optional<fs::path> data_dir;
  std::optional<fs::path> data_root;
  std::optional<fs::path> annotate;
  int bench_runs = 0;
  std::vector<fs::path> screens;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--pack" && has_value) {
      options.pack = utf8_path(argv[++i]);
    } else if (arg == "--data" && has_value) {
      options.data_dir = utf8_path(argv[++i]);
    } else if (arg == "--data-root" && has_value) {
      options.data_root = utf8_path(argv[++i]);
    } else if (arg == "--annotate" && has_value) {
      options.annotate = utf8_path(argv[++i]);
    } else if (arg == "--bench" && has_value) {
      char* end = nullptr;
      const long runs = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || runs < 1 || runs > 100000) return std::nullopt;
      options.bench_runs = static_cast<int>(runs);
    } else if (arg.starts_with("--") || arg.empty()) {
      return std::nullopt;
    } else {
      options.screens.push_back(utf8_path(arg));
    }
  }
  if (options.screens.empty() || (options.pack && options.data_dir)) return std::nullopt;
  return options;
}

std::optional<Vfs> open_store(const Options& options) {
  if (options.pack) {
    auto bytes = read_file(*options.pack);
    if (!bytes) {
      std::fprintf(stderr, "error: %s introuvable\n", options.pack->string().c_str());
      return std::nullopt;
    }
    auto store = parse_pack(*bytes);
    if (!store) std::fprintf(stderr, "error: données endommagées\n");
    return store;
  }
  const fs::path dir = options.data_dir.value_or(fs::path(PICKWISE_BUILD_SAMPLE_DIR));
  auto store = load_directory(dir);
  if (!store) std::fprintf(stderr, "error: %s illisible\n", dir.string().c_str());
  return store;
}

// OUT.png for a single screenshot; OUT-<screenshot name>.png for several.
fs::path annotation_path(const fs::path& out, const fs::path& screen, bool several) {
  if (!several) return out;
  fs::path path = out;
  path.replace_filename(out.stem().string() + "-" + screen.stem().string() + out.extension().string());
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_options(argc, argv);
  if (!options) return usage(kUsage);
  auto store = open_store(*options);
  if (!store) return 1;
  auto catalog = load_catalog(*store);
  if (!catalog) return fail(catalog.error());
  // The followed items come from the data root as at start-up.
  auto tags = options->data_root ? build_item_tags(*options->data_root / "data", *catalog, *store)
                                 : build_store_item_tags(*catalog, *store);
  if (!tags) return fail(tags.error());
  const auto layouts_array = panel_layouts();
  const std::vector<PanelLayout> layouts(layouts_array.begin(), layouts_array.end());

  // Buffers kept from screen to screen, as the program keeps them from frame to frame.
  MatchWorkspace workspace;
  int failures = 0;
  for (const auto& screen : options->screens) {
    const std::string name = screen.string();
    auto shot = load_screenshot(screen);
    if (!shot) {
      std::fprintf(stderr, "error: %s\n", shot.error().c_str());
      ++failures;
      continue;
    }
    const auto analysis = analyse_complete(shot->crop, layouts, *catalog, tags->tags, workspace);
    std::printf("%s\n", scan_report_line(name, shot->picture.width, shot->picture.height, analysis, *catalog).c_str());
    const bool any_found = std::any_of(analysis.quick_fits.begin(), analysis.quick_fits.end(), [](const PanelFit& f) { return f.found; });
    if (!any_found) {
      std::fprintf(stderr,
                   "note: %s: no panel found; the chest and inventory grids are recognised by their exact colours, "
                   "so a JPEG, scaled or HDR screenshot is not read\n",
                   name.c_str());
    }
    // A found panel whose cells mostly fail the border test was read from a picture whose
    // colours are not the game's (lossy compression, a brightness change): fewer than half
    // is the rule, as only the lower cells of tall items lack the border on a true picture.
    for (const PanelFit& fit : analysis.fits) {
      if (!fit.found) continue;
      const BorderCount borders = count_top_borders(shot->crop, fit);
      if (borders.cells == 0 || 2 * borders.bordered >= borders.cells) continue;
      std::fprintf(stderr,
                   "note: %s: panel %s found, but only %lld of its %lld cells show their slot border; the grids are "
                   "read by their exact colours, so in a JPEG, scaled or HDR screenshot items are missed or misread\n",
                   name.c_str(), fit.name.c_str(), static_cast<long long>(borders.bordered),
                   static_cast<long long>(borders.cells));
    }

    if (options->annotate) {
      const auto out = annotation_path(*options->annotate, screen, options->screens.size() > 1);
      const auto png = encode_png(annotate(shot->picture, analysis.detections));
      if (!png || !write_file(out, *png)) {
        std::fprintf(stderr, "error: %s: cannot write\n", out.string().c_str());
        ++failures;
      }
    }

    if (options->bench_runs > 0) {
      // The analysis above was this screen's first (the first screen's also filled the mask
      // caches and allocated the buffers).
      std::vector<AnalysisTimings> runs;
      for (int i = 0; i < options->bench_runs; ++i) {
        runs.push_back(analyse_complete(shot->crop, layouts, *catalog, tags->tags, workspace).timings);
      }
      std::printf("%s\n", bench_report_line(name, analysis.timings, runs).c_str());
    }
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
