#include "webp_file.h"

#include <webp/encode.h>

namespace pickwise::sample {

std::optional<std::vector<std::uint8_t>> encode_webp(const RgbaImage& image, float quality) {
  if (image.width == 0 || image.height == 0) return std::nullopt;
  std::uint8_t* out = nullptr;
  // The simple encoder runs single-threaded with fixed settings: same input, same bytes.
  const std::size_t size =
      WebPEncodeRGBA(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                     static_cast<int>(image.width * 4), quality, &out);
  if (size == 0 || !out) return std::nullopt;
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

}  // namespace pickwise::sample
