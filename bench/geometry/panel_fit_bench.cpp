// Cost of the per-frame panel work on a synthetic screen: the quick pass over both
// layouts with the change signature (every analysed frame), and the full pass with the
// slot grid analysis (frames whose panels changed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "../tests/support/grid_painter.h"
#include "geometry/capture_crop.h"
#include "geometry/panel_fit.h"
#include "geometry/slot_grid.h"

namespace {

using namespace pickwise;

// The capture crop of a screen with both panels open and a few items in each, over a
// textured game world.
FrameImage synthetic_screen(std::uint64_t w, std::uint64_t h) {
  FrameImage f = test::make_frame(w, h, capture_crop(w, h), {96, 112, 74});
  std::mt19937 rng(3);
  for (std::size_t i = 0; i < f.pixels.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int v = f.pixels[i + c] + static_cast<int>(rng() % 41) - 20;
      f.pixels[i + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
  const std::vector<test::ItemDrawing> items{
      {0, 0, 1, 1, test::kBandCommon},    {1, 0, 2, 1, test::kBandEpic},        {4, 0, 1, 2, test::kBandLegendary},
      {0, 2, 2, 2, test::kBandExotic},    {3, 3, 1, 1, test::kBandUncommon},    {5, 5, 1, 1, test::kBandCommon},
      {2, 6, 1, 1, test::kBandEpic},      {0, 7, 2, 1, test::kBandUncommon},    {4, 7, 2, 2, test::kBandLegendary},
  };
  for (const PanelLayout& layout : panel_layouts()) test::GridPainter(test::layout_grid(layout, h)).draw(f, items);
  return f;
}

void BM_QuickPassAndSignature(benchmark::State& state) {
  const auto h = static_cast<std::uint64_t>(state.range(0));
  const FrameImage f = synthetic_screen(h * 16 / 9, h);
  const PanelLayouts layouts = panel_layouts();
  const double s = ui_scale(h);
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<Rect> rects;
    for (const PanelLayout& layout : layouts) {
      const PanelFit fit = fit_panel(f, layout, 1.0, true);
      if (fit.found) rects.push_back(layout_rect(layout, s));
    }
    const std::vector<std::uint8_t> signature = luma_signature(f, rects);
    benchmark::DoNotOptimize(signature.data());
    found = rects.size();
  }
  state.counters["panels"] = static_cast<double>(found);
}

void BM_FullPassAndGrid(benchmark::State& state) {
  const auto h = static_cast<std::uint64_t>(state.range(0));
  const FrameImage f = synthetic_screen(h * 16 / 9, h);
  const PanelLayouts layouts = panel_layouts();
  std::size_t items = 0;
  for (auto _ : state) {
    items = 0;
    for (const PanelLayout& layout : layouts) {
      const PanelFit fit = fit_panel(f, layout, 8.0, false);
      if (fit.found) items += analyse_grid(f, fit).size();
    }
    benchmark::ClobberMemory();
  }
  state.counters["items"] = static_cast<double>(items);
}

}  // namespace

BENCHMARK(BM_QuickPassAndSignature)->Arg(1080)->Arg(1440)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPassAndGrid)->Arg(1080)->Arg(1440)->Unit(benchmark::kMillisecond);
