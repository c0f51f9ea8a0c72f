#include "detect/placement_score.h"

#include <algorithm>
#include <cmath>

#include "base/cpu_features.h"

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
  bool flat = false;                     // the mask's offsets fit this image
};

// --- Sum of mask value times pixel value -------------------------------------------
// Every kernel gives the same integer. The segments' weights are 0 outside the opaque
// pixels; chunk kernels read whole 16-byte chunks (the last of a row may reach past the
// mask's width, never past the image: Window::chunk_reads).

// Value by value up to the mask's width.
std::uint64_t weighted_sum_scalar(const IconMask& mask, const Window& window) {
  std::uint64_t sum = 0;
  const std::uint8_t* weights = mask.data.weights().data();
  for (const MaskSegment& s : mask.data.segments()) {
    const std::uint8_t* pixels = window.origin + s.v * window.stride + s.byte_start;
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(mask.tw * 3) - s.byte_start, s.chunks * 16u);
    std::uint32_t row_sum = 0;
    for (std::uint32_t b = 0; b < n; ++b) row_sum += std::uint32_t{weights[b]} * pixels[b];
    sum += row_sum;
    weights += s.chunks * 16u;
  }
  return sum;
}

#ifdef PICKWISE_X86_KERNELS
// Each 32-bit lane gains at most 4 products below 2^16 a chunk: masks of more than 8000
// chunks (icons far larger than a slot) are summed in runs of segments of at most that
// many before widening. A segment holds at most 4096.
constexpr std::uint32_t kNarrowChunks = 8000;

// The chunk kernels sum segments [first, last) of a mask fitted to the image's stride,
// their weights from `weights` on, at N placements at once (`origins`: the image byte of
// the mask's top-left pixel at each), so that the weights are read once for all of them.
// `weight_total` is the sum of those weights.

template <std::size_t N>
void narrow_sums_sse2(const IconMask& mask, const std::uint8_t* const* origins, std::size_t first,
                      std::size_t last, const std::uint8_t* weights, std::uint64_t, std::uint64_t* sums) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum[N];  // four 32-bit lanes each
  for (std::size_t j = 0; j < N; ++j) sum[j] = zero;
  const MaskSegment* segments = mask.data.segments().data();
  const std::uint32_t* offsets = mask.data.segment_offsets().data();
  for (std::size_t i = first; i < last; ++i) {
    const std::uint8_t* const end = weights + segments[i].chunks * 16u;
    for (std::size_t at = offsets[i]; weights != end; at += 16, weights += 16) {
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
      const __m128i q_low = _mm_unpacklo_epi8(q, zero);
      const __m128i q_high = _mm_unpackhi_epi8(q, zero);
#pragma GCC unroll 4
      for (std::size_t j = 0; j < N; ++j) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origins[j] + at));
        sum[j] = _mm_add_epi32(sum[j], _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), q_low));
        sum[j] = _mm_add_epi32(sum[j], _mm_madd_epi16(_mm_unpackhi_epi8(p, zero), q_high));
      }
    }
  }
  for (std::size_t j = 0; j < N; ++j) {
    const __m128i total = _mm_add_epi64(_mm_unpacklo_epi32(sum[j], zero), _mm_unpackhi_epi32(sum[j], zero));
    sums[j] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(total)) +
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
  }
}

// The 32-byte kernels walk a segment as its odd first chunk, if any, then pairs of
// chunks, by one index counting up to 0 from the segment's end. Two sums a placement, so
// that consecutive chunks do not wait on each other.
template <std::size_t N>
__attribute__((target("avx2"))) void narrow_sums_avx2(const IconMask& mask, const std::uint8_t* const* origins,
                                                      std::size_t first, std::size_t last,
                                                      const std::uint8_t* weights, std::uint64_t,
                                                      std::uint64_t* sums) {
  __m256i even[N];  // eight 32-bit lanes each
  __m256i odd[N];
  for (std::size_t j = 0; j < N; ++j) even[j] = odd[j] = _mm256_setzero_si256();
  const MaskSegment* segment = mask.data.segments().data() + first;
  const MaskSegment* const end = mask.data.segments().data() + last;
  const std::uint32_t* offset = mask.data.segment_offsets().data() + first;
  for (; segment != end; ++segment, ++offset) {
    const auto bytes = static_cast<std::ptrdiff_t>(segment->chunks) * 16;
    const std::size_t pixels_end = *offset + static_cast<std::size_t>(bytes);
    if (bytes & 16) {
      const __m256i q = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
#pragma GCC unroll 4
      for (std::size_t j = 0; j < N; ++j) {
        const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(origins[j] + *offset)));
        even[j] = _mm256_add_epi32(even[j], _mm256_madd_epi16(p, q));
      }
    }
    const std::uint8_t* const weights_end = weights + bytes;
    for (std::ptrdiff_t i = (bytes & 16) - bytes; i != 0; i += 32) {
      const __m256i q0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_end + i)));
      const __m256i q1 =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_end + i + 16)));
