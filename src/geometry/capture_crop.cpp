/*
 * Joins the layouts' rectangles, at the scale for the screen's height, into one bounding box, pads
 * it and cuts it to the screen. Edges are kept in 64 bits until the final corner and size are
 * narrowed. The shorter overload only supplies the layouts.
 */
#include "geometry/capture_crop.h"

#include <algorithm>
#include <limits>

#include "geometry/panel_fit.h"

namespace pickwise {

namespace {

constexpr std::int64_t kMargin = 48;

// Capping before the cast keeps a huge unsigned size from turning negative.
std::int64_t screen_extent(std::uint64_t v) {
  constexpr std::uint64_t kCap = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int64_t>(std::min(v, kCap));
}

}  // namespace

Rect capture_crop(const PanelLayouts& layouts, std::uint64_t screen_w, std::uint64_t screen_h) {
  const double s = ui_scale(screen_h);
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
  for (const PanelLayout& layout : layouts) {
    const Rect r = layout_rect(layout, s);
    left = std::min<std::int64_t>(left, r.x);
    top = std::min<std::int64_t>(top, r.y);
    // Widened before the addition, so x + w cannot overflow 32 bits.
    right = std::max<std::int64_t>(right, static_cast<std::int64_t>(r.x) + r.w);
    bottom = std::max<std::int64_t>(bottom, static_cast<std::int64_t>(r.y) + r.h);
  }
  const std::int64_t x0 = std::max<std::int64_t>(0, left - kMargin);
  const std::int64_t y0 = std::max<std::int64_t>(0, top - kMargin);
  const std::int64_t x1 = std::min(screen_extent(screen_w), right + kMargin);
  const std::int64_t y1 = std::min(screen_extent(screen_h), bottom + kMargin);
  // Every value lies in [0, 2^31 - 1] here, or the width or height is cut to 0.
  auto to_i32 = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
  };
  // On a screen 1000 wide, a box from 980 to 1200 gives x0 = 932, x1 = 1000 and width 68; one
  // starting at 1100 gives x0 = 1052 and width -52, cut to 0.
  return Rect{to_i32(x0), to_i32(y0), to_i32(x1 - x0), to_i32(y1 - y0)};
}

Rect capture_crop(std::uint64_t screen_w, std::uint64_t screen_h) {
  return capture_crop(panel_layouts(), screen_w, screen_h);
}

}  // namespace pickwise
