#include "mask/icon_mask.h"

#include <cmath>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/numeric.h"

#include "img/frame_image.h"

namespace pickwise {
namespace {

// Largest mask side whose byte offsets and rows fit the 16-bit fields.
constexpr std::uint64_t kMaxMaskWidth = 65535 / 3;
constexpr std::uint64_t kMaxMaskHeight = 65535;
// Largest mask area: its data (at most about 40 bytes a pixel, corrections included) must
// fit the 32-bit offsets of one block. Icons are a few thousand pixels.
constexpr std::uint64_t kMaxMaskPixels = std::uint64_t{1} << 26;

// Decides whether the correlation's dot product can be computed exactly in integers
// and fills the data for it. The double sum of the products (single-precision value
// times 8-bit pixel) in mask order is exact when every partial sum is a whole multiple
// of the values' finest bit and stays below 2^53 of those units; then any order, and
// the integer identity sum(x * I) = sum(v * I) - mean * sum(I) + sum((x - v + mean) * I),
// give the same bits.
void prepare_exact_dot(IconMask& mask, const std::vector<std::uint8_t>& values,
                       const std::vector<std::pair<std::uint16_t, std::uint16_t>>& value_places,
                       std::vector<MaskCorrection>& corrections) {
  mask.exact_dot = false;
  corrections.clear();
  if (values.empty()) return;

  int finest_value_bit = 0;  // over the centred values only: what the double sum needs
  double abs_sum = 0.0;
  for (const std::uint8_t v : values) {
    const float x = static_cast<float>(v) - mask.mean;
    if (x != 0.0f) finest_value_bit = std::min(finest_value_bit, lowest_set_bit_exponent(x));
    abs_sum += std::fabs(static_cast<double>(x));
  }
  int finest_bit = finest_value_bit;
  if (mask.mean != 0.0f) finest_bit = std::min(finest_bit, lowest_set_bit_exponent(mask.mean));
  const int shift = -finest_bit;
  if (shift > 30) return;

  // Partial sums are bounded by sum |x| * 255; keep a factor 2 of slack for the
  // rounding of abs_sum itself.
  if (std::ldexp(abs_sum * 255.0, -finest_value_bit) >= std::ldexp(1.0, 52)) return;
  // Integer terms: sum(v * I) << shift and mean * 2^shift * sum(I) stay below 2^62.
  const double n = static_cast<double>(values.size());
  if (std::ldexp(n * 65025.0, shift) >= std::ldexp(1.0, 62)) return;
  const double scaled_mean = std::ldexp(static_cast<double>(mask.mean), shift);
  if (scaled_mean * n * 255.0 >= std::ldexp(1.0, 62)) return;

  mask.shift = shift;
  mask.scaled_mean = static_cast<std::int64_t>(scaled_mean);
  mask.unit = std::ldexp(1.0, -shift);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const float x = static_cast<float>(values[i]) - mask.mean;
    // Exact in double: all three terms are multiples of 2^-shift below 2^9.
    const double error = static_cast<double>(x) - (static_cast<double>(values[i]) - static_cast<double>(mask.mean));
    if (error != 0.0) {
      corrections.push_back(MaskCorrection{value_places[i].first, value_places[i].second,
                                           static_cast<std::int32_t>(std::ldexp(error, shift))});
    }
  }
  mask.exact_dot = true;
}

// Blocks start on a cache line: fetching one ahead then asks for whole lines only.
constexpr std::align_val_t kBlockAlignment{64};

std::uint32_t aligned_to(std::size_t offset, std::size_t alignment) {
  return static_cast<std::uint32_t>((offset + alignment - 1) / alignment * alignment);
}

template <typename T>
void copy_into(std::byte* block, std::uint32_t offset, std::span<const T> items) {
  if (!items.empty()) std::memcpy(block + offset, items.data(), items.size_bytes());
}

}  // namespace

