#include "draw/overlay_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace pickwise {
namespace {

// A buffer that owns its pixels.
struct Canvas {
  Canvas(std::int32_t w, std::int32_t h) : words(static_cast<std::size_t>(w) * h, 0), buffer{w, h, words.data()} {}
  std::uint32_t at(std::int32_t x, std::int32_t y) const { return words[static_cast<std::size_t>(y) * buffer.width + x]; }
  std::vector<std::uint32_t> words;
  PixelBuffer buffer;
};

TEST(FrameColour, UniqueThenSpecialThenBasic) {
  struct Case {
    const char* codes;
    std::uint32_t colour;
  };
  for (const Case& c : {Case{"B3, U1", 0xFFD500}, Case{"BSabre", 0xE375FF}, Case{"S2, B1", 0xE375FF},
                        Case{"SU", 0xFFD500}, Case{"B3", 0x67F835}, Case{"", 0x67F835}, Case{"u1, s2", 0x67F835}}) {
    EXPECT_EQ(frame_colour(c.codes), c.colour) << c.codes;
  }
}

TEST(GlowAlpha, FadesOverNinePixels) {
  struct Case {
    double d;
    int alpha;
  };
  for (const Case& c : {Case{0.0, 255}, Case{0.5, 255}, Case{0.9, 255}, Case{0.91, 182}, Case{1.5, 161},
                        Case{2.5, 128}, Case{4.5, 71}, Case{8.5, 2}, Case{8.99, 0}, Case{9.0, 0}, Case{20.0, 0}}) {
    EXPECT_EQ(glow_alpha(c.d), c.alpha) << c.d;
  }
}

TEST(FrameGlow, CrispLineAndHaloOnBothSides) {
  Canvas canvas(60, 60);
  draw_frame_glows(canvas.buffer, {ItemFrame{Rect{10, 10, 20, 20}, 0xFFD500}});
  EXPECT_EQ(canvas.at(10, 10), 0xFFFFD500u);  // on the line, inside: d = 0.5
  EXPECT_EQ(canvas.at(9, 15), 0xFFFFD500u);   // just outside: d = 0.5
  EXPECT_EQ(canvas.at(29, 29), 0xFFFFD500u);  // last pixel of the rectangle
  // 1.5 pixels out: alpha 161, colour premultiplied (255 * 161 / 255, 213 * 161 / 255, 0).
  EXPECT_EQ(canvas.at(8, 15), 0xA1A18600u);
  EXPECT_EQ(canvas.at(12, 20) >> 24, 128u);  // inside, 2.5 from the left edge
  EXPECT_EQ(canvas.at(31, 31) >> 24, glow_alpha(std::sqrt(1.5 * 1.5 * 2)));
  EXPECT_EQ(canvas.at(0, 0), 0u);   // beyond the reach
  EXPECT_EQ(canvas.at(20, 20), 0u);  // the middle of the square, 9.5 from every edge
}

// The glow straight from its definition, pixel by pixel in doubles.
void reference_glow(std::vector<std::uint32_t>& words, std::int32_t width, std::int32_t height, const ItemFrame& f) {
  const double L = f.rect.x - 0.5, Rt = f.rect.x + f.rect.w - 0.5, T = f.rect.y - 0.5, B = f.rect.y + f.rect.h - 0.5;
  const std::int64_t y0 = std::max<std::int64_t>(0, std::int64_t{f.rect.y} - 11);
  const std::int64_t y1 = std::min<std::int64_t>(height, std::int64_t{f.rect.y} + f.rect.h + 11);
  const std::int64_t x0 = std::max<std::int64_t>(0, std::int64_t{f.rect.x} - 11);
  const std::int64_t x1 = std::min<std::int64_t>(width, std::int64_t{f.rect.x} + f.rect.w + 11);
  for (std::int64_t py = y0; py < y1; ++py) {
    for (std::int64_t px = x0; px < x1; ++px) {
      const double dx = std::max({L - px, px - Rt, 0.0});
      const double dy = std::max({T - py, py - B, 0.0});
      const double d = (dx != 0 || dy != 0) ? std::sqrt(dx * dx + dy * dy) : std::min({px - L, Rt - px, py - T, B - py});
      if (d >= 9) continue;
      const std::uint32_t a = d <= 0.9 ? 255 : static_cast<std::uint32_t>(std::pow(1 - d / 9, 1.6) * 0.85 * 255);
      std::uint32_t& word = words[static_cast<std::size_t>(py) * width + px];
      if ((word >> 24) >= a) continue;
      word = a << 24 | ((f.colour >> 16 & 255) * a / 255) << 16 | ((f.colour >> 8 & 255) * a / 255) << 8 |
             (f.colour & 255) * a / 255;
    }
  }
}

TEST(FrameGlow, MatchesTheDefinitionAndKeepsTheStrongestGlow) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pos(-30, 70);
  std::uniform_int_distribution<int> size(-3, 40);
  const std::uint32_t colours[] = {0xFFD500, 0xE375FF, 0x67F835};
  for (int round = 0; round < 40; ++round) {
    std::vector<ItemFrame> frames;
    for (int i = 0; i < 1 + round % 4; ++i) {
      frames.push_back(ItemFrame{Rect{pos(rng), pos(rng), size(rng), size(rng)}, colours[rng() % 3]});
    }
    Canvas canvas(64, 48);
    draw_frame_glows(canvas.buffer, frames);
    std::vector<std::uint32_t> expected(64 * 48, 0);
    for (const ItemFrame& f : frames) reference_glow(expected, 64, 48, f);
    ASSERT_EQ(canvas.words, expected) << round;
  }
}

