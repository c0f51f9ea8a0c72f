#pragma once
// Icon art at the size the game draws it.
#include <cstdint>

#include "img/rgba_image.h"

namespace pickwise {

// The icon resampled (Lanczos, radius 3) to w x h with premultiplied alpha, so that
// transparent pixels do not bleed their colour into the edges.
RgbaImage scale_art_premultiplied(const RgbaImage& art, std::uint32_t w, std::uint32_t h);

}  // namespace pickwise
