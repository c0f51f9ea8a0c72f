// Complete analyses of synthetic game screens with both panels full of items from the
// sample catalog, on one core. The screens are the ones pickwise-synth draws
// (--fill 1 --noise 1 --seed 1).
//
// BM_CompleteAnalysis: the analyses after the first, as the program runs them (mask
// caches filled, buffers kept from the last analysis).
// BM_FirstAnalysis: the first analysis after start-up, on a catalog whose mask caches are
// empty and with fresh buffers; `prepared` 1 lets the background builder prepare the
// masks and buffers first, as the program does while it waits out its first analysis period (its
// time is the prepare_ms counter, not the analysis's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "analysis/frame_analysis.h"
#include "analysis/mask_preparation.h"
#include "detect/placement_score.h"
#include "common/capture_view.h"
#include "geometry/capture_crop.h"
#include "common/synth_plan.h"
#include "common/synth_render.h"
#include "common/synth_source.h"
#include "support/fastest.h"

namespace pickwise {
namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  SynthSource source;
  ItemCatalog pristine;  // the catalog as loaded: empty mask caches
};

Sample& sample() {
  static Sample loaded_sample = [] {
    Result<SynthSource> loaded = load_synth_source(PICKWISE_SAMPLE_DIR, PICKWISE_SAMPLE_DIR);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loaded.error().c_str());
      std::exit(1);
    }
    Sample s{std::move(*loaded), {}};
    s.pristine = s.source.catalog;
    return s;
  }();
  return loaded_sample;
}

struct Screen {
  SynthPlan plan;
  FrameImage frame;
};

const Screen& screen(std::uint32_t width, std::uint32_t height) {
  static std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<Screen>> screens;
  auto& slot = screens[{width, height}];
  if (!slot) {
    SynthOptions options;
    options.width = width;
    options.height = height;
    options.fill = 1.0;
    options.noise = 1.0;
    options.seed = 1;
    slot = std::make_unique<Screen>();
    slot->plan = plan_screen(sample().source, options);
    slot->frame = capture_view(render_screen(sample().source, slot->plan));
  }
  return *slot;
}

std::vector<PanelLayout> layout_list() {
  const PanelLayouts layouts = panel_layouts();
  return {layouts.begin(), layouts.end()};
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void count_masks(benchmark::State& state, const ItemCatalog& catalog) {
  std::size_t mask_bytes = 0;
  std::size_t masked_items = 0;  // catalog items holding masks: nearly all once both panels were read
  for (const CatalogItem& item : catalog) {
    for (const auto& [size, mask] : item.masks) mask_bytes += mask_memory_bytes(mask);
    masked_items += !item.masks.empty();
  }
  state.counters["mask_MiB"] = static_cast<double>(mask_bytes) / (1 << 20);
  state.counters["masked_items"] = static_cast<double>(masked_items);
}

void BM_CompleteAnalysis(benchmark::State& state) {
  SynthSource& source = sample().source;
  const Screen& s = screen(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  const std::vector<PanelLayout> layouts = layout_list();
  MatchWorkspace workspace;

  // The first analysis fills the mask caches, as the first frames after start-up do.
  const CompleteAnalysis warm = analyse_complete(s.frame, layouts, source.catalog, source.tags, workspace);
  std::size_t right = 0;
  for (const SynthItem& truth : s.plan.items) {
    for (const auto& found : warm.items) {
      if (found.item.rect == truth.rect && found.recognition && found.recognition->catalog_index == truth.catalog_index) {
        ++right;
      }
    }
  }
  AnalysisTimings sum;
  for (auto _ : state) {
    const CompleteAnalysis result = analyse_complete(s.frame, layouts, source.catalog, source.tags, workspace);
    sum.quick_fit_ms += result.timings.quick_fit_ms;
    sum.refine_ms += result.timings.refine_ms;
    sum.grid_ms += result.timings.grid_ms;
    sum.match_ms += result.timings.match_ms;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["drawn"] = static_cast<double>(s.plan.items.size());
  state.counters["found"] = static_cast<double>(warm.items.size());
  state.counters["right"] = static_cast<double>(right);
  state.counters["quick_fit_ms"] = sum.quick_fit_ms / n;
  state.counters["refine_ms"] = sum.refine_ms / n;
  state.counters["grid_ms"] = sum.grid_ms / n;
  state.counters["match_ms"] = sum.match_ms / n;
  count_masks(state, source.catalog);
  state.SetLabel(placement_score_kernel());
}
BENCHMARK(BM_CompleteAnalysis)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

void BM_FirstAnalysis(benchmark::State& state) {
  const std::uint64_t height = static_cast<std::uint64_t>(state.range(1));
  const Screen& s = screen(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(height));
  const bool prepared = state.range(2) != 0;
  const std::vector<PanelLayout> layouts = layout_list();
  double prepare_ms = 0;
  double best_ms = HUGE_VAL;
  ItemCatalog catalog;
  for (auto _ : state) {
    // Set-up outside the measured time (wall and processor): a fresh catalog, its masks
    // prepared when asked.
    state.PauseTiming();
    catalog = sample().pristine;
    auto hand_over = std::make_shared<MaskHandOver>();
    if (prepared) {
      const auto start = Clock::now();
      const Rect crop = capture_crop(static_cast<std::uint64_t>(state.range(0)), height);
      MaskPreparer preparer(catalog, layouts, crop, height, hand_over);
      preparer.wait();
      prepare_ms += ms_since(start);
    }
    AnalysisBuffers buffers;  // without preparation, the first analysis has no buffers yet either
    state.ResumeTiming();
    const auto start = Clock::now();
    hand_over->adopt_buffers_into(buffers);
    hand_over->adopt_into(catalog);
    benchmark::DoNotOptimize(analyse_complete(s.frame, layouts, catalog, sample().source.tags, buffers.matching));
    const double took = ms_since(start);
    best_ms = std::min(best_ms, took);
    state.SetIterationTime(took / 1000.0);
  }
  state.counters["prepare_ms"] = prepare_ms / static_cast<double>(state.iterations());
  state.counters["best_ms"] = best_ms;
  count_masks(state, catalog);
}
BENCHMARK(BM_FirstAnalysis)
    ->ArgNames({"w", "h", "prepared"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1440, 1})
    ->Args({3840, 2160, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pickwise
