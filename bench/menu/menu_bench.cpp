// The collections menu on the sample's collection sets: the icon cache built at start-up,
// and one open menu paint's pixel work (dim, panel, tiles, icons, buttons) plus its list of
// texts, on one core at 1920x1080 and 3840x2160.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "menu/menu_drawing.h"
#include "support/process_cpu.h"
#include "vfs/vfs.h"

namespace {

using namespace pickwise;

struct Sample {
  Vfs store;
  std::vector<CollectionSet> collections;
  MenuIconCache icons;
};

const Sample* sample() {
  static const std::optional<Sample> loaded = []() -> std::optional<Sample> {
    std::optional<Vfs> store = load_directory(std::filesystem::path(PICKWISE_SAMPLE_DIR));
    if (!store) return std::nullopt;
    Sample s{std::move(*store), {}, {}};
    s.collections = load_collection_sets(s.store);
    s.icons = build_menu_icon_cache(s.collections, s.store);
    return s;
  }();
  return loaded ? &*loaded : nullptr;
}

// Argument: the thread count. Wall time is what start-up waits for; the process's
// processor time (every thread) is the work itself.
void BM_MenuIconCache(benchmark::State& state) {
  const Sample* s = sample();
  if (!s || s->collections.empty()) return state.SkipWithError("no collection sets in " PICKWISE_SAMPLE_DIR);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t icons = 0;
  const double cpu_start = process_cpu_ms();
  for (auto _ : state) {
    const MenuIconCache cache = build_menu_icon_cache(s->collections, s->store, threads);
    icons = cache.size();
    benchmark::DoNotOptimize(icons);
  }
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_start) / static_cast<double>(state.iterations());
  state.counters["collections"] = static_cast<double>(s->collections.size());
  state.counters["icons"] = static_cast<double>(icons);
}
BENCHMARK(BM_MenuIconCache)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening (the layout) and one paint of the open menu, with two collections chosen and
// one hovered.
void BM_MenuPaint(benchmark::State& state) {
  const Sample* s = sample();
  if (!s || s->collections.empty()) return state.SkipWithError("no collection sets in " PICKWISE_SAMPLE_DIR);
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  PixelBuffer pixels{width, height, words.data()};
  const std::vector<std::string> filter = {s->collections.front().code, s->collections.back().code};
  std::size_t texts = 0;
  for (auto _ : state) {
    const CollectionsMenuLayout layout = layout_collections_menu(s->collections, width, height);
    const MenuView view{layout, s->collections, filter, std::size_t{1}, s->icons, "Ctrl+Maj+C"};
    draw_menu_pixels(pixels, view);
    texts = menu_texts(view).size();
    benchmark::DoNotOptimize(words.data());
    benchmark::DoNotOptimize(texts);
  }
  state.counters["collections"] = static_cast<double>(s->collections.size());
  state.counters["texts"] = static_cast<double>(texts);
}
BENCHMARK(BM_MenuPaint)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
