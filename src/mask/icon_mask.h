#pragma once
// The opaque pixels of a catalog icon at one size, laid out for correlation with a
// window of the match image.
//
// The mask is kept compact because every catalog item holds one per size it was tried
// at: instead of (x, y) pairs and three floats per opaque pixel it stores the pixel
// rows as runs, and the 8-bit colour values in 16-byte chunks per row. The centred
// single-precision values are value - mean, recomputed on demand (mask_values), so
// nothing of the correlation is lost.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "img/rgba_image.h"

namespace pickwise {

// Opaque pixels [u0, u1) of mask row v.
struct MaskRun {
  std::uint16_t v = 0;
  std::uint16_t u0 = 0;
  std::uint16_t u1 = 0;
};

// The bytes [byte_start, byte_start + 16 * chunks) of mask row v (3 bytes a pixel),
// from the row's first opaque pixel on. Their values follow those of the segments
// before it in IconMask::weights, 0 where the pixel is not opaque; the last chunk may
// reach past the mask's width. Its bytes lie side by side in an image row too, so the
// scorer walks a segment from one image offset (v * stride + byte_start).
struct MaskSegment {
  std::uint16_t v = 0;
  std::uint16_t byte_start = 0;
  std::uint16_t chunks = 0;  // a row holds at most 65535 bytes: 4096 chunks
};

// A value whose single-precision centring was rounded: the rounding error, in units of
// 2^-shift, at byte `byte` of mask row v.
struct MaskCorrection {
  std::uint16_t v = 0;
  std::uint16_t byte = 0;
  std::int32_t units = 0;
};

// The mask's arrays in one allocation, in the order a placement reads them: runs,
// segments, segment offsets, weights, corrections. Scattered over separate allocations
// they cost a cache miss each on every first read, and the processor cannot stream them.
class MaskData {
 public:
  MaskData() = default;
  MaskData(std::span<const MaskRun> runs, std::span<const MaskSegment> segments,
           std::span<const std::uint8_t> weights, std::span<const MaskCorrection> corrections);
  MaskData(const MaskData& other);
  MaskData& operator=(const MaskData& other);
  MaskData(MaskData&& other) noexcept;
  MaskData& operator=(MaskData&& other) noexcept;
  ~MaskData();

  std::span<const MaskRun> runs() const { return {at<MaskRun>(0), layout_.run_count}; }
  std::span<const MaskSegment> segments() const {
    return {at<MaskSegment>(layout_.segments_at), layout_.segment_count};
  }
  std::span<const std::uint32_t> segment_offsets() const {
    return {at<std::uint32_t>(layout_.offsets_at), layout_.segment_count};
  }
  std::span<std::uint32_t> segment_offsets() {
    return {at<std::uint32_t>(layout_.offsets_at), layout_.segment_count};
  }
  std::span<const std::uint8_t> weights() const { return {at<std::uint8_t>(layout_.weights_at), layout_.weight_count}; }
  std::span<const MaskCorrection> corrections() const {
    return {at<MaskCorrection>(layout_.corrections_at), layout_.correction_count};
  }
  // The sum of the weights.
  std::uint64_t weight_total() const { return layout_.weight_total; }

  // The whole allocation, for fetching it ahead and counting memory.
  const std::byte* bytes() const { return block_; }
  std::size_t byte_count() const { return layout_.byte_count; }

 private:
  // Where each array starts in the block (bytes) and how many items it holds.
  struct Layout {
    std::uint64_t weight_total = 0;
    std::uint32_t byte_count = 0;
    std::uint32_t run_count = 0;
    std::uint32_t segment_count = 0;
    std::uint32_t weight_count = 0;
    std::uint32_t correction_count = 0;
    std::uint32_t segments_at = 0;
    std::uint32_t offsets_at = 0;
    std::uint32_t weights_at = 0;
    std::uint32_t corrections_at = 0;
  };

  template <typename T>
  T* at(std::size_t offset) const {
    return block_ ? reinterpret_cast<T*>(block_ + offset) : nullptr;
  }
  void release();

