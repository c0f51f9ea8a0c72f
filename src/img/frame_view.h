#pragma once
// Direct pixel access to a FrameImage for the analysis loops. The region's bounds are
// checked once per scan (`covers`) or per point (`inside`); the accessors themselves do
// no checking. A malformed image gives a view with an empty region, so nothing is read.
#include <cstddef>
#include <cstdint>

#include "img/frame_image.h"

namespace pickwise {

class FrameView {
 public:
  explicit FrameView(const FrameImage& image) {
    if (!is_well_formed(image)) return;
    data_ = image.pixels.data();
    bpp_ = static_cast<std::int64_t>(image.bytes_per_pixel);
    x0_ = image.origin_x;
    y0_ = image.origin_y;
    width_ = image.width;
    x1_ = image.origin_x + image.width;
    y1_ = image.origin_y + image.height;
    if (image.bgr_order) {
      r_ = 2;
      b_ = 0;
    }
  }

  std::int64_t left() const { return x0_; }
  std::int64_t top() const { return y0_; }
  std::int64_t right() const { return x1_; }    // one past the last column
  std::int64_t bottom() const { return y1_; }   // one past the last row
  std::int64_t width() const { return width_; }
  std::int64_t bytes_per_pixel() const { return bpp_; }
  bool empty() const { return x1_ <= x0_ || y1_ <= y0_; }

  bool inside(std::int64_t x, std::int64_t y) const { return x >= x0_ && x < x1_ && y >= y0_ && y < y1_; }

  // Whether every pixel of the inclusive rectangle [xa, xb] x [ya, yb] lies in the
  // region. An empty rectangle reads nothing and is always covered.
  bool covers(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb) const {
    if (xa > xb || ya > yb) return true;
    return xa >= x0_ && xb < x1_ && ya >= y0_ && yb < y1_;
  }

  // Pixel index inside the region (row-major); the point must be inside.
  std::int64_t index(std::int64_t x, std::int64_t y) const { return (y - y0_) * width_ + (x - x0_); }
  const std::uint8_t* pixel(std::int64_t idx) const { return data_ + idx * bpp_; }
  const std::uint8_t* at(std::int64_t x, std::int64_t y) const { return pixel(index(x, y)); }

  // Byte positions of red and blue within a pixel (green is always byte 1).
  int red_offset() const { return r_; }
  int blue_offset() const { return b_; }
  std::uint8_t red(const std::uint8_t* p) const { return p[r_]; }
  std::uint8_t green(const std::uint8_t* p) const { return p[1]; }
  std::uint8_t blue(const std::uint8_t* p) const { return p[b_]; }
  Rgb rgb(const std::uint8_t* p) const { return Rgb{p[r_], p[1], p[b_]}; }
  Rgb rgb(std::int64_t x, std::int64_t y) const { return rgb(at(x, y)); }

  // |R - c.R| + |G - c.G| + |B - c.B|.
  int distance(const std::uint8_t* p, Rgb c) const {
    const int dr = static_cast<int>(p[r_]) - c.r;
    const int dg = static_cast<int>(p[1]) - c.g;
    const int db = static_cast<int>(p[b_]) - c.b;
    return (dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db);
  }

  // L = 0.299 R + 0.587 G + 0.114 B in double precision, always evaluated in this order
  // so that every path of the analysis gets the same value for the same pixel.
  double luma(const std::uint8_t* p) const {
    return 0.299 * static_cast<double>(p[r_]) + 0.587 * static_cast<double>(p[1]) +
           0.114 * static_cast<double>(p[b_]);
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::int64_t bpp_ = 0;
  std::int64_t x0_ = 0;
  std::int64_t y0_ = 0;
  std::int64_t x1_ = 0;
  std::int64_t y1_ = 0;
  std::int64_t width_ = 0;
  int r_ = 0;
  int b_ = 2;
};

// Distance between two colours: |R - R'| + |G - G'| + |B - B'|.
inline int colour_distance(Rgb a, Rgb b) {
  const int dr = static_cast<int>(a.r) - b.r;
  const int dg = static_cast<int>(a.g) - b.g;
  const int db = static_cast<int>(a.b) - b.b;
  return (dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db);
}

}  // namespace pickwise
