// Complete analysis of a screen with both panels full of items from the sample catalog
// (1,700 items), at 1920 x 1080 and 2560 x 1440, one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "../tests/support/grid_painter.h"
#include "catalog.h"
#include "geometry/capture_crop.h"
#include "img/decode.h"
#include "img/resample.h"
#include "overlay/frame_analysis.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

struct Screen {
  FrameImage frame;
  std::vector<std::size_t> shown;  // catalog index of each drawn item, in grid order
};

constexpr std::array<Rgb, 6> kBands = {test::kBandCommon, test::kBandUncommon, test::kBandEpic,
                                       test::kBandLegendary, test::kBandExotic, test::kBandCommon};

// Both panels, every cell covered: items picked at random with the footprint that fits.
Screen draw_screen(const Vfs& store, const ItemCatalog& catalog, std::uint64_t w, std::uint64_t h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::size_t>> by_size;
  for (std::size_t i = 0; i < catalog.size(); ++i) by_size[{catalog[i].cells_w, catalog[i].cells_h}].push_back(i);

  Screen screen;
  screen.frame = test::make_frame(w, h, capture_crop(w, h), Rgb{70, 90, 60});
  const double s = ui_scale(h);
  for (const PanelLayout& layout : panel_layouts()) {
    const Rect r = layout_rect(layout, s);
    test::GridDrawing g;
    g.pitch = layout.pitch * s;
    g.gx = r.x;
    g.gy = r.y;
    g.cols = layout.cols;
    g.rows = layout.rows;
    g.line = static_cast<std::int32_t>(std::max<std::int64_t>(1, rnd(layout.line * s)));
    const test::GridPainter painter(g);
    painter.draw_panel(screen.frame);
    std::vector<bool> used(static_cast<std::size_t>(g.rows * g.cols), false);
    for (std::int32_t row = 0; row < g.rows; ++row) {
      for (std::int32_t col = 0; col < g.cols; ++col) {
        if (used[row * g.cols + col]) continue;
        // Mostly single cells; a larger item where it fits.
        std::uint32_t cw = 1, ch = 1;
        const int roll = static_cast<int>(rng() % 10);
        if (roll == 0 && col + 1 < g.cols && !used[row * g.cols + col + 1]) cw = 2;
        if (roll == 1 && row + 1 < g.rows) ch = 2;
        const auto& pool = by_size[{cw, ch}];
        if (pool.empty()) continue;
        const std::size_t pick = pool[rng() % pool.size()];
        for (std::uint32_t y = 0; y < ch; ++y) {
          for (std::uint32_t x = 0; x < cw; ++x) used[(row + y) * g.cols + col + x] = true;
        }
        test::ItemDrawing item;
        item.col = col;
        item.row = row;
        item.w = static_cast<std::int32_t>(cw);
        item.h = static_cast<std::int32_t>(ch);
        item.band = kBands[catalog[pick].rarity_rank];
        item.fill = test::kSlotBackground;
        painter.draw_item(screen.frame, item);

        // The icon art over the square, above the band.
        const auto bytes = store.read("icons/" + catalog[pick].record.icon);
        const auto art = bytes ? decode_image(*bytes) : std::nullopt;
        if (!art) continue;
        const std::int64_t x0 = painter.x_of(col) + 2;
        const std::int64_t y0 = painter.y_of(row) + 2;
        const std::int64_t x1 = painter.x_of(col + item.w - 1) + painter.inner() - 2;
        const std::int64_t y1 = painter.y_of(row + item.h - 1) + painter.inner() - std::max<std::int64_t>(5, g.line + 3);
        const auto tw = static_cast<std::uint32_t>(x1 - x0);
        const auto th = static_cast<std::uint32_t>(y1 - y0);
        const auto sized = resample(art->pixels.data(), art->width, art->height, 4, tw, th, ResampleKernel::triangle);
        for (std::uint32_t v = 0; v < th; ++v) {
          for (std::uint32_t u = 0; u < tw; ++u) {
            const std::uint8_t* p = &sized[(std::size_t{v} * tw + u) * 4];
            if (p[3] == 0) continue;
            std::uint8_t* d = screen.frame.pixels.data() +
                              ((y0 + v - screen.frame.origin_y) * screen.frame.width + (x0 + u - screen.frame.origin_x)) * 4;
            for (int c = 0; c < 3; ++c) {
              d[2 - c] = static_cast<std::uint8_t>((p[c] * p[3] + d[2 - c] * (255 - p[3]) + 127) / 255);
            }
          }
        }
        screen.shown.push_back(pick);
      }
    }
  }
  return screen;
}

struct Fixture {
  Vfs store;
  ItemCatalog catalog;
};

Fixture& sample() {
  static Fixture fixture = [] {
    Fixture f;
    auto store = load_directory(PICKWISE_SAMPLE_DIR);
    if (!store) {
      std::fprintf(stderr, "no sample data in %s\n", PICKWISE_SAMPLE_DIR);
      std::exit(1);
    }
    f.store = std::move(*store);
    auto catalog = load_catalog(f.store, 1);
    if (!catalog) {
      std::fprintf(stderr, "%s\n", catalog.error().c_str());
      std::exit(1);
    }
    f.catalog = std::move(catalog.value());
    return f;
  }();
  return fixture;
}

void BM_CompleteAnalysis(benchmark::State& state) {
  Fixture& f = sample();
  const auto w = static_cast<std::uint64_t>(state.range(0));
  const auto h = static_cast<std::uint64_t>(state.range(1));
  const Screen screen = draw_screen(f.store, f.catalog, w, h, 7);
  const PanelLayouts layouts = panel_layouts();
  const std::vector<PanelLayout> layout_list(layouts.begin(), layouts.end());
  ItemTags tags;
  for (const CatalogItem& item : f.catalog) tags[item.record.slug] = "B1";

  CompleteAnalysis warm = analyse_complete(screen.frame, layout_list, f.catalog, tags);
  std::size_t right = 0;
  for (std::size_t i = 0; i < warm.items.size() && i < screen.shown.size(); ++i) {
    right += warm.items[i].recognition && warm.items[i].recognition->catalog_index == screen.shown[i];
  }
  AnalysisTimings sum;
  for (auto _ : state) {
    const CompleteAnalysis result = analyse_complete(screen.frame, layout_list, f.catalog, tags);
    sum.quick_fit_ms += result.timings.quick_fit_ms;
    sum.refine_ms += result.timings.refine_ms;
    sum.grid_ms += result.timings.grid_ms;
    sum.match_ms += result.timings.match_ms;
  }
  std::size_t mask_bytes = 0;
  for (const CatalogItem& item : f.catalog) {
    for (const auto& [size, mask] : item.masks) mask_bytes += mask_memory_bytes(mask);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["drawn"] = static_cast<double>(screen.shown.size());
  state.counters["found"] = static_cast<double>(warm.items.size());
  state.counters["right"] = static_cast<double>(right);
  state.counters["fit_ms"] = (sum.quick_fit_ms + sum.refine_ms) / n;
  state.counters["grid_ms"] = sum.grid_ms / n;
  state.counters["match_ms"] = sum.match_ms / n;
  state.counters["mask_MiB"] = static_cast<double>(mask_bytes) / (1 << 20);
}
BENCHMARK(BM_CompleteAnalysis)->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace pickwise
