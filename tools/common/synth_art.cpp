#include "common/synth_art.h"

#include <algorithm>

#include "img/resample.h"

namespace pickwise {

RgbaImage scale_art_premultiplied(const RgbaImage& art, std::uint32_t w, std::uint32_t h) {
  RgbaImage out;
  if (w == 0 || h == 0 || art.width == 0 || art.height == 0 ||
      art.pixels.size() != std::size_t{art.width} * art.height * 4) {
    return out;
  }
  std::vector<std::uint8_t> premultiplied(art.pixels.size());
  for (std::size_t i = 0; i < art.pixels.size(); i += 4) {
    const unsigned a = art.pixels[i + 3];
    for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<std::uint8_t>((art.pixels[i + c] * a + 127) / 255);
    premultiplied[i + 3] = static_cast<std::uint8_t>(a);
  }
  out.width = w;
  out.height = h;
  out.pixels = resample(premultiplied.data(), art.width, art.height, 4, w, h, ResampleKernel::lanczos3);
  for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) out.pixels[i + c] = std::min(out.pixels[i + c], out.pixels[i + 3]);
  }
  return out;
}

}  // namespace pickwise
