#include "screenshot.h"

#include <algorithm>
#include <cstring>

#include "common/png_write.h"
#include "geometry/capture_crop.h"
#include "geometry/panel_fit.h"
#include "img/decode.h"
#include "overlay/frame_crop.h"

namespace pickwise {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::int64_t kCropMargin = 48;

// Whether both panels and their margin fit on a screen of this size, as the capture
// crop assumes (it is clamped to the screen, never larger than it).
bool holds_capture_area(std::uint32_t width, std::uint32_t height) {
  const double scale = ui_scale(height);
  if (scale <= 0) return false;
  for (const auto& layout : panel_layouts()) {
    const Rect r = layout_rect(layout, scale);
    if (std::int64_t{r.x} + r.w + kCropMargin > width || std::int64_t{r.y} + r.h + kCropMargin > height) return false;
  }
  return true;
}

}  // namespace

Result<Screenshot> load_screenshot(const std::filesystem::path& path) {
  const std::string name = path.string();
  auto bytes = read_file(path);
  if (!bytes) return Failure{name + ": unreadable file"};
  if (bytes->size() < sizeof kPngSignature || std::memcmp(bytes->data(), kPngSignature, sizeof kPngSignature) != 0) {
    return Failure{name + ": not a PNG picture"};
  }
  auto picture = decode_image(*bytes);
  if (!picture) return Failure{name + ": damaged PNG picture"};
  if (!holds_capture_area(picture->width, picture->height)) {
    return Failure{name + ": picture " + std::to_string(picture->width) + "x" + std::to_string(picture->height) +
                   " is smaller than the capture area of the two panels"};
  }

  Screenshot shot{std::move(*picture), {}};
  const Rect crop = capture_crop(shot.picture.width, shot.picture.height);
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(crop.w) * static_cast<std::size_t>(crop.h) * 4);
  for (std::int32_t y = 0; y < crop.h; ++y) {
    const std::uint8_t* src = shot.picture.pixels.data() + (static_cast<std::size_t>(crop.y + y) * shot.picture.width + crop.x) * 4;
    std::uint8_t* dst = bgra.data() + static_cast<std::size_t>(y) * crop.w * 4;
    for (std::int32_t x = 0; x < crop.w; ++x, src += 4, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = src[3];
    }
  }
  shot.crop = crop_image(crop, std::move(bgra));
  shot.crop.screen_width = shot.picture.width;
  shot.crop.screen_height = shot.picture.height;
  return shot;
}

}  // namespace pickwise
