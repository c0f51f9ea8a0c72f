#pragma once
// Separable resampling with a windowed kernel: a vertical pass into a single-precision
// intermediate, then a horizontal pass (a band of output rows at a time), each output weight normalised by the sum of
// its window's weights, results rounded to nearest and clamped to 0..255.
#include <cstdint>
#include <memory>
#include <vector>

namespace pickwise {

enum class ResampleKernel {
  lanczos3,  // sinc(x) sinc(x/3), radius 3
  triangle,  // 1 - |x|, radius 1
};

// Resamples interleaved 8-bit pixels with `channels` channels (every channel filtered
// alike) from src_w x src_h to dst_w x dst_h. All sizes must be at least 1.
std::vector<std::uint8_t> resample(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h,
                                   std::uint32_t channels, std::uint32_t dst_w, std::uint32_t dst_h,
                                   ResampleKernel kernel);

// What a caller resampling many images keeps between calls (one per thread): the
// intermediate buffer and the weight tables of the sizes it has seen. Results never
// depend on what it holds.
class ResampleWorkspace {
 public:
  ResampleWorkspace();
  ~ResampleWorkspace();
  ResampleWorkspace(ResampleWorkspace&&) noexcept;
  ResampleWorkspace& operator=(ResampleWorkspace&&) noexcept;

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// The same as above, reusing `workspace`.
std::vector<std::uint8_t> resample(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h,
                                   std::uint32_t channels, std::uint32_t dst_w, std::uint32_t dst_h,
                                   ResampleKernel kernel, ResampleWorkspace& workspace);

// The same into `out`, whose buffer is reused when it is large enough (no allocation
// from one frame to the next); `out` is emptied when a size is 0.
void resample_into(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h, std::uint32_t channels,
                   std::uint32_t dst_w, std::uint32_t dst_h, ResampleKernel kernel, ResampleWorkspace& workspace,
                   std::vector<std::uint8_t>& out);

}  // namespace pickwise
