#pragma once
// Pixel lengths and rectangles laid out for 100 % (96 dpi), at another display scale.
#include <cstdint>

#include "img/frame_image.h"

namespace pickwise {

inline constexpr std::uint32_t kBaseDpi = 96;

// The length at `dpi`, rounded to the nearest pixel with halves away from zero (as
// Windows' MulDiv rounds); unchanged at 96 dpi. A negative length (a font height in
// pixels) stays negative.
std::int32_t scale_to_dpi(std::int32_t length, std::uint32_t dpi);

// The rectangle at `dpi`, its edges scaled one by one: rectangles that touch at 100 %
// still touch, and one that ends at an edge of the client area ends at the scaled edge.
Rect scale_to_dpi(const Rect& rect, std::uint32_t dpi);

}  // namespace pickwise
