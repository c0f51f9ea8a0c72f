#include "img/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "base/cpu_features.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PICKWISE_RESAMPLE_SSE2 1
#else
#define PICKWISE_RESAMPLE_SSE2 0
#endif
// The AVX2 pass is compiled for that target alone and chosen at run time.
#if PICKWISE_RESAMPLE_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PICKWISE_RESAMPLE_AVX2 1
#else
#define PICKWISE_RESAMPLE_AVX2 0
#endif

// Arithmetic, identical for every caller and every build:
// - everything is single precision (float); no double anywhere in the filter;
// - ratio = float(source) / float(target); s = max(1, ratio); support = R * s;
// - centre c = (float(i) + 0.5f) * ratio; window floor(c - support) .. ceil(c + support) - 1,
//   clipped to the image, at least one index;
// - weight of source index j = kernel((float(j) - (c - 0.5f)) / s), the order of the reference
//   resampler (the other order rounds differently in the last bit for some sizes);
//   sinc(x) = sin(x * pi) / (x * pi) with pi rounded to float and the sine taken in double and
//   rounded to float (the C libraries' float sines differ in the last bit, this one is the same
//   everywhere); the window's weights are summed in index order and each is then divided by that sum;
// - each pass accumulates acc += float(sample) * weight in index order from 0, the product
//   rounded before the sum (no fused multiply-add: none in the baseline target, and the
//   AVX2 pass is compiled for AVX2 alone);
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
  return static_cast<float>(std::sin(static_cast<double>(a))) / a;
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
  axis.weights.reserve(std::size_t{target} * (static_cast<std::size_t>(2.0f * support) + 3));

  for (std::uint32_t i = 0; i < target; ++i) {
    const float c = (static_cast<float>(i) + 0.5f) * ratio;
    const std::int64_t left = std::clamp(static_cast<std::int64_t>(std::floor(c - support)), std::int64_t{0}, last);
    const std::int64_t right =
        std::clamp(static_cast<std::int64_t>(std::ceil(c + support)), left + 1, static_cast<std::int64_t>(source));

    const std::size_t start = axis.weights.size();
    float sum = 0.0f;
    for (std::int64_t j = left; j < right; ++j) {
      const float w = kernel_value(kernel, (static_cast<float>(j) - (c - 0.5f)) / s);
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

// Output rows made per band (see resample_into).
constexpr std::size_t kBandRows = 16;

// Round half away from zero after clamping to [0, 255]; NaN gives 0. Exact: for
// 0 < v < 255 the fraction v - trunc(v) is computed without error.
std::uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  const auto t = static_cast<std::int32_t>(v);
  return static_cast<std::uint8_t>(t + (v - static_cast<float>(t) >= 0.5f ? 1 : 0));
}

// Output rows [first, end) of a pass; the vertical passes write row y at y - first.
struct RowBand {
  std::size_t first = 0;
  std::size_t end = 0;
};

// Vertical pass over values [x0, row_len) of each row: out row y = sum over its window of
// weight * source row, rows of `row_len` values.
void vertical_pass_scalar(const std::uint8_t* src, std::size_t row_len, const AxisWeights& axis, RowBand band,
                          std::size_t x0, float* out) {
  for (std::size_t y = band.first; y < band.end; ++y) {
    float* acc = out + (y - band.first) * row_len;
    const float* w = axis.weights.data() + axis.offset[y];
    for (std::size_t x = x0; x < row_len; ++x) {
      const std::uint8_t* column = src + std::size_t{axis.first[y]} * row_len + x;
      float sum = 0.0f;
      for (std::uint32_t k = 0; k < axis.count[y]; ++k) sum += static_cast<float>(column[k * row_len]) * w[k];
      acc[x] = sum;
    }
  }
}

void horizontal_pass_scalar(const float* tmp, std::size_t src_w, std::size_t rows, std::uint32_t channels,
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

#if PICKWISE_RESAMPLE_SSE2
// Values [x0, end) of each row, 16 at a time, the four accumulators held in registers
// across the window. Returns the end: x0 plus a multiple of 16.
std::size_t vertical_pass_sse2(const std::uint8_t* src, std::size_t row_len, const AxisWeights& axis, RowBand band,
                               std::size_t x0, float* out) {
  const std::size_t blocks = x0 + (row_len - x0) / 16 * 16;
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t y = band.first; y < band.end; ++y) {
    const float* w = axis.weights.data() + axis.offset[y];
    const std::uint8_t* top = src + std::size_t{axis.first[y]} * row_len;
    for (std::size_t x = x0; x < blocks; x += 16) {
      __m128 a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps(), a3 = _mm_setzero_ps();
      for (std::uint32_t k = 0; k < axis.count[y]; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k * row_len + x));
        const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
        const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
        const __m128 wk = _mm_set1_ps(w[k]);
        a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), wk));
        a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), wk));
        a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), wk));
        a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), wk));
      }
      float* acc = out + (y - band.first) * row_len + x;
      _mm_storeu_ps(acc, a0);
      _mm_storeu_ps(acc + 4, a1);
      _mm_storeu_ps(acc + 8, a2);
      _mm_storeu_ps(acc + 12, a3);
    }
  }
  return blocks;
}