#pragma GCC unroll 4
      for (std::size_t j = 0; j < N; ++j) {
        const std::uint8_t* pixels = origins[j] + pixels_end + i;
        const __m256i p0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
        const __m256i p1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16)));
        even[j] = _mm256_add_epi32(even[j], _mm256_madd_epi16(p0, q0));
        odd[j] = _mm256_add_epi32(odd[j], _mm256_madd_epi16(p1, q1));
      }
    }
    weights = weights_end;
  }
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t j = 0; j < N; ++j) {
    const __m256i sum = _mm256_add_epi32(even[j], odd[j]);
    const __m256i total = _mm256_add_epi64(_mm256_unpacklo_epi32(sum, zero), _mm256_unpackhi_epi32(sum, zero));
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
    sums[j] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  }
}

// With the dot-product instructions (VNNI), four byte products are added into a 32-bit
// lane at once, but one of the two bytes must be signed: the pixels are flipped to
// p - 128, and sum(w * p) = sum(w * (p - 128)) + 128 * sum(w), where sum(w) over a
// mask's chunks is known ahead (zero weights add nothing to either side). A lane gains
// at most 4 * 255 * 128 in magnitude an instruction, so the 8000 chunks of a narrow run
// stay far inside 32 bits. Written once for the two encodings: AVX-VNNI (VEX) and
// AVX512-VNNI on 256-bit registers (EVEX).
#define PICKWISE_VNNI_SUMS(name, target_features, dot)                                                         \
  template <std::size_t N>                                                                                    \
  __attribute__((target(target_features))) void name(                                                        \
      const IconMask& mask, const std::uint8_t* const* origins, std::size_t first, std::size_t last,          \
      const std::uint8_t* weights, std::uint64_t weight_total, std::uint64_t* sums) {                         \
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));                                          \
    __m256i even[N]; /* sum(w * (p - 128)), signed lanes */                                                   \
    __m256i odd[N];                                                                                           \
    for (std::size_t j = 0; j < N; ++j) even[j] = odd[j] = _mm256_setzero_si256();                            \
    const MaskSegment* segment = mask.data.segments().data() + first;                                         \
    const MaskSegment* const end = mask.data.segments().data() + last;                                        \
    const std::uint32_t* offset = mask.data.segment_offsets().data() + first;                                 \
    for (; segment != end; ++segment, ++offset) {                                                             \
      const auto bytes = static_cast<std::ptrdiff_t>(segment->chunks) * 16;                                   \
      const std::size_t pixels_end = *offset + static_cast<std::size_t>(bytes);                               \
      if (bytes & 16) {                                                                                       \
        /* The upper half of the weights is zero: it adds nothing whatever the pixels there. */               \
        const __m256i q = _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights))); \
        _Pragma("GCC unroll 4") for (std::size_t j = 0; j < N; ++j) {                                         \
          const __m256i p =                                                                                   \
              _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(origins[j] + *offset))); \
          even[j] = dot(even[j], q, _mm256_xor_si256(p, flip));                                               \
        }                                                                                                     \
      }                                                                                                       \
      const std::uint8_t* const weights_end = weights + bytes;                                                \
      std::ptrdiff_t i = (bytes & 16) - bytes;                                                                \
      for (; i <= -64; i += 64) {                                                                             \
        const __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights_end + i));             \
        const __m256i q1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights_end + i + 32));        \
        _Pragma("GCC unroll 4") for (std::size_t j = 0; j < N; ++j) {                                         \
          const std::uint8_t* pixels = origins[j] + pixels_end + i;                                           \
          const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));                    \
          const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 32));               \
          even[j] = dot(even[j], q0, _mm256_xor_si256(p0, flip));                                             \
          odd[j] = dot(odd[j], q1, _mm256_xor_si256(p1, flip));                                               \
        }                                                                                                     \
      }                                                                                                       \
      if (i != 0) {                                                                                           \
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights_end + i));              \
        _Pragma("GCC unroll 4") for (std::size_t j = 0; j < N; ++j) {                                         \
          const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(origins[j] + pixels_end + i)); \
          odd[j] = dot(odd[j], q, _mm256_xor_si256(p, flip));                                                 \
        }                                                                                                     \
      }                                                                                                       \
      weights = weights_end;                                                                                  \
    }                                                                                                         \
    for (std::size_t j = 0; j < N; ++j) {                                                                     \
      const __m256i dots = _mm256_add_epi32(even[j], odd[j]);                                                 \
      /* Widen the signed lanes to 64 bits before the total. */                                               \
      const __m256i wide = _mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(dots)),              \
                                            _mm256_cvtepi32_epi64(_mm256_extracti128_si256(dots, 1)));        \
      const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));    \
      const std::int64_t flipped = _mm_cvtsi128_si64(half) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)); \
      sums[j] = static_cast<std::uint64_t>(flipped + static_cast<std::int64_t>(weight_total << 7));           \
    }                                                                                                         \
  }

