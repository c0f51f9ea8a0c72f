#pragma once
// A synthetic catalog of 1,500 items and both panels full of single-cell items at 38
// pixels a cell (1920 x 1080 after the rescale), for the matching benchmarks.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "detect/match_image.h"
#include "geometry/slot_grid.h"
#include "img/frame_image.h"

namespace pickwise::bench {

inline constexpr std::size_t kCatalogSize = 1500;

// A coarse icon: one or two blobs and a bar, transparent around them.
inline RgbaImage synthetic_icon(std::uint32_t w, std::uint32_t h, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> byte(0, 255);
  struct Blob {
    double cx, cy, rx, ry;
    std::array<double, 3> colour, gradient;
  };
  std::vector<Blob> blobs(1 + rng() % 3);
  for (Blob& b : blobs) {
    b = Blob{w * (0.3 + 0.4 * unit(rng)), h * (0.3 + 0.4 * unit(rng)), w * (0.15 + 0.25 * unit(rng)),
             h * (0.15 + 0.25 * unit(rng)), {double(byte(rng)), double(byte(rng)), double(byte(rng))},
             {unit(rng) * 4 - 2, unit(rng) * 4 - 2, unit(rng) * 4 - 2}};
  }
  RgbaImage icon;
  icon.width = w;
  icon.height = h;
  icon.pixels.resize(std::size_t{w} * h * 4, 0);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      for (const Blob& b : blobs) {
        const double dx = (x + 0.5 - b.cx) / b.rx;
        const double dy = (y + 0.5 - b.cy) / b.ry;
        const double d = dx * dx + dy * dy;
        if (d >= 1.0) continue;
        std::uint8_t* p = &icon.pixels[(std::size_t{y} * w + x) * 4];
        for (int c = 0; c < 3; ++c) {
          p[c] = static_cast<std::uint8_t>(std::clamp(b.colour[c] + b.gradient[c] * (x + y) - 60 * d, 0.0, 255.0));
        }
        p[3] = static_cast<std::uint8_t>(d > 0.85 ? 120 : 255);
      }
    }
  }
  return icon;
}

struct Scene {
  ItemCatalog catalog;
  MatchImage match;
  std::vector<GridItem> items;
};

inline Scene make_scene() {
  std::mt19937 rng(2024);
  Scene scene;
  // Footprints: mostly single cells; rarities spread, a tenth without rarity.
  for (std::size_t i = 0; i < kCatalogSize; ++i) {
    const int f = static_cast<int>(rng() % 100);
    const std::uint32_t cw = f < 70 ? 1 : (f < 82 ? 1 : 2);
    const std::uint32_t ch = f < 70 ? 1 : (f < 82 ? 2 : (f < 90 ? 1 : 2));
    CatalogItem item;
    item.record.slug = "item-" + std::to_string(i);
    item.icon = synthetic_icon(cw * 38, ch * 38, rng);
    item.cells_w = cw;
    item.cells_h = ch;
    const int r = static_cast<int>(rng() % 10);
    item.rarity_rank = static_cast<RarityRank>(r < 9 ? r % 5 : kNoRarity);
    scene.catalog.push_back(std::move(item));
  }

  // Two panels of 6 x 9 cells side by side (container at 609, bag at 1116 on screen),
  // pitch 76 -> 38 pixels a cell; items fill single cells only, one per cell.
  const double f = 0.5;
  RgbImage image;
  image.width = static_cast<std::uint32_t>(std::lround((1572 - 601 + 8) * f));
  image.height = static_cast<std::uint32_t>(std::lround((876 - 184 + 8) * f));
  image.pixels.assign(std::size_t{image.width} * image.height * 3, 44);
  std::vector<std::size_t> singles;
  for (std::size_t i = 0; i < scene.catalog.size(); ++i) {
    if (scene.catalog[i].cells_w == 1 && scene.catalog[i].cells_h == 1) singles.push_back(i);
  }
  for (const int panel_x : {609, 1116}) {
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 6; ++col) {
        const std::size_t shown = singles[rng() % singles.size()];
        GridItem item;
        item.rect = Rect{panel_x + col * 76, 192 + row * 76, 74, 74};
        item.rarity = scene.catalog[shown].rarity_rank;
        const auto sized = resize_bilinear_rgba(scene.catalog[shown].icon.pixels, 38, 38, 35, 35);
        const std::int64_t x0 = std::lround((item.rect.x - 601) * f) + 1;
        const std::int64_t y0 = std::lround((item.rect.y - 184) * f) + 1;
        for (int v = 0; v < 35; ++v) {
          for (int u = 0; u < 35; ++u) {
            const std::uint8_t* s = &sized[(v * 35 + u) * 4];
            std::uint8_t* d = &image.pixels[((y0 + v) * image.width + x0 + u) * 3];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
          }
        }
        scene.items.push_back(item);
      }
    }
  }
  scene.match = make_match_image(std::move(image), f, 601, 184);
  return scene;
}

}  // namespace pickwise::bench