#if PICKWISE_RESAMPLE_AVX2
// The SSE2 pass widened: 32 values at a time. Same products and sums per value.
__attribute__((target("avx2"))) std::size_t vertical_pass_avx2(const std::uint8_t* src, std::size_t row_len,
                                                                const AxisWeights& axis, RowBand band, float* out) {
  const std::size_t blocks = row_len / 32 * 32;
  for (std::size_t y = band.first; y < band.end; ++y) {
    const float* w = axis.weights.data() + axis.offset[y];
    const std::uint8_t* top = src + std::size_t{axis.first[y]} * row_len;
    for (std::size_t x = 0; x < blocks; x += 32) {
      __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(),
             a3 = _mm256_setzero_ps();
      for (std::uint32_t k = 0; k < axis.count[y]; ++k) {
        const std::uint8_t* p = top + k * row_len + x;
        const __m256 wk = _mm256_set1_ps(w[k]);
        const __m256i b0 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        const __m256i b1 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8)));
        const __m256i b2 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16)));
        const __m256i b3 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 24)));
        a0 = _mm256_add_ps(a0, _mm256_mul_ps(_mm256_cvtepi32_ps(b0), wk));
        a1 = _mm256_add_ps(a1, _mm256_mul_ps(_mm256_cvtepi32_ps(b1), wk));
        a2 = _mm256_add_ps(a2, _mm256_mul_ps(_mm256_cvtepi32_ps(b2), wk));
        a3 = _mm256_add_ps(a3, _mm256_mul_ps(_mm256_cvtepi32_ps(b3), wk));
      }
      float* acc = out + (y - band.first) * row_len + x;
      _mm256_storeu_ps(acc, a0);
      _mm256_storeu_ps(acc + 8, a1);
      _mm256_storeu_ps(acc + 16, a2);
      _mm256_storeu_ps(acc + 24, a3);
    }
  }
  return blocks;
}

#endif

// Clamped, rounded and stored: the vector form of to_byte. max(v, 0) gives 0 for NaN.
inline void store_pixel_sse2(__m128 acc, std::uint32_t channels, std::uint8_t* dst) {
  const __m128 v = _mm_min_ps(_mm_max_ps(acc, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  __m128i t = _mm_cvttps_epi32(v);
  const __m128 frac = _mm_sub_ps(v, _mm_cvtepi32_ps(t));
  t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f))));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(t, t), _mm_setzero_si128());
  const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));  // lane 0 in the low byte
  if (channels == 4) {
    std::memcpy(dst, &word, 4);
  } else {
    std::memcpy(dst, &word, 3);
  }
}

// One pixel of 3 or 4 channels per vector; with 3 channels the fourth lane reads the next
// pixel's first value (the intermediate carries padding for the last one) and is dropped.
// Four rows share each window, so four independent sums hide the adder's latency.
void horizontal_pass_sse2(const float* tmp, std::size_t src_w, std::size_t rows, std::uint32_t channels,
                          const AxisWeights& axis, std::uint8_t* out) {
  const std::size_t dst_w = axis.first.size();
  const std::size_t src_stride = src_w * channels;
  const std::size_t dst_stride = dst_w * channels;
  for (std::size_t x = 0; x < dst_w; ++x) {
    const float* w = axis.weights.data() + axis.offset[x];
    const std::uint32_t count = axis.count[x];
    const float* column = tmp + std::size_t{axis.first[x]} * channels;
    std::uint8_t* dst = out + x * channels;
    std::size_t y = 0;
    for (; y + 4 <= rows; y += 4) {
      const float* p0 = column + y * src_stride;
      const float* p1 = p0 + src_stride;
      const float* p2 = p1 + src_stride;
      const float* p3 = p2 + src_stride;
      __m128 a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps(), a3 = _mm_setzero_ps();
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::size_t at = std::size_t{k} * channels;
        const __m128 wk = _mm_set1_ps(w[k]);
        a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_loadu_ps(p0 + at), wk));
        a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_loadu_ps(p1 + at), wk));
        a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_loadu_ps(p2 + at), wk));
        a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_loadu_ps(p3 + at), wk));
      }
      store_pixel_sse2(a0, channels, dst + y * dst_stride);
      store_pixel_sse2(a1, channels, dst + (y + 1) * dst_stride);
      store_pixel_sse2(a2, channels, dst + (y + 2) * dst_stride);
      store_pixel_sse2(a3, channels, dst + (y + 3) * dst_stride);
    }
    for (; y < rows; ++y) {
      const float* p = column + y * src_stride;
      __m128 acc = _mm_setzero_ps();
      for (std::uint32_t k = 0; k < count; ++k) {
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p + std::size_t{k} * channels), _mm_set1_ps(w[k])));
      }
      store_pixel_sse2(acc, channels, dst + y * dst_stride);
    }
  }
}
#endif

}  // namespace

