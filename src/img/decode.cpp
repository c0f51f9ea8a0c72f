#include "img/decode.h"

#include <spng.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace pickwise {
namespace {

// A damaged or hostile header must not make us allocate more than this for the
// pixels; the largest picture the data pack carries is a few hundred pixels wide.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::size_t kMaxDecodedBytes = std::size_t{64} << 20;
// PNG ancillary chunks (text, profiles) are skipped by us but still read by libspng.
constexpr std::size_t kMaxChunkBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxChunkCacheBytes = std::size_t{16} << 20;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool is_webp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

bool acceptable_size(std::uint32_t width, std::uint32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         std::size_t{width} * height * 4 <= kMaxDecodedBytes;
}

std::optional<ImageSize> webp_size(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  const auto width = static_cast<std::uint32_t>(features.width);
  const auto height = static_cast<std::uint32_t>(features.height);
  if (!acceptable_size(width, height)) return std::nullopt;
  return ImageSize{width, height};
}

bool decode_webp(std::span<const std::uint8_t> bytes, RgbaImage& image) {
  const std::optional<ImageSize> size = webp_size(bytes);
  if (!size) return false;
  const auto [width, height] = *size;

  image.width = width;
  image.height = height;
  image.pixels.resize(std::size_t{width} * height * 4);
  // Decoding straight into our buffer; libwebp checks the size it is given.
  return WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
                            static_cast<int>(width * 4)) != nullptr;
}

struct SpngContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

// A decoder on `bytes` whose header was read and accepted, or nothing.
SpngContext open_png(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) return nullptr;
  if (spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide) != 0) return nullptr;
  if (spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes) != 0) return nullptr;
  if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) return nullptr;
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return nullptr;
  if (!acceptable_size(ihdr.width, ihdr.height)) return nullptr;
  return ctx;
}

// A decoder as open_png whose picture in 8-bit RGBA has `size` bytes, checked against the
// header, or nothing.
SpngContext open_png_rgba(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr, std::size_t& size) {
  SpngContext ctx = open_png(bytes, ihdr);
  if (!ctx) return nullptr;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return nullptr;
  if (size != std::size_t{ihdr.width} * ihdr.height * 4) return nullptr;
  return ctx;
}

bool decode_png(std::span<const std::uint8_t> bytes, RgbaImage& image) {
  spng_ihdr ihdr{};
  std::size_t size = 0;
  const SpngContext ctx = open_png_rgba(bytes, ihdr, size);
  if (!ctx) return false;

  image.width = ihdr.width;
  image.height = ihdr.height;
  image.pixels.resize(size);
  // The tRNS chunk, when present, becomes the alpha channel.
  if (spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
    return false;
  }
  // Read on to the end marker: a file cut after its pixel data is still damaged.
  return spng_decode_chunks(ctx.get()) == 0;
}

// The whole decode of decode_png, a row at a time, the rows thrown away.
bool png_decodes(std::span<const std::uint8_t> bytes) {
  spng_ihdr ihdr{};
  std::size_t size = 0;
  const SpngContext ctx = open_png_rgba(bytes, ihdr, size);
  if (!ctx) return false;
  if (spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0) {
    return false;
  }
  std::vector<std::uint8_t> row(std::size_t{ihdr.width} * 4);
  int status = 0;
  do {
    status = spng_decode_row(ctx.get(), row.data(), row.size());
  } while (status == 0);
  if (status != SPNG_EOI) return false;
  return spng_decode_chunks(ctx.get()) == 0;
}

}  // namespace

bool image_decodes(std::span<const std::uint8_t> bytes) {
  if (is_png(bytes)) return png_decodes(bytes);
  RgbaImage scratch;
  return decode_image_into(bytes, scratch);
}

std::optional<ImageSize> read_image_size(std::span<const std::uint8_t> bytes) {
  if (is_webp(bytes)) return webp_size(bytes);
  if (is_png(bytes)) {
    spng_ihdr ihdr{};
    if (!open_png(bytes, ihdr)) return std::nullopt;
    return ImageSize{ihdr.width, ihdr.height};
  }
  return std::nullopt;
}

bool decode_image_into(std::span<const std::uint8_t> bytes, RgbaImage& image) {
  if (is_webp(bytes)) return decode_webp(bytes, image);
  if (is_png(bytes)) return decode_png(bytes, image);
  return false;
}

std::optional<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
  RgbaImage image;
  if (!decode_image_into(bytes, image)) return std::nullopt;
  return image;
}

}  // namespace pickwise
