// The copy of the capture crop out of a whole 1920x1080 frame into packed rows, as every
// analysed frame starts: into the buffer kept from the last frame (as the analysis does)
// and into a fresh one.
#include <benchmark/benchmark.h>

#include "capture/frame_crop.h"
#include "support/fastest.h"
#include "geometry/capture_crop.h"

namespace pickwise {
namespace {

FrameImage whole_screen() {
  FrameImage frame;
  frame.width = 1920;
  frame.height = 1080;
  frame.pixels.resize(std::size_t{1920} * 1080 * 4);
  std::uint32_t seed = 1;
  for (std::uint8_t& b : frame.pixels) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return frame;
}

void BM_CaptureCrop(benchmark::State& state) {
  const FrameImage frame = whole_screen();
  const Rect crop = capture_crop(1920, 1080);
  const bool reused = state.range(0) != 0;
  FrameImage kept;
  for (auto _ : state) {
    if (reused) {
      benchmark::DoNotOptimize(copy_frame_crop_into(frame, crop, kept));
    } else {
      benchmark::DoNotOptimize(copy_frame_crop(frame, crop));
    }
  }
}
BENCHMARK(BM_CaptureCrop)
    ->ArgName("reused")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pickwise
