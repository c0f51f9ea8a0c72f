#pragma once
// How alike two icons look to the matcher: a Pearson correlation over RGB of one
// icon's opaque pixels against the other drawn on an empty slot. Measured at half the
// matcher's 38 pixels per cell, which is cheaper and blurs toward likeness, so it errs
// on the safe side. Used to keep every sample icon distinguishable.
#include <vector>

#include "img/rgba_image.h"

namespace pickwise::sample {

inline constexpr int kMatchPixelsPerCell = 38;
inline constexpr int kScreenPixelsPerCell = 19;

class IconSignature {
 public:
  explicit IconSignature(const RgbaImage& small);

  int width() const { return w_; }
  // Enough opaque pixels for a correlation (the matcher asks for 20).
  bool usable() const { return mask_.size() >= 20; }
  int height() const { return h_; }
  // Max of the two one-way correlations (each icon's mask against the other).
  double similarity(const IconSignature& other) const;

 private:
  double correlate_mask_with(const IconSignature& screen) const;

  int w_ = 0, h_ = 0;
  std::vector<float> screen_;       // RGB over the slot colour, 3 per pixel
  std::vector<int> mask_;           // offsets into screen_ of the opaque pixels
  std::vector<float> mask_values_;  // their RGB minus the common mean
  double mask_norm_ = 0;
};

// A hard edge on the line between the cells of a two-wide (or two-high) icon, drawn
// at 38 pixels per cell, where the grid's side-join (or row-join) test looks.
bool splits_on_middle(const RgbaImage& icon38, int cells_w, int cells_h);

}  // namespace pickwise::sample
