#pragma once
// Drawing small synthetic game screens for the analysis tests and benchmarks: a storage
// panel's grid with flat interface colours, as the game draws it (see the notes on what
// a game screen must look like for the detector). Header-only so that the benchmarks can
// use it too.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/panel_fit.h"
#include "img/frame_image.h"
#include "base/numeric.h"

namespace pickwise::test {

inline constexpr Rgb kPanelBackground{24, 23, 21};
inline constexpr Rgb kLineColour{58, 57, 53};
inline constexpr Rgb kLineLight{60, 59, 55};  // last column of a line two or more pixels wide
inline constexpr Rgb kGutter{30, 30, 28};
inline constexpr Rgb kSlotBackground{45, 45, 42};
inline constexpr Rgb kSlotLeftEdge{40, 40, 37};
inline constexpr Rgb kSlotBottom{34, 34, 32};
inline constexpr Rgb kBorderGrey{38, 38, 38};

inline constexpr Rgb kBandCommon{55, 55, 55};
inline constexpr Rgb kBandUncommon{45, 76, 39};
inline constexpr Rgb kBandEpic{99, 58, 111};
inline constexpr Rgb kBandLegendary{160, 134, 30};
inline constexpr Rgb kBandExotic{150, 40, 40};

// A frame whose region `region` (screen coordinates) is filled with one colour.
inline FrameImage make_frame(std::uint64_t screen_w, std::uint64_t screen_h, Rect region, Rgb fill,
                             bool bgr = true) {
  FrameImage f;
  f.screen_width = screen_w;
  f.screen_height = screen_h;
  f.origin_x = region.x;
  f.origin_y = region.y;
  f.width = region.w;
  f.height = region.h;
  f.bytes_per_pixel = 4;
  f.bgr_order = bgr;
  f.pixels.resize(static_cast<std::size_t>(region.w) * region.h * 4);
  for (std::size_t i = 0; i < f.pixels.size(); i += 4) {
    f.pixels[i + 0] = bgr ? fill.b : fill.r;
    f.pixels[i + 1] = fill.g;
    f.pixels[i + 2] = bgr ? fill.r : fill.b;
    f.pixels[i + 3] = 255;
  }
  return f;
}

// Fills [x0, x1) x [y0, y1), cut to the region.
inline void fill_rect(FrameImage& f, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Rgb c) {
  x0 = std::max(x0, f.origin_x);
  y0 = std::max(y0, f.origin_y);
  x1 = std::min(x1, f.origin_x + f.width);
  y1 = std::min(y1, f.origin_y + f.height);
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      std::uint8_t* p = f.pixels.data() + ((y - f.origin_y) * f.width + (x - f.origin_x)) * 4;
      p[0] = f.bgr_order ? c.b : c.r;
      p[1] = c.g;
      p[2] = f.bgr_order ? c.r : c.b;
    }
  }
}

inline void set_pixel(FrameImage& f, std::int64_t x, std::int64_t y, Rgb c) { fill_rect(f, x, y, x + 1, y + 1, c); }

struct GridDrawing {
  double pitch = 76;
  double gx = 0;  // screen position of the first cell's top-left pixel
  double gy = 0;
  std::int32_t cols = 6;
  std::int32_t rows = 9;
  std::int32_t line = 2;
};

// The grid of a panel layout where a screen `screen_h` pixels high shows it.
inline GridDrawing layout_grid(const PanelLayout& layout, std::uint64_t screen_h) {
  const double s = ui_scale(screen_h);
  const Rect r = layout_rect(layout, s);
  GridDrawing g;
  g.pitch = layout.pitch * s;
  g.gx = r.x;
  g.gy = r.y;
  g.cols = layout.cols;
  g.rows = layout.rows;
  g.line = static_cast<std::int32_t>(std::max<std::int64_t>(1, rnd(layout.line * s)));
  return g;
}

struct ItemDrawing {
  std::int32_t col = 0;
  std::int32_t row = 0;
  std::int32_t w = 1;
  std::int32_t h = 1;
  Rgb band = kBandCommon;
  Rgb fill{170, 120, 200};  // the icon: flat and far from every interface colour
};

class GridPainter {
 public:
  explicit GridPainter(const GridDrawing& g) : g_(g), inner_(rnd(g.pitch - g.line)) {}

  std::int64_t x_of(std::int64_t j) const { return rnd(static_cast<double>(j) * g_.pitch + g_.gx); }
  std::int64_t y_of(std::int64_t i) const { return rnd(static_cast<double>(i) * g_.pitch + g_.gy); }
  std::int64_t inner() const { return inner_; }

