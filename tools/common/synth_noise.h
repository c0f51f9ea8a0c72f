#pragma once
// Gaussian deviates for pixel noise, drawn from a fixed table so that millions of
// them stay cheap and deterministic.
#include <array>
#include <cstdint>

#include "common/synth_rng.h"

namespace pickwise {

class PixelNoise {
 public:
  PixelNoise(std::uint64_t seed, std::uint64_t purpose, double sigma) : rng_(SynthRng::stream(seed, purpose)), sigma_(sigma) {
    SynthRng table_rng(0x5EED5EEDull);
    for (float& v : table_) v = static_cast<float>(table_rng.gaussian());
  }

  bool active() const { return sigma_ > 0; }

  // Three deviates of the configured sigma.
  std::array<float, 3> rgb() {
    const std::uint64_t bits = rng_.next();
    return {static_cast<float>(sigma_) * table_[bits & kMask], static_cast<float>(sigma_) * table_[(bits >> 16) & kMask],
            static_cast<float>(sigma_) * table_[(bits >> 32) & kMask]};
  }

 private:
  static constexpr std::uint64_t kSize = 1 << 14;
  static constexpr std::uint64_t kMask = kSize - 1;
  SynthRng rng_;
  double sigma_;
  std::array<float, kSize> table_{};
};

inline std::uint8_t to_byte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v + 0.5);
}

}  // namespace pickwise