TEST(FrameGlow, OverlappingFramesKeepTheHigherAlpha) {
  // B's halo crosses A's line: the line stays solid whichever is drawn first.
  const ItemFrame a{Rect{10, 10, 20, 20}, 0xFFD500};
  const ItemFrame b{Rect{33, 10, 20, 20}, 0x67F835};
  Canvas ab(70, 40);
  Canvas ba(70, 40);
  draw_frame_glows(ab.buffer, {a, b});
  draw_frame_glows(ba.buffer, {b, a});
  EXPECT_EQ(ab.at(29, 15), 0xFFFFD500u);
  EXPECT_EQ(ba.at(29, 15), 0xFFFFD500u);
  EXPECT_EQ(ab.at(33, 15), 0xFF67F835u);
  EXPECT_EQ(ba.at(33, 15), 0xFF67F835u);
  // Between them each pixel has the stronger of the two halos.
  for (std::int32_t x = 30; x < 33; ++x) EXPECT_EQ(ab.at(x, 15) >> 24, ba.at(x, 15) >> 24) << x;
}

TEST(FrameGlow, ClippedAtTheScreenEdgeWithoutWrapping) {
  Canvas canvas(40, 32);
  draw_frame_glows(canvas.buffer, {ItemFrame{Rect{-5, 5, 10, 10}, 0xE375FF}, ItemFrame{Rect{35, 12, 20, 10}, 0xE375FF}});
  EXPECT_EQ(canvas.at(4, 5), 0xFFE375FFu);   // the first frame's right edge
  EXPECT_EQ(canvas.at(35, 12), 0xFFE375FFu);  // the second frame's left edge
  // Nothing of the second frame's glow reaches the start of its rows, nor of the first
  // frame's the end of its rows. Column 39 lies inside the second frame, whose glow
  // reaches rows 3 to 30 (its edges at 11.5 and 21.5, 9 pixels on).
  for (std::int32_t y = 0; y < 32; ++y) {
    EXPECT_EQ(canvas.at(39, y) == 0, y < 3 || y > 30) << y;
    EXPECT_EQ(canvas.at(20, y), 0u) << y;
  }
}

TEST(FrameGlow, AnEmptyBufferGetsNoPixel) {
  // The words beside an empty buffer stay as they are, whatever its zero side.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 12}, std::pair{12, 0}}) {
    std::vector<std::uint32_t> words(16, 0x12345678);
    PixelBuffer buffer{w, h, words.data()};
    draw_frame_glows(buffer, {ItemFrame{Rect{0, 0, 5, 5}, 0xE375FF}, ItemFrame{Rect{-3, -3, 20, 20}, 0x67F835}});
    EXPECT_EQ(words, std::vector<std::uint32_t>(16, 0x12345678)) << w << "x" << h;
  }
}

