#pragma once
// A small deterministic random source for the synthetic screens: the same seed gives
// the same screen on every platform (no standard distributions, whose output varies
// between library implementations).
#include <cmath>
#include <cstdint>

namespace pickwise {

class SynthRng {
 public:
  explicit SynthRng(std::uint64_t seed) : state_(seed) {}

  // An independent stream for one purpose (world, layout, noise) of the same seed.
  static SynthRng stream(std::uint64_t seed, std::uint64_t purpose) {
    SynthRng mixer(seed ^ (purpose * 0xD1B54A32D192ED03ull));
    return SynthRng(mixer.next() ^ purpose);
  }

  // SplitMix64.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

  // Uniform integer in [0, n); 0 when n is 0.
  std::uint64_t below(std::uint64_t n) {
    if (n == 0) return 0;
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
    std::uint64_t v = next();
    while (v >= limit) v = next();
    return v % n;
  }

  bool chance(double p) { return unit() < p; }

  // Standard normal deviate (Box-Muller, one value per call).
  double gaussian() {
    const double u1 = 1.0 - unit();  // in (0, 1]
    const double u2 = unit();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  std::uint64_t state_;
};

}  // namespace pickwise
