#include "common/synth_frame.h"

#include <algorithm>

namespace pickwise {

FrameImage frame_from_screen(const RgbaImage& screen, const Rect& crop) {
  FrameImage frame;
  frame.screen_width = screen.width;
  frame.screen_height = screen.height;
  const std::int64_t x0 = std::clamp<std::int64_t>(crop.x, 0, screen.width);
  const std::int64_t y0 = std::clamp<std::int64_t>(crop.y, 0, screen.height);
  const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t{crop.x} + crop.w, x0, screen.width);
  const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t{crop.y} + crop.h, y0, screen.height);
  frame.origin_x = x0;
  frame.origin_y = y0;
  frame.width = x1 - x0;
  frame.height = y1 - y0;
  frame.bytes_per_pixel = 4;
  frame.bgr_order = true;
  frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height * 4));
  std::size_t out = 0;
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      const std::uint8_t* p = &screen.pixels[(static_cast<std::size_t>(y) * screen.width + static_cast<std::size_t>(x)) * 4];
      frame.pixels[out++] = p[2];
      frame.pixels[out++] = p[1];
      frame.pixels[out++] = p[0];
      frame.pixels[out++] = p[3];
    }
  }
  return frame;
}

}  // namespace pickwise
