// The collections menu on the sample's collection sets: the icon cache built at start-up,
// and one open menu paint's pixel work (dim, panel, tiles, icons, buttons) plus its list of
// texts, on one core at 1920x1080 and 3840x2160. Then the repaints that follow the mouse and
// the status refresh, whole (mode 0: as if nothing were shown yet) and only the changed parts
// (mode 1), as the overlay paints them: what changed, then the pixel work of those parts (the
// text list included; the GDI text itself is timed by menu_paint_bench on Windows).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/overlay_scene.h"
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

// Pixel work only: the text is not drawn.
class NoText final : public SceneDrawing, public BadgeText, public MenuTextDrawer {
 public:
  std::unique_ptr<BadgeText> badge_text() override { return std::make_unique<NoText>(); }
  std::unique_ptr<MenuTextDrawer> menu_text() override { return std::make_unique<NoText>(); }
  void info_panel(PixelBuffer&) override {}
  TextSize measure_line(std::string_view text) override { return {static_cast<std::int32_t>(text.size()) * 6, 17}; }
  void fill(const TextBox&, std::uint32_t) override {}
  void draw_line(std::string_view, const TextBox&, std::uint32_t) override {}
  void draw(const MenuText&) override {}
};

// From `shown` to `next` as the overlay goes: whole, or the changed parts only.
void repaint(std::vector<std::uint32_t>& words, const std::optional<OverlayScene>& shown, const OverlayScene& next,
             const SceneAssets& assets, bool parts) {
  NoText text;
  for (const Rect& part : scene_damage(parts ? shown : std::nullopt, next, assets)) {
    PixelBuffer pixels{next.width, next.height, words.data(), part};
    paint_scene(pixels, next, assets, text);
  }
}

OverlayScene closed_scene(std::int32_t width, std::int32_t height, std::string line) {
  OverlayScene scene;
  scene.width = width;
  scene.height = height;
  // Two panels' worth of framed items, in a grid as the game shows them.
  for (std::int32_t i = 0; i < 40; ++i) {
    scene.frames.push_back({{width / 8 + (i % 10) * 78, height / 4 + (i / 10) * 78, 74, 74}, kBasicColour});
  }
  scene.status_line = std::move(line);
  scene.badge = badge_box(width, NoText().measure_line(scene.status_line));
  return scene;
}

// The repaints back and forth between two scenes, one an iteration; range(2) is the mode.
void time_repaints(benchmark::State& state, const OverlayScene (&scenes)[2], const SceneAssets& assets) {
  const bool parts = state.range(2) == 1;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(scenes[0].width) *
                                   static_cast<std::size_t>(scenes[0].height));
  repaint(words, std::nullopt, scenes[0], assets, false);
  std::size_t i = 0;
  for (auto _ : state) {
    repaint(words, scenes[i % 2], scenes[(i + 1) % 2], assets, parts);
    ++i;
    benchmark::DoNotOptimize(words.data());
  }
}

void screens_and_modes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "parts"})->Unit(benchmark::kMillisecond);
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (const int parts : {0, 1}) b->Args({w, h, parts});
  }
}

// Arguments: width, height, mode. The hover moves from the first tile to one in the second
// row and back.
void BM_MenuHoverRepaint(benchmark::State& state) {
  const Sample* s = sample();
  if (!s || s->collections.empty()) return state.SkipWithError("no collection sets in " PICKWISE_SAMPLE_DIR);
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  OverlayScene scenes[2];
  for (std::size_t i = 0; i < 2; ++i) {
    scenes[i] = closed_scene(width, height, "●  Overlay actif");
    scenes[i].frames.clear();
    const std::size_t hovered = i == 0 ? 0 : std::min<std::size_t>(8, s->collections.size() - 1);
    scenes[i].menu = MenuScene{
        layout_collections_menu(s->collections, width, height), {s->collections.front().code}, hovered, "Ctrl+Maj+C"};
  }
  time_repaints(state, scenes, SceneAssets{s->collections, s->icons});
}
BENCHMARK(BM_MenuHoverRepaint)->Apply(screens_and_modes);

// The resource monitor's refresh with the menu closed and 40 frames shown: only the badge's
// line changes. Arguments: width, height, mode.
void BM_BadgeRefresh(benchmark::State& state) {
  const Sample* s = sample();
  if (!s) return state.SkipWithError("no sample in " PICKWISE_SAMPLE_DIR);
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  const OverlayScene scenes[2] = {
      closed_scene(width, height, "●  Overlay actif · coffre + sac : 40 item(s) · CPU 0.4 % · RAM 96 Mo"),
      closed_scene(width, height, "●  Overlay actif · coffre + sac : 40 item(s) · CPU 12.5 % · RAM 97 Mo")};
  time_repaints(state, scenes, SceneAssets{s->collections, s->icons});
}
BENCHMARK(BM_BadgeRefresh)->Apply(screens_and_modes);

}  // namespace
