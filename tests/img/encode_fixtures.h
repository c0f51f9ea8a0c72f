#pragma once
// Small images encoded in memory for the decoder and catalog tests.
#include <spng.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pickwise::test {

// Deterministic RGBA pixels with varied colours and alpha.
inline std::vector<std::uint8_t> pattern_rgba(std::uint32_t w, std::uint32_t h, std::uint32_t seed = 1) {
  std::vector<std::uint8_t> px(std::size_t{w} * h * 4);
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (auto& v : px) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(state >> 24);
  }
  return px;
}

// Icon-like RGBA pixels: gradients with a little texture inside an opaque disc on a clear ground.
inline std::vector<std::uint8_t> icon_rgba(std::uint32_t w, std::uint32_t h, std::uint32_t seed = 1) {
  std::vector<std::uint8_t> px(std::size_t{w} * h * 4);
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const std::uint32_t grain = state >> 28;
      std::uint8_t* p = &px[(std::size_t{y} * w + x) * 4];
      p[0] = static_cast<std::uint8_t>((x * 255 / w + seed * 40 + grain) & 0xFF);
      p[1] = static_cast<std::uint8_t>((y * 255 / h + grain) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (w + h) + seed * 13) & 0xFF);
      const std::int64_t dx = 2 * std::int64_t{x} - w, dy = 2 * std::int64_t{y} - h;
      p[3] = dx * dx * h * h + dy * dy * w * w < std::int64_t{w} * w * h * h * 3 / 4 ? 255 : 0;
    }
  }
  return px;
}

inline std::vector<std::uint8_t> encode_webp(const std::vector<std::uint8_t>& rgba, std::uint32_t w,
                                             std::uint32_t h, bool lossless, float quality = 85.0f) {
  std::uint8_t* out = nullptr;
  const int stride = static_cast<int>(w * 4);
  const std::size_t size =
      lossless ? WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(w), static_cast<int>(h), stride, &out)
               : WebPEncodeRGBA(rgba.data(), static_cast<int>(w), static_cast<int>(h), stride, quality, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// `pixels` laid out as the colour type and bit depth say (16-bit samples big-endian);
// a palette and a transparency chunk when given.
inline std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& pixels, std::uint32_t w,
                                            std::uint32_t h, std::uint8_t colour_type, std::uint8_t bit_depth = 8,
                                            spng_plte* palette = nullptr, spng_trns* transparency = nullptr) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = w;
  ihdr.height = h;
  ihdr.bit_depth = bit_depth;
  ihdr.color_type = colour_type;
  spng_set_ihdr(ctx, &ihdr);
  if (palette != nullptr) spng_set_plte(ctx, palette);
  if (transparency != nullptr) spng_set_trns(ctx, transparency);
  std::vector<std::uint8_t> bytes;
  if (spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE) == 0) {
    std::size_t len = 0;
    int error = 0;
    auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &len, &error));
    if (buf != nullptr) {
      bytes.assign(buf, buf + len);
      std::free(buf);
    }
  }
  spng_ctx_free(ctx);
  return bytes;
}

}  // namespace pickwise::test
