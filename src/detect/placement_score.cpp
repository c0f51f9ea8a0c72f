#include "detect/placement_score.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PICKWISE_X86_KERNELS 1
#endif

namespace pickwise {
namespace {

constexpr std::uint32_t kMinMaskPixels = 20;

struct Window {
  const std::uint8_t* origin = nullptr;  // image byte of the mask's top-left pixel
  std::size_t stride = 0;                // bytes per image row
  bool chunk_reads = false;              // whole 16-byte chunks stay inside the image
  bool flat = false;                     // the mask's chunk offsets fit this image
};

// --- Sum of mask value times pixel value -------------------------------------------
// Every kernel gives the same integer. The segments' weights are 0 outside the opaque
// pixels; chunk kernels read whole 16-byte chunks (the last of a row may reach past the
// mask's width, never past the image: Window::chunk_reads).

// Segments [first, last), value by value up to the mask's width.
std::uint64_t weighted_sum_scalar(const IconMask& mask, const Window& window, std::size_t first, std::size_t last) {
  std::uint64_t sum = 0;
  for (std::size_t i = first; i < last; ++i) {
    const MaskSegment& s = mask.segments[i];
    const std::uint8_t* pixels = window.origin + s.v * window.stride + s.byte_start;
    const std::uint8_t* weights = mask.weights.data() + s.weight_offset;
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(mask.tw * 3) - s.byte_start, s.chunks * 16);
    std::uint32_t row_sum = 0;
    for (std::uint32_t b = 0; b < n; ++b) row_sum += std::uint32_t{weights[b]} * pixels[b];
    sum += row_sum;
  }
  return sum;
}

#ifdef PICKWISE_X86_KERNELS
// Each 32-bit lane gains at most 4 products below 2^16 a chunk: 8000 chunks (icons far
// larger than a slot) are summed in 32 bits before widening.
constexpr std::size_t kNarrowChunks = 8000;

// Chunks [first, last) at their offsets.
std::uint64_t weighted_sum_sse2(const IconMask& mask, const Window& window, std::size_t first, std::size_t last) {
  const __m128i zero = _mm_setzero_si128();
  __m128i total = zero;  // two 64-bit lanes
  const std::uint8_t* weights = mask.weights.data();
  const std::uint32_t* offsets = mask.chunk_offsets.data();
  for (std::size_t block = first; block < last; block += kNarrowChunks) {
    const std::size_t end = std::min(last, block + kNarrowChunks);
    __m128i sum = zero;  // four 32-bit lanes
    for (std::size_t c = block; c < end; ++c) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window.origin + offsets[c]));
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + c * 16));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero)));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero)));
    }
    total = _mm_add_epi64(total, _mm_add_epi64(_mm_unpacklo_epi32(sum, zero), _mm_unpackhi_epi32(sum, zero)));
  }
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(total)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
}

__attribute__((target("avx2"))) std::uint64_t weighted_sum_avx2(const IconMask& mask, const Window& window,
                                                                std::size_t first, std::size_t last) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i total = zero;  // four 64-bit lanes
  const std::uint8_t* weights = mask.weights.data();
  const std::uint32_t* offsets = mask.chunk_offsets.data();
  for (std::size_t block = first; block < last; block += kNarrowChunks) {
    const std::size_t end = std::min(last, block + kNarrowChunks);
    __m256i sum = zero;  // eight 32-bit lanes
    for (std::size_t c = block; c < end; ++c) {
      const __m256i p =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window.origin + offsets[c])));
      const __m256i q = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + c * 16)));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(p, q));
    }
    total = _mm256_add_epi64(total, _mm256_add_epi64(_mm256_unpacklo_epi32(sum, zero), _mm256_unpackhi_epi32(sum, zero)));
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

// The segments [first, last).
std::uint64_t weighted_sum(const IconMask& mask, const Window& window, std::size_t first, std::size_t last) {
  if (first >= last) return 0;
#ifdef PICKWISE_X86_KERNELS
  if (window.flat && window.chunk_reads) {
    const std::size_t chunk_first = mask.segments[first].weight_offset / 16;
    const std::size_t chunk_last =
        last < mask.segments.size() ? mask.segments[last].weight_offset / 16 : mask.weights.size() / 16;
    return cpu_has_avx2() ? weighted_sum_avx2(mask, window, chunk_first, chunk_last)
                          : weighted_sum_sse2(mask, window, chunk_first, chunk_last);
  }
#endif
  return weighted_sum_scalar(mask, window, first, last);
}

// --- Sums of the pixel values under the opaque pixels ---------------------------------

struct PixelSums {
  std::uint64_t s1 = 0;  // sum of the values
  std::uint64_t s2 = 0;  // sum of their squares
};

