#include "detect/match_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "img/resample.h"
#include "base/numeric.h"

namespace pickwise {
namespace {

// Larger targets cannot come from a fitted panel; they would only exhaust memory.
constexpr std::uint64_t kMaxMatchPixels = std::uint64_t{1} << 28;

std::uint32_t scaled_side(std::int64_t side, double f) {
  const double v = std::round(static_cast<double>(side) * f);  // half away from zero
  if (!(v >= 1.0)) return 1;  // also not-a-number
  if (v >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(v);
}

void fill_black(RgbImage& image, std::uint32_t w, std::uint32_t h) {
  if (static_cast<std::uint64_t>(w) * h > kMaxMatchPixels) w = h = 1;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
}

std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const MatchImage& build_match_image(const FrameImage& frame, const std::vector<Rect>& layout_rects, double pitch,
                                    MatchWorkspace& workspace) {
  MatchImage& match = workspace.match;
  const double f = kMatchCellPixels / pitch;
  match.scale = f;
  if (layout_rects.empty() || !std::isfinite(f) || f <= 0.0) {
    fill_black(match.image, 1, 1);
    match.origin_x = to_i32(frame.origin_x);
    match.origin_y = to_i32(frame.origin_y);
    index_match_image(match);
    return match;
  }

  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
  for (const Rect& r : layout_rects) {
    left = std::min<std::int64_t>(left, r.x);
    top = std::min<std::int64_t>(top, r.y);
    right = std::max<std::int64_t>(right, std::int64_t{r.x} + r.w);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{r.y} + r.h);
  }
  const auto clamp_x = [&](std::int64_t x) { return std::clamp(x, frame.origin_x, frame.origin_x + frame.width); };
  const auto clamp_y = [&](std::int64_t y) { return std::clamp(y, frame.origin_y, frame.origin_y + frame.height); };
  const std::int64_t x0 = clamp_x(std::max<std::int64_t>(0, left - 8));
  const std::int64_t y0 = clamp_y(std::max<std::int64_t>(0, top - 8));
  const std::int64_t x1 = clamp_x(right + 8);
  const std::int64_t y1 = clamp_y(bottom + 8);

  RgbImage& crop = workspace.crop;
  crop_rgb_into(frame, x0, y0, x1, y1, crop);
  const std::int64_t w = crop.width;
  const std::int64_t h = crop.height;
  const std::uint32_t target_w = match_image_width(w, pitch);
  const std::uint32_t target_h = scaled_side(h, f);

  RgbImage& scaled = match.image;
  if (w == 0 || h == 0 || static_cast<std::uint64_t>(target_w) * target_h > kMaxMatchPixels) {
    fill_black(scaled, target_w, target_h);
  } else if (target_w == w && target_h == h) {
    scaled.width = crop.width;
    scaled.height = crop.height;
    scaled.pixels.swap(crop.pixels);  // both buffers stay in the workspace
  } else {
    scaled.width = target_w;
    scaled.height = target_h;
    resample_into(crop.pixels.data(), crop.width, crop.height, 3, target_w, target_h, ResampleKernel::lanczos3,
                  workspace.resampling, scaled.pixels);
  }
  match.origin_x = to_i32(x0);
  match.origin_y = to_i32(y0);
  index_match_image(match);
  return match;
}

MatchImage build_match_image(const FrameImage& frame, const std::vector<Rect>& layout_rects, double pitch) {
  MatchWorkspace workspace;
  build_match_image(frame, layout_rects, pitch, workspace);
  return std::move(workspace.match);
}

std::uint32_t match_image_width(std::int64_t crop_width, double pitch) {
  return scaled_side(crop_width, kMatchCellPixels / pitch);
}

MatchImage make_match_image(RgbImage image, double scale, std::int32_t origin_x, std::int32_t origin_y) {
  MatchImage match;
  match.image = std::move(image);
  match.scale = scale;
  match.origin_x = origin_x;
  match.origin_y = origin_y;
  index_match_image(match);
  return match;
}

void index_match_image(MatchImage& match) {
  const std::uint64_t w = match.image.width;
  const std::uint64_t h = match.image.height;
  // A row's square sum must stay within 32 bits: 3 * 255^2 per pixel.
  if (w == 0 || h == 0 || w > std::numeric_limits<std::uint32_t>::max() / (3 * 255 * 255) ||
      match.image.pixels.size() != w * h * 3) {
    match.row_sums.clear();
    return;
  }
  // Every entry is written below: resized (its buffer kept), not cleared.
  match.row_sums.resize((w + 1) * h);
  for (std::uint64_t y = 0; y < h; ++y) {
    const std::uint8_t* row = match.image.pixels.data() + y * w * 3;
    std::uint64_t* sums = match.row_sums.data() + y * (w + 1);
    std::uint64_t sum = 0;
    std::uint64_t squares = 0;
    sums[0] = 0;
    for (std::uint64_t x = 0; x < w; ++x) {
      const std::uint64_t r = row[x * 3];
      const std::uint64_t g = row[x * 3 + 1];
      const std::uint64_t b = row[x * 3 + 2];
      sum += r + g + b;
      squares += r * r + g * g + b * b;
      sums[x + 1] = squares << 32 | sum;
    }
  }
}

}  // namespace pickwise
