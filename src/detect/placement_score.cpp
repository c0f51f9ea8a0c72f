#include "detect/placement_score.h"

#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PICKWISE_X86_KERNELS 1
#endif

namespace pickwise {
namespace {

constexpr std::uint32_t kMinMaskPixels = 20;

struct Window {
  const std::uint8_t* origin;  // image byte of the mask's top-left pixel
  std::size_t stride;          // bytes per image row
};

// Sum of mask value times pixel value over the segments, value by value (only the
// opaque pixels: the segments' other weights are 0).
std::uint64_t weighted_sum_scalar(const IconMask& mask, const Window& window) {
  std::uint64_t sum = 0;
  std::size_t segment = 0;
  for (const MaskRun& run : mask.runs) {
    while (mask.segments[segment].v != run.v) ++segment;
    const MaskSegment& s = mask.segments[segment];
    const std::uint8_t* pixels = window.origin + run.v * window.stride;
    const std::uint8_t* weights = mask.weights.data() + s.weight_offset - s.byte_start;
    std::uint32_t row_sum = 0;
    for (std::uint32_t b = run.u0 * 3u; b < run.u1 * 3u; ++b) row_sum += std::uint32_t{weights[b]} * pixels[b];
    sum += row_sum;
  }
  return sum;
}

#ifdef PICKWISE_X86_KERNELS
// The same sum 16 values at a time. Row sums stay below 2^31 (at most 4096 chunks of
// 16 products below 2^16 spread over 4 lanes) and are widened per row.
std::uint64_t weighted_sum_sse2(const IconMask& mask, const Window& window) {
  const __m128i zero = _mm_setzero_si128();
  __m128i total = zero;  // two 64-bit lanes
  const std::uint8_t* weights = mask.weights.data();
  for (const MaskSegment& s : mask.segments) {
    const std::uint8_t* pixels = window.origin + s.v * window.stride + s.byte_start;
    const std::uint8_t* w = weights + s.weight_offset;
    __m128i row = zero;
    for (std::uint32_t c = 0; c < s.chunks; ++c) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c * 16));
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + c * 16));
      row = _mm_add_epi32(row, _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero)));
      row = _mm_add_epi32(row, _mm_madd_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero)));
    }
    total = _mm_add_epi64(total, _mm_unpacklo_epi32(row, zero));
    total = _mm_add_epi64(total, _mm_unpackhi_epi32(row, zero));
  }
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(total)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
}

__attribute__((target("avx2"))) std::uint64_t weighted_sum_avx2(const IconMask& mask, const Window& window) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i total = zero;  // four 64-bit lanes
  const std::uint8_t* weights = mask.weights.data();
  for (const MaskSegment& s : mask.segments) {
    const std::uint8_t* pixels = window.origin + s.v * window.stride + s.byte_start;
    const std::uint8_t* w = weights + s.weight_offset;
    __m256i row = zero;
    for (std::uint32_t c = 0; c < s.chunks; ++c) {
      const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c * 16)));
      const __m256i q = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + c * 16)));
      row = _mm256_add_epi32(row, _mm256_madd_epi16(p, q));
    }
    total = _mm256_add_epi64(total, _mm256_unpacklo_epi32(row, zero));
    total = _mm256_add_epi64(total, _mm256_unpackhi_epi32(row, zero));
  }
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
}

bool cpu_has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Sum of mask value times pixel value, with 16-byte reads where they stay inside the
// image (the last chunk of a row may reach past the mask's width).
std::uint64_t weighted_sum(const MatchImage& match, const IconMask& mask, const Window& window) {
#ifdef PICKWISE_X86_KERNELS
  const MaskSegment& last = mask.segments.back();
  const std::uint8_t* end = match.image.pixels.data() + match.image.pixels.size();
  const std::uint8_t* last_read = window.origin + last.v * window.stride + last.byte_start + last.chunks * 16;
  if (last_read <= end) {
    return cpu_has_avx2() ? weighted_sum_avx2(mask, window) : weighted_sum_sse2(mask, window);
  }
#else
  (void)match;
#endif
  return weighted_sum_scalar(mask, window);
}

struct PixelSums {
  std::uint64_t s1 = 0;  // sum of the values under the opaque pixels
  std::uint64_t s2 = 0;  // sum of their squares
};