TEST(PixelPrimitives, FillAndBorderAreClippedToTheBuffer) {
  Canvas canvas(8, 6);
  fill_rect(canvas.buffer, Rect{-2, 4, 4, 10}, 0x80112233);
  EXPECT_EQ(canvas.at(0, 4), 0x80112233u);
  EXPECT_EQ(canvas.at(1, 5), 0x80112233u);
  EXPECT_EQ(canvas.at(2, 4), 0u);
  EXPECT_EQ(canvas.at(0, 3), 0u);

  Canvas border(8, 6);
  draw_border(border.buffer, Rect{1, 1, 5, 4}, 1, 0x123456);
  const char* expected[] = {"........",
                            ".#####..",
                            ".#...#..",
                            ".#...#..",
                            ".#####..",
                            "........"};
  for (std::int32_t y = 0; y < 6; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) {
      EXPECT_EQ(border.at(x, y), expected[y][x] == '#' ? 0xFF123456u : 0u) << x << "," << y;
    }
  }
  // Thick bands past the edges of the buffer are cut, not wrapped.
  Canvas thick(8, 6);
  draw_border(thick.buffer, Rect{-3, -3, 14, 12}, 4, 0xABCDEF);
  EXPECT_EQ(thick.at(0, 0), 0xFFABCDEFu);
  EXPECT_EQ(thick.at(3, 3), 0u);
  EXPECT_EQ(thick.at(7, 5), 0xFFABCDEFu);

  Canvas opaque(4, 4);
  fill_rect(opaque.buffer, Rect{0, 0, 4, 4}, 0x00102030);
  make_opaque(opaque.buffer, Rect{2, 2, 10, 10});
  EXPECT_EQ(opaque.at(3, 3), 0xFF102030u);
  EXPECT_EQ(opaque.at(1, 1), 0x00102030u);
}

// Each primitive drawn with a clip changes exactly the pixels inside the clip that it
// changes without one.
TEST(PixelPrimitives, EveryDrawingKeepsToTheClip) {
  const std::vector<std::uint32_t> icon(30 * 20, 0x80402010u);
  struct Case {
    const char* what;
    std::function<void(PixelBuffer&)> draw;
  };
  const Case cases[] = {
      {"fill",
       [](PixelBuffer& b) {
         fill_rect(b, {5, 5, 60, 40}, 0xFF112233);
       }},
      {"border",
       [](PixelBuffer& b) {
         draw_border(b, {5, 5, 60, 40}, 3, 0x445566);
       }},
      {"blend", [&](PixelBuffer& b) { blend_over(b, icon.data(), 30, 20, 10, 12, 0, 100); }},
      {"opaque fix-up",
       [](PixelBuffer& b) {
         make_opaque(b, {0, 0, 80, 60});
       }},
      {"glows",
       [](PixelBuffer& b) {
         draw_frame_glows(b, {{{15, 15, 30, 20}, 0x67F835}, {{40, 20, 30, 20}, 0xFFD500}});
       }},
  };
  const Rect clip{20, 18, 25, 14};
  for (const Case& c : cases) {
    Canvas whole(80, 60), clipped(80, 60);
    for (Canvas* canvas : {&whole, &clipped}) {
      for (std::size_t i = 0; i < canvas->words.size(); ++i)
        canvas->words[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x7F7F7F7Fu;
    }
    const std::vector<std::uint32_t> before = whole.words;
    c.draw(whole.buffer);
    clipped.buffer.clip = clip;
    c.draw(clipped.buffer);
    for (std::int32_t y = 0; y < 60; ++y) {
      for (std::int32_t x = 0; x < 80; ++x) {
        const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
        const std::uint32_t expected = inside ? whole.at(x, y) : before[static_cast<std::size_t>(y) * 80 + x];
        ASSERT_EQ(clipped.at(x, y), expected) << c.what << " at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(drawable_area(PixelBuffer{80, 60, nullptr, {-5, 50, 20, 40}}), (Rect{0, 50, 15, 10}));
  EXPECT_EQ(drawable_area(PixelBuffer{80, 60, nullptr}), (Rect{0, 0, 80, 60}));
  EXPECT_FALSE(intersects({0, 0, 10, 10}, {10, 0, 5, 5}));
  EXPECT_TRUE(intersects({0, 0, 10, 10}, {9, 9, 5, 5}));
}

}  // namespace
}  // namespace pickwise
