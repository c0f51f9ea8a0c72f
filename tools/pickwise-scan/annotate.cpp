#include "annotate.h"

#include "draw/overlay_pixels.h"

namespace pickwise {

RgbaImage annotate(const RgbaImage& picture, const std::vector<Detection>& detections) {
  std::vector<std::uint32_t> overlay(static_cast<std::size_t>(picture.width) * picture.height, 0);
  PixelBuffer buffer{static_cast<std::int32_t>(picture.width), static_cast<std::int32_t>(picture.height), overlay.data()};
  std::vector<ItemFrame> frames;
  for (const auto& detection : detections) frames.push_back({detection.rect, frame_colour(detection.codes)});
  draw_frame_glows(buffer, frames);

  // Premultiplied "over": out = overlay + picture * (255 - alpha) / 255.
  RgbaImage out = picture;
  for (std::size_t i = 0; i < overlay.size(); ++i) {
    const std::uint32_t word = overlay[i];
    const std::uint32_t alpha = word >> 24;
    if (alpha == 0) continue;
    std::uint8_t* pixel = &out.pixels[i * 4];
    const std::uint32_t source[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(source[c] + pixel[c] * (255 - alpha) / 255);
    pixel[3] = static_cast<std::uint8_t>(alpha + pixel[3] * (255 - alpha) / 255);
  }
  return out;
}

}  // namespace pickwise
