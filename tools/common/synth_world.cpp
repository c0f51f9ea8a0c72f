#include "common/synth_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/synth_noise.h"
#include "common/synth_rng.h"

namespace pickwise {
namespace {

using Colour = std::array<float, 3>;

Colour random_colour(SynthRng& rng, double lo, double hi) {
  return {static_cast<float>(rng.range(lo, hi)), static_cast<float>(rng.range(lo, hi)),
          static_cast<float>(rng.range(lo, hi))};
}

// Smooth value noise on a square lattice of the given cell size, in [-1, 1].
class LatticeNoise {
 public:
  LatticeNoise(std::uint32_t width, std::uint32_t height, double cell, SynthRng& rng)
      : cell_(std::max(2.0, cell)),
        cols_(static_cast<std::size_t>(width / cell_) + 2),
        rows_(static_cast<std::size_t>(height / cell_) + 2),
        values_(cols_ * rows_) {
    for (float& v : values_) v = static_cast<float>(rng.range(-1.0, 1.0));
  }

  float at(double x, double y) const {
    const double gx = x / cell_;
    const double gy = y / cell_;
    const auto ix = static_cast<std::size_t>(gx);
    const auto iy = static_cast<std::size_t>(gy);
    const double fx = smooth(gx - static_cast<double>(ix));
    const double fy = smooth(gy - static_cast<double>(iy));
    const std::size_t x1 = std::min(ix + 1, cols_ - 1);
    const std::size_t y1 = std::min(iy + 1, rows_ - 1);
    const double top = value(ix, iy) * (1 - fx) + value(x1, iy) * fx;
    const double bottom = value(ix, y1) * (1 - fx) + value(x1, y1) * fx;
    return static_cast<float>(top * (1 - fy) + bottom * fy);
  }

 private:
  static double smooth(double t) { return t * t * (3 - 2 * t); }
  double value(std::size_t x, std::size_t y) const { return values_[std::min(y, rows_ - 1) * cols_ + std::min(x, cols_ - 1)]; }

  double cell_;
  std::size_t cols_;
  std::size_t rows_;
  std::vector<float> values_;
};

struct Blob {
  double cx, cy, radius;
  Colour colour;
  float strength;
};

}  // namespace

void draw_world(RgbaImage& screen, std::uint64_t seed, double brightness, double noise_sigma) {
  const std::uint32_t w = screen.width;
  const std::uint32_t h = screen.height;
  screen.pixels.assign(std::size_t{w} * h * 4, 255);
  if (w == 0 || h == 0) return;

  SynthRng rng = SynthRng::stream(seed, 2);
  const Colour sky = random_colour(rng, 40, 140);
  const Colour ground = random_colour(rng, 20, 100);
  const Colour tint = random_colour(rng, -20, 20);
  const double horizon = rng.range(0.3, 0.6) * h;
  LatticeNoise coarse(w, h, h / rng.range(6.0, 12.0), rng);
  LatticeNoise fine(w, h, h / rng.range(40.0, 80.0), rng);
  LatticeNoise grain(w, h, std::max(3.0, h / rng.range(200.0, 320.0)), rng);
  const double coarse_amp = rng.range(14, 28);
  const double fine_amp = rng.range(5, 12);
  const double grain_amp = rng.range(4, 9);

  std::vector<Blob> blobs;
  const auto blob_count = static_cast<std::size_t>(12 + 24.0 * w * h / (1920.0 * 1080.0));
  for (std::size_t i = 0; i < blob_count; ++i) {
    Blob b;
    b.cx = rng.range(-0.1, 1.1) * w;
    b.cy = rng.range(-0.1, 1.1) * h;
    b.radius = rng.range(0.03, 0.22) * h;
    b.colour = random_colour(rng, 10, 230);
    b.strength = static_cast<float>(rng.range(0.2, 0.75));
    blobs.push_back(b);
  }

  PixelNoise noise(seed, 3, noise_sigma);
  std::vector<float> row(std::size_t{w} * 3);
  for (std::uint32_t y = 0; y < h; ++y) {
    // Sky above the horizon, ground below, blended over a band.
    const double t = std::clamp((y - horizon) / (0.15 * h) + 0.5, 0.0, 1.0);
    for (std::uint32_t x = 0; x < w; ++x) {
      const double side = static_cast<double>(x) / w - 0.5;
      const double tex = coarse_amp * coarse.at(x, y) + fine_amp * fine.at(x, y) + grain_amp * grain.at(x, y);
      for (int c = 0; c < 3; ++c) {
        row[std::size_t{x} * 3 + c] = static_cast<float>(sky[c] * (1 - t) + ground[c] * t + tint[c] * side + tex);
      }
    }
    for (const Blob& b : blobs) {
      const double dy = y - b.cy;
      if (std::abs(dy) >= b.radius) continue;
      const double half = std::sqrt(b.radius * b.radius - dy * dy);
      const auto x0 = static_cast<std::int64_t>(std::max(0.0, std::ceil(b.cx - half)));
      const auto x1 = static_cast<std::int64_t>(std::min<double>(w, std::floor(b.cx + half) + 1));
      for (std::int64_t x = x0; x < x1; ++x) {
        const double dx = x - b.cx;
        const double q = 1 - (dx * dx + dy * dy) / (b.radius * b.radius);
        if (q <= 0) continue;
        const auto a = static_cast<float>(b.strength * q * q);
        float* p = &row[static_cast<std::size_t>(x) * 3];
        for (int c = 0; c < 3; ++c) p[c] = p[c] * (1 - a) + b.colour[c] * a;
      }
    }
    std::uint8_t* out = &screen.pixels[std::size_t{y} * w * 4];
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::array<float, 3> n = noise.active() ? noise.rgb() : std::array<float, 3>{};
      for (int c = 0; c < 3; ++c) out[std::size_t{x} * 4 + c] = to_byte(row[std::size_t{x} * 3 + c] * brightness + n[c]);
    }
  }
}

}  // namespace pickwise
