#include "screenshot.h"

#include <algorithm>
#include <cstring>

#include "common/capture_view.h"
#include "common/png_write.h"
#include "geometry/panel_fit.h"
#include "img/decode.h"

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
  shot.crop = capture_view(shot.picture);
  return shot;
}

}  // namespace pickwise