// Sums under all runs, and under the runs before each checkpoint.
PixelSums pixel_sums(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py,
                     const Window& window, std::array<PixelSums, kMaxMaskCheckpoints>& before) {
  const std::size_t checkpoints = std::min(mask.checkpoints.size(), kMaxMaskCheckpoints);
  const std::size_t row_entries = std::size_t{match.image.width} + 1;
  std::size_t run = 0;
  if (match.row_sums.size() == row_entries * match.image.height) {
    // Packed running sums (squares in the high half): the halves of a run's difference
    // and of their total stay apart while the square total stays below 2^32.
    const std::uint64_t* origin =
        match.row_sums.data() + static_cast<std::size_t>(py) * row_entries + static_cast<std::size_t>(px);
    const bool packed = mask.count < 22000;
    std::uint64_t total = 0;
    PixelSums sums;
    for (std::size_t c = 0; c <= checkpoints; ++c) {
      const std::size_t end = c < checkpoints ? mask.checkpoints[c].run : mask.runs.size();
      for (; run < end; ++run) {
        const MaskRun& r = mask.runs[run];
        const std::uint64_t* row = origin + r.v * row_entries;
        const std::uint64_t d = row[r.u1] - row[r.u0];
        if (packed) {
          total += d;
        } else {
          sums.s1 += d & 0xffffffffu;
          sums.s2 += d >> 32;
        }
      }
      const PixelSums at = packed ? PixelSums{total & 0xffffffffu, total >> 32} : sums;
      if (c < checkpoints) {
        before[c] = at;
      } else {
        return at;
      }
    }
  }
  PixelSums sums;
  for (std::size_t c = 0; c <= checkpoints; ++c) {
    const std::size_t end = c < checkpoints ? mask.checkpoints[c].run : mask.runs.size();
    for (; run < end; ++run) {
      const MaskRun& r = mask.runs[run];
      const std::uint8_t* pixels = window.origin + r.v * window.stride;
      for (std::uint32_t b = r.u0 * 3u; b < r.u1 * 3u; ++b) {
        sums.s1 += pixels[b];
        sums.s2 += std::uint32_t{pixels[b]} * pixels[b];
      }
    }
    if (c < checkpoints) before[c] = sums;
  }
  return sums;
}

// --- The dot product -------------------------------------------------------------------

// Summed in double in mask order, as defined.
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

// The exact dot from sum(v * I) over all segments (see IconMask::exact_dot).
double exact_dot(const IconMask& mask, const Window& window, std::uint64_t weighted, std::uint64_t s1) {
  std::int64_t units = static_cast<std::int64_t>(weighted) * (std::int64_t{1} << mask.shift) -
                       mask.scaled_mean * static_cast<std::int64_t>(s1);
  for (const MaskCorrection& c : mask.corrections) {
    units += std::int64_t{c.units} * window.origin[c.v * window.stride + c.byte];
  }
  return static_cast<double>(units) * mask.unit;  // a power of two: exact
}

// The placement's window, or false when the mask does not lie wholly in the image.
bool place(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py, Window& window) {
  if (px < 0 || py < 0) return false;
  if (px + static_cast<std::int64_t>(mask.tw) > std::int64_t{match.image.width}) return false;
  if (py + static_cast<std::int64_t>(mask.th) > std::int64_t{match.image.height}) return false;
  if (match.image.pixels.size() != std::size_t{match.image.width} * match.image.height * 3) return false;
  window.stride = std::size_t{match.image.width} * 3;
  const std::size_t at = static_cast<std::size_t>(py) * window.stride + static_cast<std::size_t>(px) * 3;
  window.origin = match.image.pixels.data() + at;
  // The last row's last chunk ends furthest into the buffer.
  const MaskSegment& last = mask.segments.back();
  window.chunk_reads = at + last.v * window.stride + last.byte_start + last.chunks * 16 <= match.image.pixels.size();
  window.flat = mask.offsets_stride == window.stride;
  return true;
}

}  // namespace

BoundedScore placement_score_above(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py,
                                   double floor) {
  if (mask.count < kMinMaskPixels) return {-1.0, true};
  Window window;
  if (!place(match, mask, px, py, window)) return {-1.0, true};

  std::array<PixelSums, kMaxMaskCheckpoints> before;
  const PixelSums sums = pixel_sums(match, mask, px, py, window, before);
  const double n3 = 3.0 * static_cast<double>(mask.count);
  const double s1 = static_cast<double>(sums.s1);
  const double var = static_cast<double>(sums.s2) - s1 * s1 / n3;
  if (var <= 0.0 || mask.norm == 0.0) return {-1.0, true};
  const double scale = std::sqrt(var) * mask.norm;
  if (!mask.exact_dot) return {ordered_dot(mask, window) / scale, true};

  // Sum row blocks; at each checkpoint bound what the remaining rows can add:
  // sum_rest x (I - mean) <= |x_rest| * sqrt(sum_rest (I - mean)^2) by Cauchy-Schwarz,
  // with sum_rest (I - mean)^2 = var - sum_done (I - mean)^2. The bound is widened by
  // far more than the rounding of its terms, and by the corrections' largest effect.
  std::uint64_t weighted = 0;
  std::size_t segment = 0;
  if (floor > -1.0 && std::isfinite(floor)) {
    const double mean = s1 / n3;
    const std::size_t checkpoints = std::min(mask.checkpoints.size(), kMaxMaskCheckpoints);
    for (std::size_t c = 0; c < checkpoints; ++c) {
      const MaskCheckpoint& point = mask.checkpoints[c];
      weighted += weighted_sum(mask, window, segment, point.segment);
      segment = point.segment;
      const double done_s1 = static_cast<double>(before[c].s1);
      const double done_s2 = static_cast<double>(before[c].s2);
      const double done_dev = done_s2 - 2.0 * mean * done_s1 + point.values_before * mean * mean;
      const double rest_dev =
          std::max(0.0, var - done_dev) + 1e-9 * (static_cast<double>(sums.s2) + 2.0 * mean * done_s1 + var) + 1e-6;
      const double done = static_cast<double>(weighted);
      const double done_dot = done - static_cast<double>(mask.mean) * done_s1;
      const double rest = point.rest_norm * std::sqrt(rest_dev) + mean * point.rest_sum;
      const double bound = done_dot + rest + mask.correction_bound +
                           1e-9 * (done + std::fabs(mask.mean) * done_s1 + std::fabs(rest) + scale) + 1e-6;
      if (bound < floor * scale) return {bound / scale, false};
    }
  }
  weighted += weighted_sum(mask, window, segment, mask.segments.size());
  return {exact_dot(mask, window, weighted, sums.s1) / scale, true};
}

double placement_score(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py) {
  return placement_score_above(match, mask, px, py, -HUGE_VAL).value;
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
