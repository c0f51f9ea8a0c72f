#include "common/synth_panel.h"

#include <algorithm>

#include "common/synth_art.h"
#include "common/synth_chrome.h"

namespace pickwise {
namespace {

// The game draws an icon at nine tenths of its cells' pitch, the matcher's middle
// scale step.
constexpr double kIconShare = 0.9;

// Clipped drawing on the screen.
class Canvas {
 public:
  explicit Canvas(RgbaImage& image) : image_(image) {}

  bool inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < static_cast<std::int64_t>(image_.width) && y < static_cast<std::int64_t>(image_.height);
  }
  std::uint8_t* at(std::int64_t x, std::int64_t y) {
    return &image_.pixels[(static_cast<std::size_t>(y) * image_.width + static_cast<std::size_t>(x)) * 4];
  }

  // [x0, x1) x [y0, y1).
  void fill(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Rgb c) {
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, image_.width);
    y1 = std::min<std::int64_t>(y1, image_.height);
    for (std::int64_t y = y0; y < y1; ++y) {
      for (std::int64_t x = x0; x < x1; ++x) {
        std::uint8_t* p = at(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
      }
    }
  }

 private:
  RgbaImage& image_;
};

struct Area {
  std::int32_t x0, y0, x1, y1;
};

class PanelPainter {
 public:
  PanelPainter(RgbaImage& screen, const SynthGrid& grid, const std::vector<const SynthItem*>& items, ArtCache& art,
               double brightness, PixelNoise& noise)
      : canvas_(screen), grid_(grid), items_(items), art_(art), brightness_(brightness), noise_(noise),
        owner_(static_cast<std::size_t>(grid.cols * grid.rows), -1) {
    for (std::size_t k = 0; k < items.size(); ++k) {
      const SynthItem& item = *items[k];
      for (std::int32_t i = item.row; i < item.row + item.cells_h && i < grid.rows; ++i) {
        for (std::int32_t j = item.col; j < item.col + item.cells_w && j < grid.cols; ++j) {
          if (i >= 0 && j >= 0) owner_[static_cast<std::size_t>(i * grid.cols + j)] = static_cast<int>(k);
        }
      }
    }
  }

  void paint() {
    frame();
    canvas_.fill(grid_.x0 - grid_.line, grid_.y0 - grid_.line, grid_.cell_x(grid_.cols), grid_.cell_y(grid_.rows),
                 chrome::kGutter);
    for (std::int32_t i = 0; i < grid_.rows; ++i) {
      for (std::int32_t j = 0; j < grid_.cols; ++j) {
        if (owner(i, j) < 0) square(j, i, 1, 1, nullptr);
      }
    }
    for (const SynthItem* item : items_) square(item->col, item->row, item->cells_w, item->cells_h, item);
    horizontal_lines();
    vertical_lines();
    wide_row_borders();
  }

 private:
  int owner(std::int32_t i, std::int32_t j) const {
    if (i < 0 || j < 0 || i >= grid_.rows || j >= grid_.cols) return -1;
    return owner_[static_cast<std::size_t>(i * grid_.cols + j)];
  }
  // Whether both cells belong to one item (the line between them is under it).
  bool same_item(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2) const {
    const int a = owner(i1, j1);
    return a >= 0 && a == owner(i2, j2);
  }

  // The panel around the grid: frame, background and a header bar.
  void frame() {
    const double s = grid_.pitch / 76.0;
    const std::int32_t margin = std::max(6, rnd(14 * s));
    const std::int32_t header = std::max(10, rnd(30 * s));
    const std::int32_t border = std::max(1, grid_.line);
    const Area a{grid_.x0 - grid_.line - margin, grid_.y0 - grid_.line - margin - header,
                 grid_.cell_x(grid_.cols) + margin, grid_.cell_y(grid_.rows) + margin};
    canvas_.fill(a.x0, a.y0, a.x1, a.y1, chrome::kPanelFrame);
    canvas_.fill(a.x0 + border, a.y0 + border, a.x1 - border, a.y1 - border, chrome::kPanelBackground);
    canvas_.fill(a.x0 + border, a.y0 + border, a.x1 - border, a.y0 + border + header, chrome::kPanelHeader);
    const std::int32_t title_h = header / 3;
    const std::int32_t title_y = a.y0 + border + (header - title_h) / 2;
    canvas_.fill(a.x0 + margin + grid_.line, title_y, a.x0 + margin + grid_.line + (a.x1 - a.x0) / 3, title_y + title_h,
                 chrome::kPanelTitle);
  }

  // One empty square (item null) or one item over its cells.
  void square(std::int32_t col, std::int32_t row, std::int32_t cells_w, std::int32_t cells_h, const SynthItem* item) {
    Area a{grid_.cell_x(col), grid_.cell_y(row), grid_.cell_x(col + cells_w - 1) + grid_.inner,
           grid_.cell_y(row + cells_h - 1) + grid_.inner};
    if (item) {
      // Reach the reported rectangle's bottom when it ends one row lower, short of the
      // next line, so the band is where both the cell and the rectangle are read.
      const std::int32_t limit = grid_.cell_y(row + cells_h) - grid_.line;
      a.y1 = std::max(a.y1, std::min(item->rect.y + item->rect.h, limit));
    }
    canvas_.fill(a.x0, a.y0, a.x1, a.y1, chrome::kSlot);
    if (item) icon(*item, a);
    const std::int32_t top_rows = row > 0 && grid_.row_gap(row) < 0 ? 2 : 1;
    canvas_.fill(a.x0, a.y0, a.x1, a.y0 + top_rows, chrome::kBorder);
    if (item) {
      const std::int32_t band_rows = std::max(3, grid_.line + 1);
      const Rgb band = chrome::band_colour(item->band);
      canvas_.fill(a.x0, a.y1 - 1 - band_rows, a.x1, a.y1 - 1, band);
      canvas_.fill(a.x0, a.y1 - 1, a.x1, a.y1, chrome::band_shadow(band));
    }
    canvas_.fill(a.x0, a.y0 + top_rows, a.x0 + 1, a.y1, chrome::kSlotEdge);
  }

