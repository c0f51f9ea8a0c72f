#include "base/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pickwise {
namespace {

// The exponent by the arithmetic route: f = mantissa * 2^e, mantissa in [0.5, 1) with 24
// significant bits, so mantissa * 2^24 is a whole number.
int exponent_by_frexp(float f) {
  int e = 0;
  const double mantissa = std::frexp(static_cast<double>(f), &e);
  auto m = static_cast<std::int64_t>(std::ldexp(std::fabs(mantissa), 24));
  int exponent = e - 24;
  while ((m & 1) == 0) {
    m >>= 1;
    ++exponent;
  }
  return exponent;
}

TEST(LowestSetBitExponent, KnownValues) {
  const struct {
    float value;
    int exponent;
  } cases[] = {
      {1.0f, 0},
      {-1.0f, 0},
      {3.0f, 0},
      {12.0f, 2},
      {0.5f, -1},
      {-0.375f, -3},                                 // 3 * 2^-3
      {127.4375f, -4},                               // mask values: byte - mean
      {std::numeric_limits<float>::max(), 104},      // (2^24 - 1) * 2^104
      {std::numeric_limits<float>::min(), -126},     // smallest normal
      {std::numeric_limits<float>::denorm_min(), -149},
      {std::bit_cast<float>(std::uint32_t{0x00000006}), -148},  // subnormal 3 * 2^-148
      {std::bit_cast<float>(std::uint32_t{0x00400000}), -127},  // largest power-of-two subnormal
  };
  for (const auto& c : cases) EXPECT_EQ(lowest_set_bit_exponent(c.value), c.exponent) << c.value;
}

// The bits and the arithmetic agree over a spread of every sign, exponent and fraction.
TEST(LowestSetBitExponent, AgreesWithFrexpAcrossTheFloats) {
  for (std::uint64_t bits = 1; bits < 0xFFFFFFFFu; bits += 4093) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(f) || f == 0.0f) continue;
    ASSERT_EQ(lowest_set_bit_exponent(f), exponent_by_frexp(f)) << std::hex << bits;
  }
}

}  // namespace
}  // namespace pickwise