  std::byte* block_ = nullptr;
  Layout layout_;
};

struct IconMask {
  std::uint64_t tw = 0;
  std::uint64_t th = 0;
  std::uint32_t count = 0;  // opaque pixels (alpha >= 160)
  float mean = 0.0f;        // mean of the 3 * count values, kept in single precision
  double norm = 0.0;        // sqrt of the sum of the squared centred values

  // Runs: rows top to bottom, runs left to right. Segments: one per row holding opaque
  // pixels. Weights: 16 per chunk, segment after segment.
  MaskData data;

  // Exact dot product (see placement_score.h): every centred value and the mean are
  // whole multiples of 2^-shift, and the double sum of the products is exact; the
  // corrections in `data` give the rounding of the rest.
  bool exact_dot = false;
  std::int32_t shift = 0;
  std::int64_t scaled_mean = 0;  // mean * 2^shift
  double unit = 1.0;             // 2^-shift

  // The segment offsets in `data` hold the byte offset in the match image of each
  // segment's first byte from the mask's top-left pixel, for an image of `offsets_stride`
  // bytes a row (0: not prepared); chunk_extent is the byte offset there of the end of
  // the last chunk.
  std::size_t offsets_stride = 0;
  std::size_t chunk_extent = 0;
};

// Prepares the segment offsets for match images of `stride` bytes a row (kept until a
// different stride is asked for).
void fit_mask_to_stride(IconMask& mask, std::size_t stride);

// Per-item cache keyed by (tw, th); filled lazily by the matcher, never emptied.
using IconMaskCache = std::map<std::pair<std::uint32_t, std::uint32_t>, IconMask>;

// Scale steps an icon is tried at in an item square.
inline constexpr std::size_t kScaleStepCount = 5;

// An item's masks at each scale step in a square of ws x hs match-image pixels.
struct SquareMasks {
  double ws = 0.0;
  double hs = 0.0;
  std::array<IconMask*, kScaleStepCount> masks{};
};

// The last square sizes an item was matched in and its masks there, kept across
// analyses: finding a mask in IconMaskCache again walks tree nodes spread through memory,
// a cache miss at each. The pointers are into the item's own cache, whose nodes never move
// or go; a copy of the item has nodes of its own, so a copied memo starts empty, and a
// moved-from one is left empty.
class SquareMasksMemo {
 public:
  // Squares remembered: an item is matched in a few square sizes (its footprint's, those of
  // items one side off); the oldest makes way.
  static constexpr std::size_t kKept = 4;

  SquareMasksMemo() = default;
  SquareMasksMemo(const SquareMasksMemo&) {}
  SquareMasksMemo& operator=(const SquareMasksMemo&) {
    entries_.clear();
    return *this;
  }
  SquareMasksMemo(SquareMasksMemo&& other) noexcept : entries_(std::move(other.entries_)) { other.entries_.clear(); }
  SquareMasksMemo& operator=(SquareMasksMemo&& other) noexcept {
    if (this != &other) {
      entries_ = std::move(other.entries_);
      other.entries_.clear();
    }
    return *this;
  }

  const SquareMasks* find(double ws, double hs) const {
    for (const SquareMasks& e : entries_) {
      if (e.ws == ws && e.hs == hs) return &e;
    }
    return nullptr;
  }
  void remember(const SquareMasks& masks) {
    if (entries_.size() == kKept) entries_.erase(entries_.begin());
    entries_.push_back(masks);
  }

 private:
  std::vector<SquareMasks> entries_;
};

// Opaque threshold of an icon pixel.
inline constexpr std::uint8_t kMaskMinAlpha = 160;

// The mask of an RGBA icon already at the mask size (tw x th = the image's size).
IconMask build_icon_mask(const RgbaImage& sized_icon);

// The mask of `icon` at tw x th: the icon itself when it has that size, else its
// bilinear resize. Sizes must be at least 1.
IconMask icon_mask_for_size(const RgbaImage& icon, std::uint32_t tw, std::uint32_t th);

// The opaque positions (x, y), rows top to bottom, left to right.
std::vector<std::pair<std::uint16_t, std::uint16_t>> mask_positions(const IconMask& mask);
// The R, G, B of each position minus the mean, in single precision.
std::vector<float> mask_values(const IconMask& mask);

// Bytes held by one mask (for the cache's memory figure).
std::size_t mask_memory_bytes(const IconMask& mask);

}  // namespace pickwise
