#pragma once
// Small synthetic icons and match images for the icon matching tests.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "data/catalog.h"
#include "detect/match_image.h"
#include "img/rgba_image.h"

namespace pickwise::testing {

// An icon whose pixel (x, y) is colour(x, y) = {r, g, b, a}.
inline RgbaImage make_icon(std::uint32_t w, std::uint32_t h,
                           const std::function<std::array<std::uint8_t, 4>(std::uint32_t, std::uint32_t)>& colour) {
  RgbaImage icon;
  icon.width = w;
  icon.height = h;
  icon.pixels.reserve(std::size_t{w} * h * 4);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const auto c = colour(x, y);
      icon.pixels.insert(icon.pixels.end(), c.begin(), c.end());
    }
  }
  return icon;
}

// A coarse shape on a transparent background: a disc of one colour with a bar of
// another, the kind of art that survives 38 pixels per cell.
inline RgbaImage shape_icon(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::array<std::uint8_t, 3> body = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                                            static_cast<std::uint8_t>(byte(rng))};
  const std::array<std::uint8_t, 3> bar = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                                           static_cast<std::uint8_t>(byte(rng))};
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double cx = w * (0.35 + 0.3 * unit(rng));
  const double cy = h * (0.35 + 0.3 * unit(rng));
  const double r = std::min(w, h) * (0.3 + 0.15 * unit(rng));
  const double bar_angle = unit(rng) * 3.14159;
  const double ca = std::cos(bar_angle);
  const double sa = std::sin(bar_angle);
  return make_icon(w, h, [&](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 4> {
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    const bool in_disc = dx * dx + dy * dy < r * r;
    const double across = std::fabs(-sa * (x + 0.5 - w / 2.0) + ca * (y + 0.5 - h / 2.0));
    const bool in_bar = across < std::min(w, h) * 0.12;
    if (in_bar) return {bar[0], bar[1], bar[2], 255};
    if (in_disc) return {body[0], body[1], body[2], 255};
    return {0, 0, 0, 0};
  });
}

// An image of random noise.
inline RgbImage noise_image(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  RgbImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(std::size_t{w} * h * 3);
  for (auto& p : image.pixels) p = static_cast<std::uint8_t>(byte(rng));
  return image;
}

inline RgbImage flat_image(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbImage image;
  image.width = w;
  image.height = h;
  for (std::size_t i = 0; i < std::size_t{w} * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b});
  return image;
}

// Draws an RGBA image over `image` at (x, y), blending by alpha.
inline void draw_over(RgbImage& image, const RgbaImage& icon, std::int64_t x, std::int64_t y) {
  for (std::uint32_t v = 0; v < icon.height; ++v) {
    for (std::uint32_t u = 0; u < icon.width; ++u) {
      const std::int64_t X = x + u;
      const std::int64_t Y = y + v;
      if (X < 0 || Y < 0 || X >= image.width || Y >= image.height) continue;
      const std::uint8_t* s = &icon.pixels[(std::size_t{v} * icon.width + u) * 4];
      std::uint8_t* d = &image.pixels[(static_cast<std::size_t>(Y) * image.width + static_cast<std::size_t>(X)) * 3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * s[3] + d[c] * (255 - s[3]) + 127) / 255);
    }
  }
}

inline CatalogItem catalog_item(std::string slug, RgbaImage icon, std::uint32_t cells_w, std::uint32_t cells_h,
                                RarityRank rarity) {
  CatalogItem item;
  item.record.slug = slug;
  item.record.name = std::move(slug);
  item.icon = std::move(icon);
  item.cells_w = cells_w;
  item.cells_h = cells_h;
  item.rarity_rank = rarity;
  return item;
}

}  // namespace pickwise::testing
