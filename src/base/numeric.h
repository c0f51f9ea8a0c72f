#pragma once
// Rounding rules shared by the image analysis.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pickwise {

// Real to 32-bit integer, saturating at the range; not-a-number gives 0.
inline std::int32_t saturate_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// rnd(v) = floor(v + 0.5), saturated.
inline std::int32_t rnd(double v) { return saturate_i32(std::floor(v + 0.5)); }

// Rounding half away from zero, saturated.
inline std::int32_t round_away(double v) { return saturate_i32(std::round(v)); }

// Exponent of the lowest set bit of a finite, non-zero float: f = odd * 2^result. Read
// from the bits (frexp and ldexp cost a library call per value).
inline int lowest_set_bit_exponent(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t biased = bits >> 23 & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return -149 + std::countr_zero(fraction);  // subnormal: fraction * 2^-149
  return static_cast<int>(biased) - 150 + std::countr_zero(fraction | 0x800000);
}

}  // namespace pickwise