PICKWISE_VNNI_SUMS(narrow_sums_avx_vnni, "avx2,avxvnni", _mm256_dpbusd_avx_epi32)
PICKWISE_VNNI_SUMS(narrow_sums_avx512_vnni, "avx2,avx512vnni,avx512vl", _mm256_dpbusd_epi32)
#undef PICKWISE_VNNI_SUMS

template <std::size_t N>
void narrow_sums(const IconMask& mask, const std::uint8_t* const* origins, std::size_t first, std::size_t last,
                 const std::uint8_t* weights, std::uint64_t weight_total, std::uint64_t* sums) {
  switch (cpu_dot_product_kind()) {
    case CpuDotProduct::avx_vnni:
      return narrow_sums_avx_vnni<N>(mask, origins, first, last, weights, weight_total, sums);
    case CpuDotProduct::avx512_vnni:
      return narrow_sums_avx512_vnni<N>(mask, origins, first, last, weights, weight_total, sums);
    case CpuDotProduct::none: break;
  }
  if (cpu_has_avx2()) return narrow_sums_avx2<N>(mask, origins, first, last, weights, weight_total, sums);
  narrow_sums_sse2<N>(mask, origins, first, last, weights, weight_total, sums);
}

// Over the whole mask, at N placements.
template <std::size_t N>
void chunk_sums_of(const IconMask& mask, const std::uint8_t* const* origins, std::uint64_t* sums) {
  const auto segments = mask.data.segments();
  const std::uint8_t* weights = mask.data.weights().data();
  if (mask.data.weights().size() <= kNarrowChunks * 16) {
    narrow_sums<N>(mask, origins, 0, segments.size(), weights, mask.data.weight_total(), sums);
    return;
  }
  for (std::size_t j = 0; j < N; ++j) sums[j] = 0;
  for (std::size_t first = 0; first < segments.size();) {
    std::size_t last = first;
    std::uint32_t chunks = 0;
    for (; last < segments.size() && chunks + segments[last].chunks <= kNarrowChunks; ++last) {
      chunks += segments[last].chunks;
    }
    std::uint64_t weight_total = 0;
    for (std::size_t b = 0; b < chunks * std::size_t{16}; ++b) weight_total += weights[b];
    std::uint64_t part[N];
    narrow_sums<N>(mask, origins, first, last, weights, weight_total, part);
    for (std::size_t j = 0; j < N; ++j) sums[j] += part[j];
    weights += chunks * 16u;
    first = last;
  }
}
#endif

// The sums at `count` placements (1 to kPlacementBatch) whose windows are flat and allow
// whole chunks.
void chunk_sums(const IconMask& mask, const Window* const* windows, std::size_t count, std::uint64_t* sums) {
#ifdef PICKWISE_X86_KERNELS
  const std::uint8_t* origins[kPlacementBatch];
  for (std::size_t j = 0; j < count; ++j) origins[j] = windows[j]->origin;
  switch (count) {
    case 1: return chunk_sums_of<1>(mask, origins, sums);
    case 2: return chunk_sums_of<2>(mask, origins, sums);
    case 3: return chunk_sums_of<3>(mask, origins, sums);
    default: return chunk_sums_of<4>(mask, origins, sums);
  }
#else
  for (std::size_t j = 0; j < count; ++j) sums[j] = weighted_sum_scalar(mask, *windows[j]);
#endif
}

// --- Sums of the pixel values under the opaque pixels ---------------------------------