MaskData::MaskData(std::span<const MaskRun> runs, std::span<const MaskSegment> segments,
                   std::span<const std::uint8_t> weights, std::span<const MaskCorrection> corrections) {
  // Masks are built no larger than kMaxMaskPixels, whose data stays far below 4 GiB.
  const std::size_t total = runs.size_bytes() + segments.size_bytes() + segments.size() * sizeof(std::uint32_t) +
                            weights.size_bytes() + corrections.size_bytes() + 64;
  if (total >= (std::size_t{1} << 32)) throw std::length_error("icon mask too large");
  Layout& l = layout_;
  l.run_count = static_cast<std::uint32_t>(runs.size());
  l.segment_count = static_cast<std::uint32_t>(segments.size());
  l.weight_count = static_cast<std::uint32_t>(weights.size());
  l.correction_count = static_cast<std::uint32_t>(corrections.size());
  l.segments_at = aligned_to(runs.size_bytes(), alignof(MaskSegment));
  l.offsets_at = aligned_to(l.segments_at + segments.size_bytes(), alignof(std::uint32_t));
  l.weights_at = aligned_to(l.offsets_at + segments.size() * sizeof(std::uint32_t), 16);
  l.corrections_at = aligned_to(l.weights_at + weights.size_bytes(), alignof(MaskCorrection));
  l.byte_count = aligned_to(l.corrections_at + corrections.size_bytes(), 64);
  for (const std::uint8_t w : weights) l.weight_total += w;
  block_ = static_cast<std::byte*>(::operator new(l.byte_count, kBlockAlignment));
  std::memset(block_, 0, l.byte_count);
  copy_into(block_, 0, runs);
  copy_into(block_, l.segments_at, segments);
  copy_into(block_, l.weights_at, weights);
  copy_into(block_, l.corrections_at, corrections);
}

MaskData::MaskData(const MaskData& other) : layout_(other.layout_) {
  if (other.block_) {
    block_ = static_cast<std::byte*>(::operator new(layout_.byte_count, kBlockAlignment));
    std::memcpy(block_, other.block_, layout_.byte_count);
  }
}

MaskData& MaskData::operator=(const MaskData& other) {
  if (this != &other) *this = MaskData(other);
  return *this;
}

MaskData::MaskData(MaskData&& other) noexcept { *this = std::move(other); }

MaskData& MaskData::operator=(MaskData&& other) noexcept {
  if (this != &other) {
    release();
    block_ = std::exchange(other.block_, nullptr);
    layout_ = std::exchange(other.layout_, Layout{});
  }
  return *this;
}

MaskData::~MaskData() { release(); }

void MaskData::release() {
  if (block_) ::operator delete(block_, kBlockAlignment);
  block_ = nullptr;
}

IconMask build_icon_mask(const RgbaImage& sized_icon) {
  IconMask mask;
  mask.tw = sized_icon.width;
  mask.th = sized_icon.height;
  const std::uint64_t w = sized_icon.width;
  const std::uint64_t h = sized_icon.height;
  if (w == 0 || h == 0 || w > kMaxMaskWidth || h > kMaxMaskHeight || w * h > kMaxMaskPixels ||
      sized_icon.pixels.size() != w * h * 4) {
    return mask;  // no opaque pixel: scores -1
  }

  std::vector<MaskRun> runs;
  std::vector<MaskSegment> segments;
  std::vector<std::uint8_t> weights;
  std::vector<std::uint8_t> values;  // R, G, B of the opaque pixels in mask order
  std::vector<std::pair<std::uint16_t, std::uint16_t>> value_places;  // (row, byte in row) of each value
  std::uint64_t value_sum = 0;
  for (std::uint64_t y = 0; y < h; ++y) {
    const std::uint8_t* row = sized_icon.pixels.data() + y * w * 4;
    std::uint64_t first = w;
    std::uint64_t last = 0;
    for (std::uint64_t x = 0; x < w;) {
      if (row[x * 4 + 3] < kMaskMinAlpha) {
        ++x;
        continue;
      }
      const std::uint64_t u0 = x;
      while (x < w && row[x * 4 + 3] >= kMaskMinAlpha) {
        for (int c = 0; c < 3; ++c) {
          values.push_back(row[x * 4 + c]);
          value_places.emplace_back(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(x * 3 + c));
          value_sum += row[x * 4 + c];
        }
        ++x;
      }
      runs.push_back(MaskRun{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(u0),
                             static_cast<std::uint16_t>(x)});
      first = std::min(first, u0);
      last = x;
    }
    if (first == w) continue;

    // The row's opaque bytes in whole 16-byte chunks; the last chunk may reach past the
    // row's end (zero weights there), which the scorer checks against the image.
    const std::uint64_t start = first * 3;
    const std::uint64_t chunks = (last * 3 - start + 15) / 16;
    MaskSegment segment;
    segment.v = static_cast<std::uint16_t>(y);
    segment.byte_start = static_cast<std::uint16_t>(start);
    segment.chunks = static_cast<std::uint16_t>(chunks);
    const std::size_t weight_offset = weights.size();
    weights.resize(weight_offset + chunks * 16, 0);
    std::uint8_t* row_weights = weights.data() + weight_offset;
    for (std::uint64_t x = first; x < last; ++x) {
      if (row[x * 4 + 3] < kMaskMinAlpha) continue;
      for (std::uint64_t c = 0; c < 3; ++c) row_weights[x * 3 + c - start] = row[x * 4 + c];
    }
    segments.push_back(segment);
  }
  mask.count = static_cast<std::uint32_t>(values.size() / 3);
  if (values.empty()) return mask;

  const double mean = static_cast<double>(value_sum) / static_cast<double>(values.size());
  mask.mean = static_cast<float>(mean);
  double squares = 0.0;
  for (const std::uint8_t v : values) {
    const double x = static_cast<double>(static_cast<float>(v) - mask.mean);
    squares += x * x;
  }
  mask.norm = std::sqrt(squares);
  std::vector<MaskCorrection> corrections;
  prepare_exact_dot(mask, values, value_places, corrections);
  mask.data = MaskData(runs, segments, weights, corrections);
  return mask;
}

