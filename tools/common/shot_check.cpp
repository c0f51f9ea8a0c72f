#include "common/shot_check.h"

namespace pickwise {

namespace {

constexpr std::uint32_t kBadgeBackground = 0x202020;

std::uint32_t rgb_at(const RgbaImage& image, std::int64_t x, std::int64_t y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4];
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

bool inside(const RgbaImage& image, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

}  // namespace

OutlineMatch outline_match(const RgbaImage& shot, const Rect& rect, std::uint32_t rgb) {
  OutlineMatch match;
  const auto count = [&](std::int64_t x, std::int64_t y) {
    if (!inside(shot, x, y)) return;
    ++match.total;
    if (rgb_at(shot, x, y) == rgb) ++match.matching;
  };
  const std::int64_t x0 = rect.x - 1, x1 = std::int64_t{rect.x} + rect.w;  // the ring's outer columns
  const std::int64_t y0 = rect.y - 1, y1 = std::int64_t{rect.y} + rect.h;
  for (std::int64_t x = x0; x <= x1; ++x) {
    for (const std::int64_t y : {y0, y0 + 1, y1 - 1, y1}) count(x, y);
  }
  for (std::int64_t y = y0 + 2; y <= y1 - 2; ++y) {
    for (const std::int64_t x : {x0, x0 + 1, x1 - 1, x1}) count(x, y);
  }
  return match;
}

std::optional<BadgeFound> find_badge(const RgbaImage& shot) {
  const std::int64_t right = std::int64_t{shot.width} - 39;
  const std::int64_t top = 44;
  if (!inside(shot, right, top) || rgb_at(shot, right, top) != kBadgeBackground) return std::nullopt;
  BadgeFound badge;
  badge.top = static_cast<std::int32_t>(top);
  badge.right = static_cast<std::int32_t>(right + 1);
  // The top row and the right column are padding: background only.
  std::int64_t left = right;
  while (left > 0 && rgb_at(shot, left - 1, top) == kBadgeBackground) --left;
  std::int64_t bottom = top;
  while (bottom + 1 < shot.height && rgb_at(shot, right, bottom + 1) == kBadgeBackground) ++bottom;
  badge.left = static_cast<std::int32_t>(left);
  badge.bottom = static_cast<std::int32_t>(bottom + 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    for (std::int64_t x = left; x <= right; ++x) {
      const std::uint32_t c = rgb_at(shot, x, y);
      const std::uint32_t r = c >> 16, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (r >= 230 && g >= 230 && b >= 230) ++badge.white_pixels;
      if (g >= 200 && r + 80 <= g && b + 80 <= g) ++badge.green_pixels;
    }
  }
  return badge;
}

}  // namespace pickwise
