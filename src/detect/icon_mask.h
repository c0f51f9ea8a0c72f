#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace pickwise {

// The opaque pixels of a catalog icon resized to tw x th, centred for correlation.
struct IconMask {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> positions;  // (x, y), rows top to bottom
  std::vector<float> values;  // R, G, B per position, minus their common mean
  std::uint64_t tw = 0;
  std::uint64_t th = 0;
  double norm = 0.0;  // sqrt of the sum of squared values
};

// Per-item cache keyed by (tw, th); filled lazily by the matcher, never emptied.
using IconMaskCache = std::map<std::pair<std::uint32_t, std::uint32_t>, IconMask>;

}  // namespace pickwise
