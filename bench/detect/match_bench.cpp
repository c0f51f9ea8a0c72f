// Icon matching over a catalog of 1,500 synthetic items: both panels full at 38 pixels
// a cell, as at 1920 x 1080 after the rescale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "detect/match_icon.h"
#include "detect/placement_score.h"
#include "img/frame_image.h"
#include "support/synthetic_scene.h"

namespace pickwise {
namespace {

using bench::Scene;
using bench::make_scene;

void BM_RecogniseBothPanels(benchmark::State& state) {
  Scene scene = make_scene();
  std::size_t recognised = 0;
  for (const auto& r : recognise_items(scene.match, scene.items, scene.catalog, {})) recognised += r.has_value();
  std::size_t mask_bytes = 0;
  for (const CatalogItem& item : scene.catalog) {
    for (const auto& [size, mask] : item.masks) mask_bytes += mask_memory_bytes(mask);
  }
  for (auto _ : state) benchmark::DoNotOptimize(recognise_items(scene.match, scene.items, scene.catalog, {}));
  state.counters["items"] = static_cast<double>(scene.items.size());
  state.counters["recognised"] = static_cast<double>(recognised);
  state.counters["mask_MiB"] = static_cast<double>(mask_bytes) / (1 << 20);
  state.SetLabel(placement_score_kernel());
}
BENCHMARK(BM_RecogniseBothPanels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FirstFrameMasks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene = make_scene();
    state.ResumeTiming();
    benchmark::DoNotOptimize(recognise_items(scene.match, scene.items, scene.catalog, {}));
  }
}
BENCHMARK(BM_FirstFrameMasks)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace pickwise

namespace pickwise {
namespace {

using bench::Scene;
using bench::make_scene;

void BM_PlacementScore(benchmark::State& state) {
  Scene scene = make_scene();
  std::vector<const IconMask*> masks;
  std::size_t runs = 0, chunks = 0, count = 0, corrections = 0;
  for (std::size_t i = 0; i < 200; ++i) {
    IconMask& mask = mask_for_size(scene.catalog[i], 35, 35);
    fit_mask_to_stride(mask, std::size_t{scene.match.image.width} * 3);  // as the matcher does
    masks.push_back(&mask);
    runs += mask.data.runs().size();
    for (const auto& s : mask.data.segments()) chunks += s.chunks;
    count += mask.count;
    corrections += mask.data.corrections().size();
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(placement_score(scene.match, *masks[k % masks.size()], 11 + k % 7, 11));
    ++k;
  }
  state.counters["runs"] = double(runs) / masks.size();
  state.counters["chunks"] = double(chunks) / masks.size();
  state.counters["pixels"] = double(count) / masks.size();
  state.counters["corrections"] = double(corrections) / masks.size();
}
BENCHMARK(BM_PlacementScore);

}  // namespace
}  // namespace pickwise
