#include "info/info_icons.h"

#include <algorithm>
#include <cmath>

#include "img/decode.h"
#include "info/info_content.h"
#include "vfs/vfs.h"

namespace pickwise {

std::pair<std::uint32_t, std::uint32_t> fitted_icon_size(std::uint32_t width, std::uint32_t height,
                                                         std::int32_t size) {
  const double scale = std::min(static_cast<double>(size) / width, static_cast<double>(size) / height);
  const auto side = [&](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::max(1.0, std::floor(v * scale + 0.5)));
  };
  return {side(width), side(height)};
}

std::optional<PremultipliedImage> fit_info_icon(std::span<const std::uint8_t> bytes, std::int32_t size,
                                                ResampleWorkspace& workspace) {
  if (size < 1) return std::nullopt;
  std::optional<RgbaImage> decoded = decode_image(bytes);
  if (!decoded || decoded->width == 0 || decoded->height == 0) return std::nullopt;
  const auto side = static_cast<std::uint32_t>(size);
  if (decoded->width != side || decoded->height != side) {
    const auto [w, h] = fitted_icon_size(decoded->width, decoded->height, size);
    decoded->pixels = resample(decoded->pixels.data(), decoded->width, decoded->height, 4, w, h,
                               ResampleKernel::triangle, workspace);
    decoded->width = w;
    decoded->height = h;
  }
  return premultiplied_image(decoded->pixels.data(), decoded->width, decoded->height);
}

const PremultipliedImage* InfoIconCache::get(const Vfs& store, std::string_view name, std::int32_t size) {
  auto& by_name = entries_[size];
  auto it = by_name.find(name);
  if (it == by_name.end()) {
    std::optional<PremultipliedImage> image;
    if (const auto bytes = store.read(info_icon_entry(name))) image = fit_info_icon(*bytes, size, resampling_);
    it = by_name.emplace(std::string(name), std::move(image)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::size_t InfoIconCache::entry_count() const {
  std::size_t count = 0;
  for (const auto& [size, by_name] : entries_) count += by_name.size();
  return count;
}

void blend_icon(PixelBuffer& buffer, const PremultipliedImage& image, const Rect& box, std::int32_t clip_top,
                std::int32_t clip_bottom) {
  const std::int64_t left = static_cast<std::int64_t>(box.x) + (box.w - static_cast<std::int64_t>(image.width)) / 2;
  const std::int64_t top = static_cast<std::int64_t>(box.y) + (box.h - static_cast<std::int64_t>(image.height)) / 2;
  blend_over(buffer, image.pixels.data(), image.width, image.height, left, top, clip_top, clip_bottom);
}

}  // namespace pickwise