IconMask icon_mask_for_size(const RgbaImage& icon, std::uint32_t tw, std::uint32_t th) {
  if (icon.width == tw && icon.height == th) return build_icon_mask(icon);
  if (icon.width == 0 || icon.height == 0 ||
      icon.pixels.size() != static_cast<std::uint64_t>(icon.width) * icon.height * 4 || tw == 0 || th == 0 ||
      tw > kMaxMaskWidth || th > kMaxMaskHeight || std::uint64_t{tw} * th > kMaxMaskPixels) {
    IconMask empty;
    empty.tw = tw;
    empty.th = th;
    return empty;
  }
  RgbaImage sized;
  sized.width = tw;
  sized.height = th;
  sized.pixels = resize_bilinear_rgba(icon.pixels, icon.width, icon.height, tw, th);
  return build_icon_mask(sized);
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> mask_positions(const IconMask& mask) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> positions;
  positions.reserve(mask.count);
  for (const MaskRun& run : mask.data.runs()) {
    for (std::uint32_t u = run.u0; u < run.u1; ++u) positions.emplace_back(static_cast<std::uint16_t>(u), run.v);
  }
  return positions;
}

std::vector<float> mask_values(const IconMask& mask) {
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(mask.count) * 3);
  const auto segments = mask.data.segments();
  const auto weights = mask.data.weights();
  std::size_t segment = 0;
  std::size_t weight_offset = 0;  // of the segment
  for (const MaskRun& run : mask.data.runs()) {
    while (segments[segment].v != run.v) weight_offset += std::size_t{segments[segment++].chunks} * 16;
    const MaskSegment& s = segments[segment];
    for (std::uint32_t u = run.u0; u < run.u1; ++u) {
      for (std::uint32_t c = 0; c < 3; ++c) {
        const std::uint8_t v = weights[weight_offset + u * 3 + c - s.byte_start];
        values.push_back(static_cast<float>(v) - mask.mean);
      }
    }
  }
  return values;
}

void fit_mask_to_stride(IconMask& mask, std::size_t stride) {
  if (mask.offsets_stride == stride) return;
  mask.offsets_stride = 0;
  mask.chunk_extent = 0;
  // Offsets must fit 32 bits: masks span at most th rows of the image.
  if (stride == 0 || (mask.th + 1) * stride >= (std::uint64_t{1} << 32)) return;
  const auto segments = mask.data.segments();
  const auto offsets = mask.data.segment_offsets();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    offsets[i] = static_cast<std::uint32_t>(segments[i].v * stride + segments[i].byte_start);
  }
  if (!segments.empty()) {
    mask.chunk_extent = std::size_t{offsets.back()} + std::size_t{segments.back().chunks} * 16;
  }
  mask.offsets_stride = stride;
}

std::size_t mask_memory_bytes(const IconMask& mask) { return sizeof(IconMask) + mask.data.byte_count(); }

}  // namespace pickwise