PixelSums pixel_sums(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py,
                     const Window& window) {
  PixelSums sums;
  const std::size_t row_entries = std::size_t{match.image.width} + 1;
  if (match.row_sums.size() == row_entries * match.image.height &&
      match.row_square_sums.size() == match.row_sums.size()) {
    for (const MaskRun& run : mask.runs) {
      const std::size_t base = static_cast<std::size_t>(py + run.v) * row_entries + static_cast<std::size_t>(px);
      sums.s1 += match.row_sums[base + run.u1] - match.row_sums[base + run.u0];
      sums.s2 += match.row_square_sums[base + run.u1] - match.row_square_sums[base + run.u0];
    }
    return sums;
  }
  for (const MaskRun& run : mask.runs) {
    const std::uint8_t* pixels = window.origin + run.v * window.stride;
    for (std::uint32_t b = run.u0 * 3u; b < run.u1 * 3u; ++b) {
      sums.s1 += pixels[b];
      sums.s2 += std::uint32_t{pixels[b]} * pixels[b];
    }
  }
  return sums;
}

// The dot product summed in double in mask order, as defined.
double ordered_dot(const IconMask& mask, const Window& window) {
  double dot = 0.0;
  std::size_t segment = 0;
  for (const MaskRun& run : mask.runs) {
    while (mask.segments[segment].v != run.v) ++segment;
    const MaskSegment& s = mask.segments[segment];
    const std::uint8_t* pixels = window.origin + run.v * window.stride;
    const std::uint8_t* weights = mask.weights.data() + s.weight_offset - s.byte_start;
    for (std::uint32_t b = run.u0 * 3u; b < run.u1 * 3u; ++b) {
      const float value = static_cast<float>(weights[b]) - mask.mean;
      dot += static_cast<double>(value) * static_cast<double>(pixels[b]);
    }
  }
  return dot;
}

double exact_dot(const MatchImage& match, const IconMask& mask, const Window& window, std::uint64_t s1) {
  const auto weighted = static_cast<std::int64_t>(weighted_sum(match, mask, window));
  std::int64_t units = weighted * (std::int64_t{1} << mask.shift) - mask.scaled_mean * static_cast<std::int64_t>(s1);
  for (const MaskCorrection& c : mask.corrections) {
    units += std::int64_t{c.units} * window.origin[c.v * window.stride + c.byte];
  }
  return std::ldexp(static_cast<double>(units), -mask.shift);
}

// The placement's window, or nothing when the mask does not lie wholly in the image.
bool place(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py, Window& window) {
  if (px < 0 || py < 0) return false;
  if (px + static_cast<std::int64_t>(mask.tw) > std::int64_t{match.image.width}) return false;
  if (py + static_cast<std::int64_t>(mask.th) > std::int64_t{match.image.height}) return false;
  if (match.image.pixels.size() != std::size_t{match.image.width} * match.image.height * 3) return false;
  window.stride = std::size_t{match.image.width} * 3;
  window.origin = match.image.pixels.data() + static_cast<std::size_t>(py) * window.stride +
                  static_cast<std::size_t>(px) * 3;
  return true;
}

}  // namespace

double placement_score(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py) {
  if (mask.count < kMinMaskPixels) return -1.0;
  Window window{};
  if (!place(match, mask, px, py, window)) return -1.0;
  const PixelSums sums = pixel_sums(match, mask, px, py, window);
  const double n3 = 3.0 * static_cast<double>(mask.count);
  const double s1 = static_cast<double>(sums.s1);
  const double var = static_cast<double>(sums.s2) - s1 * s1 / n3;
  if (var <= 0.0 || mask.norm == 0.0) return -1.0;
  const double dot = mask.exact_dot ? exact_dot(match, mask, window, sums.s1) : ordered_dot(mask, window);
  return dot / (std::sqrt(var) * mask.norm);
}

double placement_score_reference(const MatchImage& match, const IconMask& mask, std::int64_t px,
                                 std::int64_t py) {
  const auto positions = mask_positions(mask);
  const auto values = mask_values(mask);
  if (positions.size() < kMinMaskPixels) return -1.0;
  if (px < 0 || py < 0 || px + static_cast<std::int64_t>(mask.tw) > std::int64_t{match.image.width} ||
      py + static_cast<std::int64_t>(mask.th) > std::int64_t{match.image.height}) {
    return -1.0;
  }
  double dot = 0.0;
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::size_t at =
        ((static_cast<std::size_t>(py) + positions[i].second) * match.image.width + static_cast<std::size_t>(px) +
         positions[i].first) * 3;
    for (std::size_t c = 0; c < 3; ++c) {
      const double value = match.image.pixels[at + c];
      dot += static_cast<double>(values[i * 3 + c]) * value;
      s1 += value;
      s2 += value * value;
    }
  }
  const double n3 = 3.0 * static_cast<double>(positions.size());
  const double var = s2 - s1 * s1 / n3;
  if (var <= 0.0 || mask.norm == 0.0) return -1.0;
  return dot / (std::sqrt(var) * mask.norm);
}

bool placement_score_uses_avx2() {
#ifdef PICKWISE_X86_KERNELS
  return cpu_has_avx2();
#else
  return false;
#endif
}

}  // namespace pickwise
