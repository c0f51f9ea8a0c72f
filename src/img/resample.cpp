#include "img/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Arithmetic, identical for every caller and every build:
// - everything is single precision (float); no double anywhere in the filter;
// - ratio = float(source) / float(target); s = max(1, ratio); support = R * s;
// - centre c = (float(i) + 0.5f) * ratio; window floor(c - support) .. ceil(c + support) - 1,
//   clipped to the image, at least one index;
// - weight of source index j = kernel(((float(j) - c) + 0.5f) / s); sinc(x) = sin(x * pi) / (x * pi)
//   with pi rounded to float and std::sin on float; the window's weights are summed in index order
//   and each is then divided by that sum;
// - each pass accumulates acc += float(sample) * weight in index order from 0 (never fused);
//   the vertical pass keeps its sums unrounded in the float intermediate;
// - the horizontal result is clamped to [0, 255] and rounded half away from zero.
// Vectorising across pixels or channels keeps every per-value operation and its order,
// so it cannot change a result.

namespace pickwise {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float sinc(float x) {
  if (x == 0.0f) return 1.0f;
  const float a = x * kPi;
  return std::sin(a) / a;
}

float lanczos3(float x) { return std::fabs(x) < 3.0f ? sinc(x) * sinc(x / 3.0f) : 0.0f; }

float triangle(float x) { return std::max(0.0f, 1.0f - std::fabs(x)); }

float kernel_radius(ResampleKernel kernel) { return kernel == ResampleKernel::lanczos3 ? 3.0f : 1.0f; }

float kernel_value(ResampleKernel kernel, float x) {
  return kernel == ResampleKernel::lanczos3 ? lanczos3(x) : triangle(x);
}

// The normalised weights of every output index along one axis, computed once per call.
struct AxisWeights {
  std::vector<std::uint32_t> first;   // first source index of each output's window
  std::vector<std::uint32_t> count;   // window length (at least 1)
  std::vector<std::size_t> offset;    // start of each output's weights in `weights`
  std::vector<float> weights;
};

AxisWeights axis_weights(std::uint32_t source, std::uint32_t target, ResampleKernel kernel) {
  AxisWeights axis;
  axis.first.resize(target);
  axis.count.resize(target);
  axis.offset.resize(target);

  const float ratio = static_cast<float>(source) / static_cast<float>(target);
  const float s = std::max(1.0f, ratio);
  const float support = kernel_radius(kernel) * s;
  const std::int64_t last = static_cast<std::int64_t>(source) - 1;

  for (std::uint32_t i = 0; i < target; ++i) {
    const float c = (static_cast<float>(i) + 0.5f) * ratio;
    const std::int64_t left = std::clamp(static_cast<std::int64_t>(std::floor(c - support)), std::int64_t{0}, last);
    const std::int64_t right =
        std::clamp(static_cast<std::int64_t>(std::ceil(c + support)), left + 1, static_cast<std::int64_t>(source));

    const std::size_t start = axis.weights.size();
    float sum = 0.0f;
    for (std::int64_t j = left; j < right; ++j) {
      const float w = kernel_value(kernel, ((static_cast<float>(j) - c) + 0.5f) / s);
      axis.weights.push_back(w);
      sum += w;
    }
    for (std::size_t k = start; k < axis.weights.size(); ++k) axis.weights[k] /= sum;

    axis.first[i] = static_cast<std::uint32_t>(left);
    axis.count[i] = static_cast<std::uint32_t>(right - left);
    axis.offset[i] = start;
  }
  return axis;
}

std::uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches a NaN from a degenerate window
  return static_cast<std::uint8_t>(std::round(std::min(v, 255.0f)));
}

// Rows of `row_len` values: out row y = sum over its window of weight * source row.
void vertical_pass(const std::uint8_t* src, std::size_t row_len, const AxisWeights& axis, float* out) {
  const std::size_t rows = axis.first.size();
  for (std::size_t y = 0; y < rows; ++y) {
    float* acc = out + y * row_len;
    std::fill(acc, acc + row_len, 0.0f);
    const float* w = axis.weights.data() + axis.offset[y];
    for (std::uint32_t k = 0; k < axis.count[y]; ++k) {
      const std::uint8_t* line = src + (std::size_t{axis.first[y]} + k) * row_len;
      const float wk = w[k];
      for (std::size_t x = 0; x < row_len; ++x) acc[x] += static_cast<float>(line[x]) * wk;
    }
  }
}

template <std::uint32_t Channels>
void horizontal_pass_fixed(const float* tmp, std::size_t src_w, std::size_t rows, const AxisWeights& axis,
                           std::uint8_t* out) {
  const std::size_t dst_w = axis.first.size();
  for (std::size_t y = 0; y < rows; ++y) {
    const float* line = tmp + y * src_w * Channels;
    std::uint8_t* dst = out + y * dst_w * Channels;
    for (std::size_t x = 0; x < dst_w; ++x) {
      float acc[Channels] = {};
      const float* w = axis.weights.data() + axis.offset[x];
      const float* px = line + std::size_t{axis.first[x]} * Channels;
      for (std::uint32_t k = 0; k < axis.count[x]; ++k) {
        for (std::uint32_t ch = 0; ch < Channels; ++ch) acc[ch] += px[k * Channels + ch] * w[k];
      }
      for (std::uint32_t ch = 0; ch < Channels; ++ch) dst[x * Channels + ch] = to_byte(acc[ch]);
    }
  }
}

void horizontal_pass_any(const float* tmp, std::size_t src_w, std::size_t rows, std::uint32_t channels,
                         const AxisWeights& axis, std::uint8_t* out) {
  const std::size_t dst_w = axis.first.size();
  for (std::size_t y = 0; y < rows; ++y) {
    const float* line = tmp + y * src_w * channels;
    std::uint8_t* dst = out + y * dst_w * channels;
    for (std::size_t x = 0; x < dst_w; ++x) {
      const float* w = axis.weights.data() + axis.offset[x];
      const float* px = line + std::size_t{axis.first[x]} * channels;
      for (std::uint32_t ch = 0; ch < channels; ++ch) {
        float acc = 0.0f;
        for (std::uint32_t k = 0; k < axis.count[x]; ++k) acc += px[std::size_t{k} * channels + ch] * w[k];
        dst[x * channels + ch] = to_byte(acc);
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> resample(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h,
                                   std::uint32_t channels, std::uint32_t dst_w, std::uint32_t dst_h,
                                   ResampleKernel kernel) {
  if (src_w == 0 || src_h == 0 || channels == 0 || dst_w == 0 || dst_h == 0) return {};

  const AxisWeights vertical = axis_weights(src_h, dst_h, kernel);
  const AxisWeights horizontal = axis_weights(src_w, dst_w, kernel);

  const std::size_t row_len = std::size_t{src_w} * channels;
  std::vector<float> tmp(row_len * dst_h);
  vertical_pass(src, row_len, vertical, tmp.data());

  std::vector<std::uint8_t> out(std::size_t{dst_w} * dst_h * channels);
  switch (channels) {
    case 4: horizontal_pass_fixed<4>(tmp.data(), src_w, dst_h, horizontal, out.data()); break;
    case 3: horizontal_pass_fixed<3>(tmp.data(), src_w, dst_h, horizontal, out.data()); break;
    default: horizontal_pass_any(tmp.data(), src_w, dst_h, channels, horizontal, out.data()); break;
  }
  return out;
}

}  // namespace pickwise
