#include "menu/menu_icon_cache.h"

#include <gtest/gtest.h>

#include "img/decode.h"
#include "img/encode_fixtures.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

RgbaImage solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  RgbaImage image{w, h, {}};
  for (std::size_t i = 0; i < std::size_t{w} * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, a});
  return image;
}

TEST(MenuIconCache, PremultipliesAsColourTimesAlphaOver255RoundedDown) {
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      const auto b = static_cast<std::uint8_t>(c);
      const std::uint32_t v = c * a / 255;
      ASSERT_EQ(premultiplied_word(b, b, b, static_cast<std::uint8_t>(a)), a << 24 | v << 16 | v << 8 | v)
          << c << " " << a;
    }
  }
  EXPECT_EQ(premultiplied_word(200, 100, 50, 128), 0x80643219u);
}

TEST(MenuIconCache, FitsInsideFortyKeepingTheAspect) {
  struct Case {
    std::uint32_t w, h;
    std::uint32_t fitted_w, fitted_h;
  };
  const Case cases[] = {
      {80, 40, 40, 20}, {41, 13, 40, 13}, {20, 30, 27, 40}, {3, 200, 1, 40},
      {1, 1, 40, 40},   {39, 40, 39, 40}, {64, 64, 40, 40}, {300, 1, 40, 1},
  };
  for (const Case& c : cases) {
    const MenuIcon icon = fit_menu_icon(solid(c.w, c.h, 10, 20, 30, 255));
    EXPECT_EQ(icon.width, c.fitted_w) << c.w << "x" << c.h;
    EXPECT_EQ(icon.height, c.fitted_h) << c.w << "x" << c.h;
    ASSERT_EQ(icon.pixels.size(), std::size_t{c.fitted_w} * c.fitted_h);
    // A flat colour stays flat through the resampler.
    for (const std::uint32_t p : icon.pixels) ASSERT_EQ(p, 0xFF0A141Eu) << c.w << "x" << c.h;
  }
}

TEST(MenuIconCache, FortyByFortyKeepsEveryPixel) {
  RgbaImage image{40, 40, test::pattern_rgba(40, 40, 3)};
  const MenuIcon icon = fit_menu_icon(image);
  ASSERT_EQ(icon.pixels.size(), 1600u);
  for (std::size_t i = 0; i < 1600; ++i) {
    const std::uint8_t* p = &image.pixels[i * 4];
    ASSERT_EQ(icon.pixels[i], premultiplied_word(p[0], p[1], p[2], p[3])) << i;
  }
}

TEST(MenuIconCache, ResizedIconIsPremultipliedAfterTheResampling) {
  // Half-transparent white: the resampler keeps 255 and 128, premultiplying gives 128.
  const MenuIcon icon = fit_menu_icon(solid(81, 57, 255, 255, 255, 128));
  EXPECT_EQ(icon.width, 40u);
  EXPECT_EQ(icon.height, 28u);
  for (const std::uint32_t p : icon.pixels) ASSERT_EQ(p, 0x80808080u);
}

TEST(MenuIconCache, EachItemOnceMissingAndDamagedIconsLeftOut) {
  std::map<std::string, Bytes> entries;
  entries["icons/sword.webp"] = test::encode_webp(test::icon_rgba(64, 128), 64, 128, true);
  entries["icons/ring.webp"] = test::encode_png(test::pattern_rgba(40, 40), 40, 40, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  entries["icons/helm.webp"] = {'R', 'I', 'F', 'F', 0, 0};
  entries["icons/boots.png"] = test::encode_webp(test::icon_rgba(40, 40), 40, 40, true);  // not the name looked up
  const Vfs store(std::move(entries));
  const std::vector<CollectionSet> collections = {
      {"BLame", {{"sword", "Épée", 1}, {"helm", "Heaume", 1}}},
      {"SSabre", {{"ring", "Anneau", 2}, {"sword", "Épée", 1}, {"boots", "Bottes", 1}, {"gone", "Absent", 1}}},
  };
  const MenuIcon sword = fit_menu_icon(*decode_image(*store.read("icons/sword.webp")));
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    const MenuIconCache cache = build_menu_icon_cache(collections, store, threads);
    ASSERT_EQ(cache.size(), 2u) << threads;
    EXPECT_EQ(cache.at("sword").width, 20u);
    EXPECT_EQ(cache.at("sword").height, 40u);
    EXPECT_EQ(cache.at("sword").pixels, sword.pixels) << "threads " << threads;
    EXPECT_EQ(cache.at("ring").width, 40u);  // PNG bytes under a .webp name decode by their content
  }
  EXPECT_TRUE(build_menu_icon_cache({}, store).empty());
}

}  // namespace
}  // namespace pickwise
