// The information panel's speed: one keystroke's search (fold the query, scan every page's
// title and blocks, build the rows) over the sample content and over one ten times larger,
// and the pixel work of a full panel paint with its icons already cached (text measured by
// a fixed-pitch stand-in; GDI's share is measured under Wine by info_paint_bench).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/fixed_text_measurer.h"
#include "common/info_scene.h"
#include "info/info_drawing.h"
#include "info/search_text.h"
#include "vfs/vfs.h"

namespace {

using namespace pickwise;

struct Sample {
  Vfs store;
  InfoData data;
};

const Sample& sample() {
  static const Sample loaded = [] {
    std::optional<Vfs> store = load_directory(PICKWISE_SAMPLE_DIR);
    std::optional<InfoData> data = store ? load_info_content(*store) : std::nullopt;
    if (!data) {
      std::fprintf(stderr, "no sample information content in %s\n", PICKWISE_SAMPLE_DIR);
      std::exit(1);
    }
    return Sample{std::move(*store), std::move(*data)};
  }();
  return loaded;
}

void search(benchmark::State& state, int times, const char* query) {
  const InfoData data = enlarged_info(sample().data, times);
  const InfoSearchIndex index(data);
  std::size_t pages = 0;
  for (const Section& s : data.sections) pages += s.pages.size();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto found = build_info_rows(data, index, query, 0, 380);
    rows = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["rows"] = static_cast<double>(rows);
}

void fold_content(benchmark::State& state, int times) {
  const InfoData data = enlarged_info(sample().data, times);
  for (auto _ : state) {
    InfoSearchIndex index(data);
    benchmark::DoNotOptimize(&index);
  }
}

void paint(benchmark::State& state, std::int32_t width, std::int32_t height, const char* query) {
  const InfoData& data = sample().data;
  const InfoSearchIndex index(data);
  InfoIconCache icons;
  FixedTextMeasurer measurer;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  PixelBuffer buffer{width, height, pixels.data()};
  InfoPanelState panel = info_scene_state(data, width, height, query);
  const InfoPaintInputs inputs{data, index, icons, &sample().store, {"\xC3\x89" "chap ou Ctrl+Maj+I", 0x80808A}};
  paint_info_panel_pixels(buffer, panel, inputs, measurer);  // icons decoded here, not timed
  std::size_t labels = 0;
  for (auto _ : state) {
    labels = paint_info_panel_pixels(buffer, panel, inputs, measurer).size();
    make_opaque(buffer, panel.panel);
  }
  state.counters["labels"] = static_cast<double>(labels);
  state.counters["icons"] = static_cast<double>(icons.entry_count());
}

// "Fée": a few titles and mentions; "e": nearly every page, the longest list; "zzzz": none.
BENCHMARK_CAPTURE(search, sample_fee, 1, "F\xC3\xA9" "e")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, sample_e, 1, "e")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, x10_fee, 10, "F\xC3\xA9" "e")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, x10_e, 10, "e")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, x10_nothing, 10, "zzzz")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fold_content, sample, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fold_content, x10, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, browse_1920x1080, 1920, 1080, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, browse_3840x2160, 3840, 2160, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, search_3840x2160, 3840, 2160, "e")->Unit(benchmark::kMillisecond);

}  // namespace
