#include "img/decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "img/encode_fixtures.h"

namespace pickwise {
namespace {

using test::encode_png;
using test::encode_webp;
using test::pattern_rgba;

std::optional<RgbaImage> decode(const std::vector<std::uint8_t>& bytes) { return decode_image(bytes); }

// The same pixels as lossless WebP, lossy WebP and PNG.
std::vector<std::vector<std::uint8_t>> every_format(const std::vector<std::uint8_t>& px, std::uint32_t w,
                                                    std::uint32_t h) {
  return {encode_webp(px, w, h, true), encode_webp(px, w, h, false),
          encode_png(px, w, h, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)};
}

TEST(DecodeImage, LosslessWebpGivesExactPixels) {
  for (auto [w, h] : {std::pair{1u, 1u}, {5u, 3u}, {37u, 20u}}) {
    const auto px = pattern_rgba(w, h, w + h);
    const auto image = decode(encode_webp(px, w, h, true));
    ASSERT_TRUE(image) << w << "x" << h;
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    EXPECT_EQ(image->pixels, px);
  }
}

TEST(DecodeImage, LossyWebpKeepsSizeAndAlpha) {
  const std::uint32_t w = 24, h = 16;
  auto px = pattern_rgba(w, h);
  // Smooth colours so the lossy coder has something faithful to keep.
  for (std::uint32_t i = 0; i < w * h; ++i) {
    px[i * 4 + 0] = static_cast<std::uint8_t>(i % w * 10);
    px[i * 4 + 1] = 128;
    px[i * 4 + 2] = static_cast<std::uint8_t>(i / w * 15);
  }
  const auto image = decode(encode_webp(px, w, h, false, 95.0f));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, w);
  EXPECT_EQ(image->height, h);
  ASSERT_EQ(image->pixels.size(), px.size());
  for (std::size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(image->pixels[i + 3], px[i + 3]) << "alpha is coded losslessly";
    EXPECT_NEAR(image->pixels[i + 1], 128, 12);
  }
}

TEST(DecodeImage, PngColourTypesBecomeRgba8) {
  struct Case {
    const char* name;
    std::uint8_t colour_type;
    std::uint8_t bit_depth;
    std::vector<std::uint8_t> stored;    // 2 x 1 pixels as the PNG holds them
    std::vector<std::uint8_t> expected;  // as RGBA8
  };
  const Case cases[] = {
      {"rgba8", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, {1, 2, 3, 4, 250, 251, 252, 0}, {1, 2, 3, 4, 250, 251, 252, 0}},
      {"rgb8", SPNG_COLOR_TYPE_TRUECOLOR, 8, {9, 8, 7, 200, 100, 50}, {9, 8, 7, 255, 200, 100, 50, 255}},
      {"grey8", SPNG_COLOR_TYPE_GRAYSCALE, 8, {17, 240}, {17, 17, 17, 255, 240, 240, 240, 255}},
      {"grey-alpha8", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {17, 3, 240, 99}, {17, 17, 17, 3, 240, 240, 240, 99}},
      {"rgba16",
       SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
       16,
       {0xAB, 0, 0x12, 0, 0xFF, 0, 0x80, 0, 0, 0, 1, 0, 2, 0, 3, 0},
       {0xAB, 0x12, 0xFF, 0x80, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const auto bytes = encode_png(c.stored, 2, 1, c.colour_type, c.bit_depth);
    ASSERT_FALSE(bytes.empty()) << c.name;
    const auto image = decode(bytes);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width, 2u) << c.name;
    EXPECT_EQ(image->height, 1u) << c.name;
    EXPECT_EQ(image->pixels, c.expected) << c.name;
  }
}

TEST(DecodeImage, PngTransparencyChunkBecomesAlpha) {
  spng_plte palette{};
  palette.n_entries = 2;
  palette.entries[0] = {10, 20, 30, 0};
  palette.entries[1] = {200, 100, 50, 0};
  spng_trns indexed{};
  indexed.n_type3_entries = 1;
  indexed.type3_alpha[0] = 0;  // entry 1 has no value: opaque
  const auto from_palette = decode(encode_png({1, 0, 0}, 3, 1, SPNG_COLOR_TYPE_INDEXED, 8, &palette, &indexed));
  ASSERT_TRUE(from_palette);
  EXPECT_EQ(from_palette->pixels, (std::vector<std::uint8_t>{200, 100, 50, 255, 10, 20, 30, 0, 10, 20, 30, 0}));

  spng_trns grey_key{};
  grey_key.gray = 17;
  const auto from_grey = decode(encode_png({17, 18}, 2, 1, SPNG_COLOR_TYPE_GRAYSCALE, 8, nullptr, &grey_key));
  ASSERT_TRUE(from_grey);
  EXPECT_EQ(from_grey->pixels, (std::vector<std::uint8_t>{17, 17, 17, 0, 18, 18, 18, 255}));
}

TEST(DecodeImage, LargerPngIsExact) {
  const std::uint32_t w = 41, h = 29;
  const auto px = pattern_rgba(w, h, 7);
  const auto image = decode(encode_png(px, w, h, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, px);
}

TEST(DecodeImage, UnknownOrEmptyBytesGiveNothing) {
  const std::string inputs[] = {
      "",
      "GIF89a\x01\x00\x01\x00",
      "RIFF",
      "RIFF\x10\x00\x00\x00WEBP",
      "RIFF\x10\x00\x00\x00WAVEfmt ",
      "\x89PNG\r\n\x1a\n",
      "\x89PNG\r\n\x1a",
      std::string(64, '\0'),
  };
  for (const std::string& in : inputs) {
    const std::vector<std::uint8_t> bytes(in.begin(), in.end());
    EXPECT_FALSE(decode(bytes)) << "input of " << in.size() << " bytes";
    EXPECT_FALSE(read_image_size(bytes)) << "input of " << in.size() << " bytes";
  }
}

// The size from the headers is the decoded size, for every format.
TEST(ReadImageSize, MatchesTheDecodedSize) {
  for (const auto& file : every_format(pattern_rgba(13, 7, 2), 13, 7)) {
    const auto size = read_image_size(file);
    const auto image = decode(file);
    ASSERT_TRUE(size);
    ASSERT_TRUE(image);
    EXPECT_EQ(size->width, image->width);
    EXPECT_EQ(size->height, image->height);
  }
}

// Every proper prefix of a valid file is damaged and must give nothing. The one
// exception: libspng stops at the PNG end marker without its (constant) checksum.
TEST(DecodeImage, TruncatedFilesGiveNothing) {
  const auto px = pattern_rgba(16, 12, 3);
  const std::pair<std::vector<std::uint8_t>, std::size_t> files[] = {
      {encode_webp(px, 16, 12, true), 0},
      {encode_webp(px, 16, 12, false), 0},
      {encode_png(px, 16, 12, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA), 4},
  };
  for (const auto& [file, tolerated] : files) {
    ASSERT_TRUE(decode(file));
    EXPECT_TRUE(image_decodes(file));
    for (std::size_t len = 0; len < file.size() - tolerated; ++len) {
      // A copy of exactly `len` bytes, so the sanitizer sees any read past the end.
      const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(len));
      EXPECT_FALSE(decode(prefix)) << "prefix of " << len << " / " << file.size();
      EXPECT_FALSE(image_decodes(prefix)) << "prefix of " << len << " / " << file.size();
    }
  }
}

// Corrupted bytes may still decode (the lossy coder has no checksum), but never crash
// and never give an image whose buffer disagrees with its size; the check a row at a time
// agrees with the whole decode.
TEST(DecodeImage, CorruptedFilesNeverCrash) {
  const auto files = every_format(pattern_rgba(16, 12, 5), 16, 12);
  std::uint32_t state = 99;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (const auto& file : files) {
    for (int round = 0; round < 300; ++round) {
      auto damaged = file;
      const int flips = 1 + static_cast<int>(next() % 4);
      for (int f = 0; f < flips; ++f) damaged[next() % damaged.size()] ^= static_cast<std::uint8_t>(1 + next() % 255);
      const auto image = decode(damaged);
      EXPECT_EQ(image_decodes(damaged), image.has_value()) << "round " << round;
      if (image) {
        EXPECT_GE(image->width, 1u);
        EXPECT_GE(image->height, 1u);
        EXPECT_EQ(image->pixels.size(), std::size_t{image->width} * image->height * 4);
      }
    }
  }
}

void put_be32(std::vector<std::uint8_t>& bytes, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[pos + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A valid PNG whose header claims another size (its checksum recomputed).
std::vector<std::uint8_t> png_claiming(std::uint32_t w, std::uint32_t h) {
  auto bytes = encode_png(pattern_rgba(4, 4), 4, 4, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
  put_be32(bytes, 16, w);
  put_be32(bytes, 20, h);
  put_be32(bytes, 29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}

TEST(DecodeImage, HugeDeclaredSizesAreRefused) {
  EXPECT_FALSE(decode(png_claiming(100000, 100000)));
  EXPECT_FALSE(decode(png_claiming(8000, 8000)));  // within the side limit, too many bytes
  EXPECT_FALSE(decode(png_claiming(4, 5)));        // plausible header, too little data
  EXPECT_FALSE(read_image_size(png_claiming(100000, 100000)));
  EXPECT_FALSE(read_image_size(png_claiming(8000, 8000)));
  const auto plausible = read_image_size(png_claiming(4, 5));  // only decoding finds the damage
  ASSERT_TRUE(plausible);
  EXPECT_EQ(plausible->width, 4u);
  EXPECT_EQ(plausible->height, 5u);

  // A lossless WebP claiming 16383 x 16383: the header packs width-1 and height-1 in 14 bits each.
  auto webp = encode_webp(pattern_rgba(2, 2), 2, 2, true);
  ASSERT_GE(webp.size(), 25u);
  ASSERT_EQ(std::memcmp(webp.data() + 12, "VP8L", 4), 0);
  const std::uint32_t bits = 0x3FFFu | (0x3FFFu << 14) | (std::uint32_t{webp[24]} >> 4 << 28);
  for (int i = 0; i < 4; ++i) webp[21 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  EXPECT_FALSE(decode(webp));
  EXPECT_FALSE(read_image_size(webp));
}

}  // namespace
}  // namespace pickwise
