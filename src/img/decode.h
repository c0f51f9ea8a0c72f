#pragma once
// Image decoding for the data pack: WebP or PNG, recognised from the content.
#include <cstdint>
#include <optional>
#include <span>

#include "img/rgba_image.h"

namespace pickwise {

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size decode_image would give, read from the headers alone: nothing when the
// headers already make it fail (a damaged body shows only in decoding).
std::optional<ImageSize> read_image_size(std::span<const std::uint8_t> bytes);

// Decodes WebP or PNG bytes into 8-bit RGBA; nothing when the bytes are neither
// or are damaged. Never reads outside the given bytes.
std::optional<RgbaImage> decode_image(std::span<const std::uint8_t> bytes);

// Whether decode_image would succeed, found out without holding the pixels: a PNG is
// decoded a row at a time into one row of memory (a WebP is decoded whole).
bool image_decodes(std::span<const std::uint8_t> bytes);

// The same into `image`, whose pixel buffer is reused: for callers decoding many images
// in a row. False on failure, `image` then holding nothing of use.
bool decode_image_into(std::span<const std::uint8_t> bytes, RgbaImage& image);

}  // namespace pickwise
