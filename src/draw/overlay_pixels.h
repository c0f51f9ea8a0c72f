#pragma once
// Pixel primitives of the overlay image and the glowing item frames. Pixels are
// premultiplied 32-bit words 0xAARRGGBB (memory order blue, green, red, alpha), rows top
// to bottom; colours are 0xRRGGBB.
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "img/frame_image.h"

namespace pickwise {

// A screen-sized pixel buffer owned elsewhere (the overlay bitmap). Drawing changes only the
// pixels inside `clip` too: a repaint of part of the image runs the whole drawing with the
// part as its clip, and every pixel inside comes out as a repaint of everything would leave it.
struct PixelBuffer {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t* pixels = nullptr;  // width * height words, no row padding
  Rect clip{0, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
};

// The buffer's clip on the buffer: the pixels a drawing into it may change.
Rect drawable_area(const PixelBuffer& buffer);

// The part of `rect` both hold (w or h 0 when they do not meet), and whether they meet.
Rect intersection(const Rect& a, const Rect& b);
bool intersects(const Rect& a, const Rect& b);

inline constexpr std::uint32_t kUniqueColour = 0xFFD500;
inline constexpr std::uint32_t kSpecialColour = 0xE375FF;
inline constexpr std::uint32_t kBasicColour = 0x67F835;

// One straight-alpha pixel as a premultiplied word.
std::uint32_t premultiplied_word(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

// An image of premultiplied words, rows top to bottom.
struct PremultipliedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

// width x height straight-alpha pixels (bytes red, green, blue, alpha; rows top to bottom,
// no padding) premultiplied word by word.
PremultipliedImage premultiplied_image(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height);

// Lays premultiplied pixels over the buffer, the result opaque: source row r on buffer row
// y + r, column c on x + c. Rows outside [clip_top, clip_bottom) and pixels off the buffer
// are left as they are.
void blend_over(PixelBuffer& buffer, const std::uint32_t* source, std::uint32_t width, std::uint32_t height,
                std::int64_t x, std::int64_t y, std::int64_t clip_top, std::int64_t clip_bottom);

// Writes `word` to every pixel of the rectangle that lies on the buffer.
void fill_rect(PixelBuffer& buffer, const Rect& rect, std::uint32_t word);

// Four opaque bands of `thickness` along the rectangle's edges, each clipped.
void draw_border(PixelBuffer& buffer, const Rect& rect, std::int32_t thickness, std::uint32_t rgb);

// Sets the alpha byte of every pixel of the rectangle on the buffer to 255 (after GDI
// drew there with alpha 0).
void make_opaque(PixelBuffer& buffer, const Rect& rect);

// The frame colour of a collection-codes text: unique (a capital U anywhere), else
// special (a capital S anywhere), else basic.
std::uint32_t frame_colour(std::string_view codes);

// One item to frame: its rectangle and its colour.
struct ItemFrame {
  Rect rect;
  std::uint32_t colour = 0;
  bool operator==(const ItemFrame&) const = default;
};

// The pixels a frame's glow may reach: its rectangle grown by 11 pixels on every side.
Rect glow_area(const Rect& frame);

// Draws each frame's glow in order: a crisp line on the rectangle's edge fading out over
// 9 pixels on both sides; a pixel keeps the strongest glow drawn on it.
void draw_frame_glows(PixelBuffer& buffer, const std::vector<ItemFrame>& frames);

// The glow's alpha at distance d from the frame's outline (0 when nothing is drawn).
std::uint8_t glow_alpha(double distance);

}  // namespace pickwise