struct PixelSums {
  std::uint64_t s1 = 0;  // sum of the values
  std::uint64_t s2 = 0;  // sum of their squares
};

// Kept scalar: vectorised, each entry would be gathered through vector registers, which
// is several times slower than two plain loads a run. The entries are found from the runs
// themselves: a multiplication a run costs no time here, and offsets kept per run would
// add a third to the memory the runs take. N placements at once: each run is read once.
template <std::size_t N>
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void packed_run_totals(const std::uint64_t* const* origins, const MaskRun* runs, std::size_t count,
                       std::size_t row_entries, std::uint64_t* totals) {
  std::uint64_t total[N] = {};
  for (std::size_t r = 0; r < count; ++r) {
    const std::size_t row = runs[r].v * row_entries;
    const std::size_t u0 = row + runs[r].u0;
    const std::size_t u1 = row + runs[r].u1;
#pragma GCC unroll 4
    for (std::size_t j = 0; j < N; ++j) total[j] += origins[j][u1] - origins[j][u0];
  }
  for (std::size_t j = 0; j < N; ++j) totals[j] = total[j];
}

// The running sums' entry of the mask's top-left pixel at (px, py), or null when the
// match image has no running sums.
const std::uint64_t* row_sums_origin(const MatchImage& match, std::int64_t px, std::int64_t py) {
  const std::size_t row_entries = std::size_t{match.image.width} + 1;
  if (match.row_sums.size() != row_entries * match.image.height) return nullptr;
  return match.row_sums.data() + static_cast<std::size_t>(py) * row_entries + static_cast<std::size_t>(px);
}

// Running sums of the values and of their squares are packed in one word (squares in the
// high half): the halves of a run's difference and of their total stay apart while the
// square total stays below 2^32, which masks of fewer pixels than this guarantee.
constexpr std::uint32_t kPackedTotalPixels = 22000;

PixelSums pixel_sums(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py,
                     const Window& window) {
  if (const std::uint64_t* origin = row_sums_origin(match, px, py)) {
    const std::size_t row_entries = std::size_t{match.image.width} + 1;
    PixelSums sums;
    for (const MaskRun& run : mask.data.runs()) {
      const std::uint64_t* row = origin + run.v * row_entries;
      const std::uint64_t d = row[run.u1] - row[run.u0];
      sums.s1 += d & 0xffffffffu;
      sums.s2 += d >> 32;
    }
    return sums;
  }
  PixelSums sums;
  for (const MaskRun& r : mask.data.runs()) {
    const std::uint8_t* pixels = window.origin + r.v * window.stride;
    for (std::uint32_t b = r.u0 * 3u; b < r.u1 * 3u; ++b) {
      sums.s1 += pixels[b];
      sums.s2 += std::uint32_t{pixels[b]} * pixels[b];
    }
  }
  return sums;
}

// The sums at `count` placements (1 to kPlacementBatch) of one mask.
void batch_pixel_sums(const MatchImage& match, const IconMask& mask, const Placement* placements,
                      const Window* windows, std::size_t count, PixelSums* sums) {
  const std::uint64_t* origins[kPlacementBatch];
  bool packed = mask.count < kPackedTotalPixels;
  for (std::size_t j = 0; j < count && packed; ++j) {
    origins[j] = row_sums_origin(match, placements[j].px, placements[j].py);
    packed = origins[j] != nullptr;
  }
  if (!packed) {
    for (std::size_t j = 0; j < count; ++j) {
      sums[j] = pixel_sums(match, mask, placements[j].px, placements[j].py, windows[j]);
    }
    return;
  }
  const auto runs = mask.data.runs();
  const std::size_t row_entries = std::size_t{match.image.width} + 1;
  std::uint64_t totals[kPlacementBatch];
  switch (count) {
    case 1: packed_run_totals<1>(origins, runs.data(), runs.size(), row_entries, totals); break;
    case 2: packed_run_totals<2>(origins, runs.data(), runs.size(), row_entries, totals); break;
    case 3: packed_run_totals<3>(origins, runs.data(), runs.size(), row_entries, totals); break;
    default: packed_run_totals<4>(origins, runs.data(), runs.size(), row_entries, totals); break;
  }
  for (std::size_t j = 0; j < count; ++j) sums[j] = PixelSums{totals[j] & 0xffffffffu, totals[j] >> 32};
}

// --- The dot product -------------------------------------------------------------------

