#pragma once
// A small game screen (960 x 540) with the chest and inventory panels, items drawn with
// catalog icons, and the catalog they come from.
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/collections.h"
#include "geometry/capture_crop.h"
#include "geometry/panel_fit.h"
#include "geometry/panel_layout.h"
#include "img/frame_image.h"
#include "support/grid_painter.h"

namespace pickwise::testing {

inline constexpr std::uint64_t kSceneWidth = 960;
inline constexpr std::uint64_t kSceneHeight = 540;

struct SceneItem {
  std::size_t panel = 0;  // 0 container, 1 bag
  std::int32_t col = 0;
  std::int32_t row = 0;
  std::size_t icon = 0;  // catalog index
};

// A coarse icon in the upper part of the square (the rarity band below stays visible).
inline RgbaImage upper_icon(std::uint32_t seed) {
  const std::uint8_t r = static_cast<std::uint8_t>(60 + seed * 53 % 180);
  const std::uint8_t g = static_cast<std::uint8_t>(40 + seed * 97 % 200);
  const std::uint8_t b = static_cast<std::uint8_t>(50 + seed * 31 % 190);
  RgbaImage icon;
  icon.width = icon.height = 38;
  for (std::uint32_t y = 0; y < 38; ++y) {
    for (std::uint32_t x = 0; x < 38; ++x) {
      const double dx = x + 0.5 - (12.0 + seed * 3 % 14);
      const double dy = y + 0.5 - 13.0;
      const bool disc = dx * dx + dy * dy < 64.0;
      const bool bar = y >= 4 && y < 26 && (x + seed * 5) % 38 >= 28 && (x + seed * 5) % 38 < 33;
      if (disc) {
        icon.pixels.insert(icon.pixels.end(), {r, g, b, 255});
      } else if (bar) {
        icon.pixels.insert(icon.pixels.end(), {b, r, g, 255});
      } else {
        icon.pixels.insert(icon.pixels.end(), {0, 0, 0, 0});
      }
    }
  }
  return icon;
}

inline ItemCatalog scene_catalog(std::size_t count = 5) {
  ItemCatalog catalog;
  for (std::size_t i = 0; i < count; ++i) {
    CatalogItem item;
    item.record.slug = "icon-" + std::to_string(i);
    item.record.name = item.record.slug;
    item.icon = upper_icon(static_cast<std::uint32_t>(i));
    item.rarity_rank = 0;
    catalog.push_back(std::move(item));
  }
  return catalog;
}

// The capture crop of the screen with the open panels and their items.
inline FrameImage draw_scene(const ItemCatalog& catalog, bool container, bool bag, const std::vector<SceneItem>& items,
                             Rgb world = {90, 110, 70}) {
  const PanelLayouts layouts = panel_layouts();
  FrameImage frame = test::make_frame(kSceneWidth, kSceneHeight, capture_crop(kSceneWidth, kSceneHeight), world);
  for (std::size_t p = 0; p < 2; ++p) {
    if (!(p == 0 ? container : bag)) continue;
    const test::GridPainter painter(test::layout_grid(layouts[p], kSceneHeight));
    painter.draw_panel(frame);
    for (const SceneItem& item : items) {
      if (item.panel != p) continue;
      test::ItemDrawing drawing;
      drawing.col = item.col;
      drawing.row = item.row;
      drawing.fill = test::kSlotBackground;
      painter.draw_item(frame, drawing);
      // The icon scaled to the square minus its edges, over the square's background.
      const CatalogItem& icon = catalog[item.icon];
      const std::uint32_t side = static_cast<std::uint32_t>(painter.inner() - 2);
      const auto sized = resize_bilinear_rgba(icon.icon.pixels, icon.icon.width, icon.icon.height, side, side);
      const std::int64_t x0 = painter.x_of(item.col) + 1;
      const std::int64_t y0 = painter.y_of(item.row) + 1;
      for (std::uint32_t v = 0; v < side; ++v) {
        for (std::uint32_t u = 0; u < side; ++u) {
          const std::uint8_t* s = &sized[(std::size_t{v} * side + u) * 4];
          if (s[3] < 128) continue;
          test::set_pixel(frame, x0 + u, y0 + v, Rgb{s[0], s[1], s[2]});
        }
      }
    }
  }
  return frame;
}

}  // namespace pickwise::testing