  // The icon centred in the item's rectangle at the game's size, clear of the square's
  // border, alpha-blended over the square.
  void icon(const SynthItem& item, const Area& a) {
    if (item.rect.w <= 0 || item.rect.h <= 0) return;
    const std::int32_t w = std::max(1, rnd(item.cells_w * grid_.pitch * kIconShare));
    const std::int32_t h = std::max(1, rnd(item.cells_h * grid_.pitch * kIconShare));
    const std::int32_t x0 = item.rect.x + (item.rect.w - w) / 2;
    const std::int32_t y0 = item.rect.y + (item.rect.h - h) / 2;
    const RgbaImage& art = art_.scaled(item.catalog_index, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    if (art.pixels.empty()) return;
    const auto f = static_cast<float>(brightness_);
    for (std::uint32_t v = 0; v < art.height; ++v) {
      const std::int64_t y = std::int64_t{y0} + v;
      if (y < a.y0 || y >= a.y1) continue;
      for (std::uint32_t u = 0; u < art.width; ++u) {
        const std::int64_t x = std::int64_t{x0} + u;
        if (x < a.x0 || x >= a.x1 || !canvas_.inside(x, y)) continue;
        const std::uint8_t* s = &art.pixels[(std::size_t{v} * art.width + u) * 4];
        if (s[3] == 0) continue;
        const float alpha = s[3] / 255.0f;
        const std::array<float, 3> n = noise_.active() ? noise_.rgb() : std::array<float, 3>{};
        std::uint8_t* p = canvas_.at(x, y);
        for (int c = 0; c < 3; ++c) p[c] = to_byte(s[c] * f + p[c] * (1 - alpha) + n[c] * alpha);
      }
    }
  }

  void horizontal_lines() {
    for (std::int32_t k = 0; k <= grid_.rows; ++k) {
      const std::int32_t y = grid_.cell_y(k);
      for (std::int32_t j = 0; j < grid_.cols; ++j) {
        if (k > 0 && k < grid_.rows && same_item(k - 1, j, k, j)) continue;
        canvas_.fill(grid_.cell_x(j), y - grid_.line, grid_.cell_x(j + 1) - grid_.line, y, chrome::kLine);
      }
    }
  }

  void vertical_lines() {
    for (std::int32_t k = 0; k <= grid_.cols; ++k) {
      const std::int32_t x = grid_.cell_x(k) - grid_.line;
      auto segment = [&](std::int32_t y0, std::int32_t y1) {
        canvas_.fill(x, y0, x + grid_.line, y1, chrome::kLine);
        if (grid_.line >= 2) canvas_.fill(x + grid_.line - 1, y0, x + grid_.line, y1, chrome::kLineLight);
      };
      for (std::int32_t i = 0; i <= grid_.rows; ++i) {
        const std::int32_t y = grid_.cell_y(i);
        const bool crossing_inside = same_item(i - 1, k - 1, i, k) && same_item(i - 1, k - 1, i - 1, k) &&
                                     same_item(i - 1, k - 1, i, k - 1);
        if (!crossing_inside) segment(y - grid_.line, y);
        if (i < grid_.rows && !same_item(i, k - 1, i, k)) segment(y, grid_.cell_y(i + 1) - grid_.line);
      }
    }
  }

  // Where a row gap is one pixel wider than the line, the row a rounded pitch below
  // the square above is the line's last row: it is drawn border grey instead.
  void wide_row_borders() {
    for (std::int32_t k = 1; k < grid_.rows; ++k) {
      if (grid_.row_gap(k) <= 0) continue;
      const std::int32_t y = grid_.cell_y(k) - 1;
      for (std::int32_t j = 0; j < grid_.cols; ++j) {
        if (same_item(k - 1, j, k, j)) continue;
        canvas_.fill(grid_.cell_x(j), y, grid_.cell_x(j + 1) - grid_.line, y + 1, chrome::kBorder);
      }
    }
  }

  Canvas canvas_;
  const SynthGrid& grid_;
  const std::vector<const SynthItem*>& items_;
  ArtCache& art_;
  double brightness_;
  PixelNoise& noise_;
  std::vector<int> owner_;
};

}  // namespace

const RgbaImage& ArtCache::scaled(std::size_t index, std::uint32_t w, std::uint32_t h) {
  const auto key = std::make_tuple(index, w, h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    auto original = decoded_.find(index);
    if (original == decoded_.end()) {
      original = decoded_.emplace(index, load_item_art(source_, index).value_or(RgbaImage{})).first;
    }
    RgbaImage image = scale_art_premultiplied(original->second, w, h);
    it = scaled_.emplace(key, std::move(image)).first;
  }
  return it->second;
}

void draw_panel(RgbaImage& screen, const SynthGrid& grid, const std::vector<const SynthItem*>& items, ArtCache& art,
                double brightness, PixelNoise& noise) {
  PanelPainter(screen, grid, items, art, brightness, noise).paint();
}

}  // namespace pickwise
