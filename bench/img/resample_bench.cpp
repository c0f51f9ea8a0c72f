// The resampler alone: catalog icons (4 channels, down by 19/62) and a panel crop
// rescaled for matching (3 channels).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "img/resample.h"

namespace {

std::vector<std::uint8_t> noise(std::size_t n) {
  std::vector<std::uint8_t> px(n);
  std::uint32_t state = 7;
  for (auto& v : px) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(state >> 24);
  }
  return px;
}

void BM_Resample(benchmark::State& state) {
  const auto sw = static_cast<std::uint32_t>(state.range(0)), sh = static_cast<std::uint32_t>(state.range(1));
  const auto ch = static_cast<std::uint32_t>(state.range(2));
  const auto dw = static_cast<std::uint32_t>(state.range(3)), dh = static_cast<std::uint32_t>(state.range(4));
  const auto src = noise(std::size_t{sw} * sh * ch);
  pickwise::ResampleWorkspace workspace;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pickwise::resample(src.data(), sw, sh, ch, dw, dh, pickwise::ResampleKernel::lanczos3, workspace));
  }
}
BENCHMARK(BM_Resample)
    ->Args({124, 124, 4, 38, 38})
    ->Args({248, 248, 4, 76, 76})
    ->Args({124, 248, 4, 38, 76})
    ->Args({900, 700, 3, 450, 350})
    ->Args({40, 40, 4, 120, 120})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
