#pragma once
// Lossy WebP with lossless alpha, the way the game ships its icons.
#include <cstdint>
#include <optional>
#include <vector>

#include "img/rgba_image.h"

namespace pickwise::sample {

inline constexpr float kIconQuality = 85.0f;

// Nothing when the encoder fails.
std::optional<std::vector<std::uint8_t>> encode_webp(const RgbaImage& image, float quality = kIconQuality);

}  // namespace pickwise::sample
