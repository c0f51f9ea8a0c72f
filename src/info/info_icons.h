#pragma once
// The information panel's icons ("info-icons/{name}.webp"), decoded and fitted to the box
// they are drawn in on first use and kept for the rest of the run; an icon that does not
// load is remembered as missing and never read again.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "img/resample.h"
#include "draw/overlay_pixels.h"

namespace pickwise {

class Vfs;

class InfoIconCache {
 public:
  // The icon fitted inside size x size (aspect kept, triangle filter), or nothing when
  // the store lacks it or it does not decode.
  const PremultipliedImage* get(const Vfs& store, std::string_view name, std::int32_t size);
  std::size_t entry_count() const;

 private:
  // By box size, then by name.
  std::map<std::int32_t, std::map<std::string, std::optional<PremultipliedImage>, std::less<>>> entries_;
  ResampleWorkspace resampling_;
};

// Decodes WebP or PNG bytes and fits the image inside size x size: nothing when the bytes
// do not decode or size is below 1.
std::optional<PremultipliedImage> fit_info_icon(std::span<const std::uint8_t> bytes, std::int32_t size,
                                                ResampleWorkspace& workspace);

// The fitted size of a w x h image in a square of `size`: scale min(size / w, size / h),
// each side rounded, at least 1.
std::pair<std::uint32_t, std::uint32_t> fitted_icon_size(std::uint32_t width, std::uint32_t height,
                                                         std::int32_t size);

// Blends the image centred in `box` over the buffer (out = src + dst (255 - a) / 255, alpha
// set to 255), drawing only rows in [clip_top, clip_bottom) and on the buffer, skipping
// transparent pixels.
void blend_icon(PixelBuffer& buffer, const PremultipliedImage& image, const Rect& box, std::int32_t clip_top,
                std::int32_t clip_bottom);

}  // namespace pickwise