// Summed in double in mask order, as defined.
double ordered_dot(const IconMask& mask, const Window& window) {
  double dot = 0.0;
  const auto segments = mask.data.segments();
  std::size_t segment = 0;
  std::size_t weight_offset = 0;  // of the segment
  for (const MaskRun& run : mask.data.runs()) {
    while (segments[segment].v != run.v) weight_offset += std::size_t{segments[segment++].chunks} * 16;
    const MaskSegment& s = segments[segment];
    const std::uint8_t* pixels = window.origin + run.v * window.stride;
    const std::uint8_t* weights = mask.data.weights().data() + weight_offset - s.byte_start;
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
  for (const MaskCorrection& c : mask.data.corrections()) {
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
  window.flat = mask.offsets_stride == window.stride;
  // The last row's last chunk ends furthest into the buffer.
  std::size_t extent = mask.chunk_extent;
  if (!window.flat) {
    const MaskSegment& last = mask.data.segments().back();
    extent = last.v * window.stride + last.byte_start + std::size_t{last.chunks} * 16;
  }
  window.chunk_reads = at + extent <= match.image.pixels.size();
  return true;
}

// Scores `count` placements (1 to kPlacementBatch) of one mask.
void score_batch(const MatchImage& match, const IconMask& mask, const Placement* placements, std::size_t count,
                 double* scores) {
  for (std::size_t i = 0; i < count; ++i) scores[i] = -1.0;
  if (mask.count < kMinMaskPixels) return;

  // The placements lying wholly in the image, packed to the front.
  Placement placed[kPlacementBatch];
  Window windows[kPlacementBatch];
  std::size_t index[kPlacementBatch];
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!place(match, mask, placements[i].px, placements[i].py, windows[n])) continue;
    placed[n] = placements[i];
    index[n++] = i;
  }
  if (n == 0) return;
  PixelSums sums[kPlacementBatch];
  batch_pixel_sums(match, mask, placed, windows, n, sums);

  // Those whose dot comes from the chunk kernels are summed together.
  const Window* chunked[kPlacementBatch];
  std::size_t chunked_index[kPlacementBatch];
  double chunked_scale[kPlacementBatch];
  std::size_t m = 0;
  const double n3 = 3.0 * static_cast<double>(mask.count);
  for (std::size_t j = 0; j < n; ++j) {
    const double s1 = static_cast<double>(sums[j].s1);
    const double var = static_cast<double>(sums[j].s2) - s1 * s1 / n3;
    if (var <= 0.0 || mask.norm == 0.0) continue;
    const double scale = std::sqrt(var) * mask.norm;
    const Window& window = windows[j];
    if (!mask.exact_dot) {
      scores[index[j]] = ordered_dot(mask, window) / scale;
    } else if (window.flat && window.chunk_reads) {
      chunked[m] = &window;
      chunked_index[m] = j;
      chunked_scale[m++] = scale;
    } else {
      scores[index[j]] = exact_dot(mask, window, weighted_sum_scalar(mask, window), sums[j].s1) / scale;
    }
  }
  if (m == 0) return;
  std::uint64_t weighted[kPlacementBatch];
  chunk_sums(mask, chunked, m, weighted);
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t j = chunked_index[k];
    scores[index[j]] = exact_dot(mask, windows[j], weighted[k], sums[j].s1) / chunked_scale[k];
  }
}

}  // namespace

double placement_score(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py) {
  const Placement placement{px, py};
  double score = -1.0;
  score_batch(match, mask, &placement, 1, &score);
  return score;
}

void placement_scores(const MatchImage& match, const IconMask& mask, std::span<const Placement> placements,
                      std::span<double> scores) {
  for (std::size_t first = 0; first < placements.size(); first += kPlacementBatch) {
    const std::size_t count = std::min(kPlacementBatch, placements.size() - first);
    score_batch(match, mask, placements.data() + first, count, scores.data() + first);
  }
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

void prefetch_mask(const IconMask& mask) {
  // The block starts on a cache line and fills whole lines.
  const std::byte* block = mask.data.bytes();
  for (std::size_t at = 0; at < mask.data.byte_count(); at += 64) __builtin_prefetch(block + at);
}

const char* placement_score_kernel() {
#ifdef PICKWISE_X86_KERNELS
  switch (cpu_dot_product_kind()) {
    case CpuDotProduct::avx_vnni: return "avx-vnni";
    case CpuDotProduct::avx512_vnni: return "avx512-vnni";
    case CpuDotProduct::none: break;
  }
  return cpu_has_avx2() ? "avx2" : "sse2";
#else
  return "scalar";
#endif
}

}  // namespace pickwise