struct ResampleWorkspace::State {
  struct Table {
    std::uint32_t source;
    std::uint32_t target;
    ResampleKernel kernel;
    AxisWeights weights;
  };
  // A deque, so a table stays where it is while another is added.
  std::deque<Table> tables;
  std::vector<float> intermediate;

  // Icons come in a few sizes; a caller with endlessly varied sizes just starts over.
  static constexpr std::size_t kMaxTables = 32;

  const AxisWeights& axis(std::uint32_t source, std::uint32_t target, ResampleKernel kernel) {
    for (const Table& t : tables) {
      if (t.source == source && t.target == target && t.kernel == kernel) return t.weights;
    }
    tables.push_back(Table{source, target, kernel, axis_weights(source, target, kernel)});
    return tables.back().weights;
  }
};

ResampleWorkspace::ResampleWorkspace() : state_(std::make_unique<State>()) {}
ResampleWorkspace::~ResampleWorkspace() = default;
ResampleWorkspace::ResampleWorkspace(ResampleWorkspace&&) noexcept = default;
ResampleWorkspace& ResampleWorkspace::operator=(ResampleWorkspace&&) noexcept = default;

void resample_into(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h, std::uint32_t channels,
                   std::uint32_t dst_w, std::uint32_t dst_h, ResampleKernel kernel, ResampleWorkspace& workspace,
                   std::vector<std::uint8_t>& out) {
  if (src_w == 0 || src_h == 0 || channels == 0 || dst_w == 0 || dst_h == 0) {
    out.clear();
    return;
  }

  ResampleWorkspace::State& ws = workspace.state();
  if (ws.tables.size() + 2 > ResampleWorkspace::State::kMaxTables) ws.tables.clear();
  const AxisWeights& vertical = ws.axis(src_h, dst_h, kernel);
  const AxisWeights& horizontal = ws.axis(src_w, dst_w, kernel);

  const std::size_t row_len = std::size_t{src_w} * channels;
  // Output rows are made a band at a time, each row on its own: the intermediate holds one
  // band, not the whole image (megabytes for a screen's panels), and stays in the cache.
  const std::size_t band_rows = std::min<std::size_t>(kBandRows, dst_h);
  // Every value is written by the vertical pass; four spare zeros after them keep a
  // vector load at the last pixel inside the buffer.
  const std::size_t tmp_len = row_len * band_rows;
  if (ws.intermediate.size() < tmp_len + 4) ws.intermediate.resize(tmp_len + 4);
  float* tmp = ws.intermediate.data();
  std::fill_n(tmp + tmp_len, 4, 0.0f);
  // Every output value is written below: the buffer is only resized, never cleared.
  out.resize(std::size_t{dst_w} * dst_h * channels);
  const std::size_t dst_stride = std::size_t{dst_w} * channels;
  for (std::size_t first = 0; first < dst_h; first += band_rows) {
    const RowBand band{first, std::min<std::size_t>(dst_h, first + band_rows)};
    std::uint8_t* dst = out.data() + first * dst_stride;
#if PICKWISE_RESAMPLE_SSE2
    std::size_t done = 0;
#if PICKWISE_RESAMPLE_AVX2
    if (cpu_has_avx2()) done = vertical_pass_avx2(src, row_len, vertical, band, tmp);
#endif
    done = vertical_pass_sse2(src, row_len, vertical, band, done, tmp);
    vertical_pass_scalar(src, row_len, vertical, band, done, tmp);
    if (channels == 3 || channels == 4) {
      horizontal_pass_sse2(tmp, src_w, band.end - band.first, channels, horizontal, dst);
    } else {
      horizontal_pass_scalar(tmp, src_w, band.end - band.first, channels, horizontal, dst);
    }
#else
    vertical_pass_scalar(src, row_len, vertical, band, 0, tmp);
    horizontal_pass_scalar(tmp, src_w, band.end - band.first, channels, horizontal, dst);
#endif
  }
}

std::vector<std::uint8_t> resample(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h,
                                   std::uint32_t channels, std::uint32_t dst_w, std::uint32_t dst_h,
                                   ResampleKernel kernel, ResampleWorkspace& workspace) {
  std::vector<std::uint8_t> out;
  resample_into(src, src_w, src_h, channels, dst_w, dst_h, kernel, workspace, out);
  return out;
}

std::vector<std::uint8_t> resample(const std::uint8_t* src, std::uint32_t src_w, std::uint32_t src_h,
                                   std::uint32_t channels, std::uint32_t dst_w, std::uint32_t dst_h,
                                   ResampleKernel kernel) {
  ResampleWorkspace workspace;
  return resample(src, src_w, src_h, channels, dst_w, dst_h, kernel, workspace);
}

}  // namespace pickwise
