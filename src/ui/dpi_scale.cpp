#include "ui/dpi_scale.h"

namespace pickwise {

std::int32_t scale_to_dpi(std::int32_t length, std::uint32_t dpi) {
  const std::int64_t product = static_cast<std::int64_t>(length) * dpi;
  const std::int64_t half = product < 0 ? -static_cast<std::int64_t>(kBaseDpi / 2) : kBaseDpi / 2;
  return static_cast<std::int32_t>((product + half) / static_cast<std::int64_t>(kBaseDpi));
}

Rect scale_to_dpi(const Rect& rect, std::uint32_t dpi) {
  const std::int32_t left = scale_to_dpi(rect.x, dpi);
  const std::int32_t top = scale_to_dpi(rect.y, dpi);
  return {left, top, scale_to_dpi(rect.x + rect.w, dpi) - left, scale_to_dpi(rect.y + rect.h, dpi) - top};
}

}  // namespace pickwise