  // Panel background, empty slots and separator lines.
  void draw_panel(FrameImage& f) const {
    const std::int64_t margin = 12;
    fill_rect(f, x_of(0) - margin, y_of(0) - margin, x_of(g_.cols) + margin, y_of(g_.rows) + margin, kPanelBackground);
    for (std::int64_t i = 0; i < g_.rows; ++i) {
      for (std::int64_t j = 0; j < g_.cols; ++j) draw_square(f, i, j);
    }
    // Gutters where the gap between squares is one pixel wider than a line.
    for (std::int64_t j = 0; j < g_.cols; ++j) {
      const std::int64_t gap_start = x_of(j) + inner_;
      if (x_of(j + 1) - gap_start > g_.line) fill_rect(f, gap_start, y_of(0), gap_start + 1, y_of(g_.rows), kGutter);
    }
    for (std::int64_t i = 0; i < g_.rows; ++i) {
      const std::int64_t gap_start = y_of(i) + inner_;
      if (y_of(i + 1) - gap_start > g_.line) fill_rect(f, x_of(0), gap_start, x_of(g_.cols), gap_start + 1, kGutter);
    }
    // Lines: the `line` pixels just before each column and row start, the outer ones included.
    const std::int64_t top = y_of(0) - g_.line;
    const std::int64_t bottom = y_of(g_.rows);
    const std::int64_t left = x_of(0) - g_.line;
    const std::int64_t right = x_of(g_.cols);
    for (std::int64_t k = 0; k <= g_.rows; ++k) {
      fill_rect(f, left, y_of(k) - g_.line, right, y_of(k), kLineColour);
    }
    for (std::int64_t k = 0; k <= g_.cols; ++k) {
      fill_rect(f, x_of(k) - g_.line, top, x_of(k), bottom, kLineColour);
      if (g_.line >= 2) fill_rect(f, x_of(k) - 1, top, x_of(k), bottom, kLineLight);
    }
    // Where the gap between rows is wider than a line, the row just above a square
    // repeats its border grey (the slot grid reads it one pixel early).
    for (std::int64_t i = 1; i < g_.rows; ++i) {
      if (y_of(i) - (y_of(i - 1) + inner_) > g_.line) {
        for (std::int64_t j = 0; j < g_.cols; ++j) fill_rect(f, x_of(j), y_of(i) - 1, x_of(j) + inner_, y_of(i), kBorderGrey);
      }
    }
  }

  // An item drawn from its first cell's start to its last cell's square end, over the
  // lines between its cells: top border only on its top row, band only at its bottom.
  void draw_item(FrameImage& f, const ItemDrawing& it) const {
    const std::int64_t x0 = x_of(it.col);
    const std::int64_t y0 = y_of(it.row);
    const std::int64_t x1 = x_of(it.col + it.w - 1) + inner_;
    const std::int64_t y1 = y_of(it.row + it.h - 1) + inner_;
    fill_rect(f, x0, y0, x1, y1, it.fill);
    fill_rect(f, x0, y0, x0 + 1, y1, kSlotLeftEdge);
    draw_top_border(f, it.row, x0, x1);
    const std::int64_t band_rows = std::max<std::int64_t>(3, g_.line + 1);
    fill_rect(f, x0 + 1, y1 - 1 - band_rows, x1, y1 - 1, it.band);
    fill_rect(f, x0 + 1, y1 - 1, x1, y1, kSlotBottom);
  }

  void draw(FrameImage& f, const std::vector<ItemDrawing>& items) const {
    draw_panel(f);
    for (const ItemDrawing& it : items) draw_item(f, it);
  }

 private:
  void draw_square(FrameImage& f, std::int64_t i, std::int64_t j) const {
    const std::int64_t x = x_of(j);
    const std::int64_t y = y_of(i);
    fill_rect(f, x, y, x + inner_, y + inner_, kSlotBackground);
    fill_rect(f, x, y, x + 1, y + inner_, kSlotLeftEdge);
    fill_rect(f, x, y + inner_ - 1, x + inner_, y + inner_, kSlotBottom);
    draw_top_border(f, i, x, x + inner_);
  }

  // One border row, two where the square starts one pixel early (the slot grid then
  // reads the border one pixel late).
  void draw_top_border(FrameImage& f, std::int64_t i, std::int64_t x0, std::int64_t x1) const {
    const std::int64_t y = y_of(i);
    const bool narrow = i > 0 && y - (y_of(i - 1) + inner_) < g_.line;
    fill_rect(f, x0, y, x1, y + (narrow ? 2 : 1), kBorderGrey);
  }

  GridDrawing g_;
  std::int64_t inner_;
};

}  // namespace pickwise::test
