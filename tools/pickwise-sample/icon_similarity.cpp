/*
 * Measures how alike two icons look and detects icons that seem cut in two along a cell border. An
 * IconSignature precomputes what a comparison needs: the icon blended over the slot colour, and
 * its opaque pixels centred on their mean. similarity then correlates each icon's mask with the
 * other's blended picture. splits_on_middle is independent of the signatures and works on the
 * larger drawing.
 */
#include "icon_similarity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pickwise::sample {
namespace {

constexpr float kSlot[3] = {45, 45, 42};  // an empty slot's background
constexpr int kOpaque = 160;              // the matcher's mask threshold
constexpr int kEdge = 24;                 // summed channel difference of a hard edge
constexpr int kEven = 10;                 // ... and of pixels along one side of it

}  // namespace

// Expects four bytes per pixel, alpha last. One mean is taken over all three channels together, so
// differences between the channels remain part of the pattern.
IconSignature::IconSignature(const RgbaImage& small)
    : w_(static_cast<int>(small.width)), h_(static_cast<int>(small.height)) {
  const std::size_t n = static_cast<std::size_t>(w_) * h_;
  screen_.resize(n * 3);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = &small.pixels[i * 4];
    const float a = p[3] / 255.0f;
    for (int c = 0; c < 3; ++c) screen_[i * 3 + c] = p[c] * a + kSlot[c] * (1 - a);
    if (p[3] >= kOpaque) {
      mask_.push_back(static_cast<int>(i * 3));
      for (int c = 0; c < 3; ++c) {
        mask_values_.push_back(p[c]);
        sum += p[c];
      }
    }
  }
  if (!mask_values_.empty()) {
    const float mean = static_cast<float>(sum / static_cast<double>(mask_values_.size()));
    double sq = 0;
    for (float& v : mask_values_) {
      v -= mean;
      sq += static_cast<double>(v) * v;
    }
    mask_norm_ = std::sqrt(sq);
  }
}

// The mask values sum to about zero, so the screen's mean drops out of the dot product and is only
// needed for the variance. Both signatures must have the same size, because the mask offsets index
// the other's screen_. The result is -1 with too few pixels or when either side is flat.
double IconSignature::correlate_mask_with(const IconSignature& screen) const {
  const std::size_t n = mask_.size();
  if (n < 20 || mask_norm_ <= 0) return -1;
  // One sum per channel keeps the additions independent (and their order fixed).
  double dot[3] = {0, 0, 0}, s1[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
  const float* mv = mask_values_.data();
  const float* sv = screen.screen_.data();
  for (std::size_t i = 0; i < n; ++i) {
    const float* p = sv + mask_[i];
    for (int c = 0; c < 3; ++c) {
      const double v = p[c];
      dot[c] += mv[i * 3 + c] * v;
      s1[c] += v;
      s2[c] += v * v;
    }
  }
  const double sum1 = s1[0] + s1[1] + s1[2];
  const double var = (s2[0] + s2[1] + s2[2]) - sum1 * sum1 / static_cast<double>(3 * n);
  if (var <= 0) return -1;
  return (dot[0] + dot[1] + dot[2]) / (std::sqrt(var) * mask_norm_);
}

double IconSignature::similarity(const IconSignature& other) const {
  if (other.w_ != w_ || other.h_ != h_) return -1;
  return std::max(correlate_mask_with(other), other.correlate_mask_with(*this));
}

// Tests three lines, the cell border and one pixel to each side. With 38 pixels per cell, the
// column test samples rows 26 to 37 of each cell, so a one-high icon needs 5 edges out of 12 to
// pass 35 %.
bool splits_on_middle(const RgbaImage& icon38, int cells_w, int cells_h) {
  const int cell = kMatchPixelsPerCell;
  const int w = static_cast<int>(icon38.width), h = static_cast<int>(icon38.height);
  // Colours as drawn on an empty slot.
  std::vector<float> screen(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const std::uint8_t* p = &icon38.pixels[i * 4];
    const float a = p[3] / 255.0f;
    for (int c = 0; c < 3; ++c) screen[i * 3 + c] = p[c] * a + kSlot[c] * (1 - a);
  }
  auto diff = [&](int x0, int y0, int x1, int y1) {
    const float* a = &screen[(static_cast<std::size_t>(y0) * w + x0) * 3];
    const float* b = &screen[(static_cast<std::size_t>(y1) * w + x1) * 3];
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  if (cells_w == 2 && w >= 2 * cell) {
    // The side-join test looks at the lower 30 % of each row of cells.
    for (int col = cell - 1; col <= cell + 1; ++col) {
      int rows = 0, edges = 0;
      for (int r = 0; r < cells_h; ++r) {
        for (int y = r * cell + cell * 7 / 10; y < (r + 1) * cell && y < h; ++y) {
          ++rows;
          // A straight vertical edge: strong across, both sides even along it.
          if (y + 1 < h && diff(col - 1, y, col, y) >= kEdge && diff(col - 1, y, col - 1, y + 1) < kEven &&
              diff(col, y, col, y + 1) < kEven) {
            ++edges;
          }
        }
      }
      if (rows > 0 && edges * 100 > rows * 35) return true;
    }
  }
  if (cells_h == 2 && h >= 2 * cell) {
    // The row-join tests scan the cell's width minus a margin at each corner.
    const int inset = cell * 15 / 100;
    for (int row = cell - 1; row <= cell + 1; ++row) {
      int cols = 0, edges = 0;
      for (int c = 0; c < cells_w; ++c) {
        for (int x = c * cell + inset; x < (c + 1) * cell - inset && x < w; ++x) {
          ++cols;
          if (x + 1 < w && diff(x, row - 1, x, row) >= kEdge && diff(x, row - 1, x + 1, row - 1) < kEven &&
              diff(x, row, x + 1, row) < kEven) {
            ++edges;
          }
        }
      }
      if (cols > 0 && edges * 100 > cols * 35) return true;
    }
  }
  return false;
}

}  // namespace pickwise::sample
