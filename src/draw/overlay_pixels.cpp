/*
 * Fills, blends and glows 32-bit pixel words in a caller's buffer. Each drawing first cuts its
 * rectangle to the buffer and the buffer's clip, then walks only the rows and columns that remain.
 * Glows look their alphas up in a table built once from glow_alpha, and what a pixel gets depends
 * on its own position and not on where the walk began, so a clipped repaint gives the same values.
 */
#include "draw/overlay_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pickwise {
namespace {

// The part of [x, x + w) x [y, y + h) on the buffer, in 64 bits so that no edge overflows.
struct Span {
  // x1 and y1 are exclusive. An empty span may have x1 below x0, so its difference is no width.
  std::int64_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// On a buffer 1920 wide with the default clip, x = -5 and w = 20 give columns 0 to 14. A zero or
// negative size gives an empty span.
Span clip(const PixelBuffer& buffer, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  const Rect& c = buffer.clip;
  const std::int64_t x0 = std::max<std::int64_t>({0, x, c.x});
  const std::int64_t y0 = std::max<std::int64_t>({0, y, c.y});
  const std::int64_t x1 = std::min<std::int64_t>({buffer.width, x + w, std::int64_t{c.x} + c.w});
  const std::int64_t y1 = std::min<std::int64_t>({buffer.height, y + h, std::int64_t{c.y} + c.h});
  return Span{x0, y0, x1, y1};
}

void fill_span(PixelBuffer& buffer, const Span& span, std::uint32_t word) {
  // The empty test also protects std::fill, which needs its start not to lie after its end.
  if (span.empty() || buffer.pixels == nullptr) return;
  for (std::int64_t y = span.y0; y < span.y1; ++y) {
    std::uint32_t* row = buffer.pixels + y * buffer.width;
    std::fill(row + span.x0, row + span.x1, word);
  }
}

constexpr double kGlowReach = 9.0;
// Wider than the reach of 9, so the area cut from it holds every pixel that can glow; the table
// limits drop the rest.
constexpr std::int64_t kWorkMargin = 11;

// Alphas by doubled distance: inside the frame d = k + 0.5 (odd 2d), outside
// d = sqrt(dx^2 + dy^2) with dx, dy half-integers or 0, indexed by (2dx)^2 + (2dy)^2.
struct GlowTable {
  std::array<std::uint8_t, 18> inside{};    // by 2d, below 2 * 9
  std::array<std::uint8_t, 324> outside{};  // by 4d^2, below (2 * 9)^2
  GlowTable() {
    for (std::size_t i = 0; i < inside.size(); ++i) inside[i] = glow_alpha(static_cast<double>(i) / 2.0);
    for (std::size_t i = 0; i < outside.size(); ++i) outside[i] = glow_alpha(std::sqrt(static_cast<double>(i) / 4.0));
  }
};

void draw_glow(PixelBuffer& buffer, const ItemFrame& frame, const GlowTable& table) {
  const std::int64_t x = frame.rect.x;
  const std::int64_t y = frame.rect.y;
  const std::int64_t w = frame.rect.w;
  const std::int64_t h = frame.rect.h;
  const Span area = clip(buffer, x - kWorkMargin, y - kWorkMargin, w + 2 * kWorkMargin, h + 2 * kWorkMargin);
  if (area.empty()) return;
  const std::uint32_t r = frame.colour >> 16 & 0xFF;
  const std::uint32_t g = frame.colour >> 8 & 0xFF;
  const std::uint32_t b = frame.colour & 0xFF;
  // Edges on pixel borders, pixels at their centres; in doubled units every distance
  // along an axis is an odd integer: 2 (L - px) = 2x - 1 - 2px and so on.
  for (std::int64_t py = area.y0; py < area.y1; ++py) {
    // With y = 100 and h = 50, row 99 gives above = 1 (half a pixel outside) and row 100 gives -1;
    // row 150 gives below = 1.
    const std::int64_t above = 2 * y - 1 - 2 * py;        // 2 (T - py)
    const std::int64_t below = 2 * py - 2 * (y + h) + 1;  // 2 (py - B)
    const std::int64_t dy2 = std::max<std::int64_t>({above, below, 0});
    std::uint32_t* row = buffer.pixels + py * buffer.width;
    for (std::int64_t px = area.x0; px < area.x1; ++px) {
      const std::int64_t left = 2 * x - 1 - 2 * px;         // 2 (L - px)
      const std::int64_t right = 2 * px - 2 * (x + w) + 1;  // 2 (px - Rt)
      const std::int64_t dx2 = std::max<std::int64_t>({left, right, 0});
      std::uint32_t a = 0;
      if (dx2 != 0 || dy2 != 0) {
        const std::int64_t d4 = dx2 * dx2 + dy2 * dy2;
        // The table ends at 18 * 18 = 324, which is distance 9, where the alpha reaches 0. The
        // test also keeps the index in range.
        if (d4 >= static_cast<std::int64_t>(table.outside.size())) continue;
        a = table.outside[static_cast<std::size_t>(d4)];
      } else {
        // Inside, all four values are negative odd numbers, so the nearest edge is at least 1 away
        // in doubled units and only odd entries are read.
        const std::int64_t d2 = std::min({-left, -right, -above, -below});
        if (d2 >= static_cast<std::int64_t>(table.inside.size())) continue;
        a = table.inside[static_cast<std::size_t>(d2)];
      }
      // The stronger glow wins where frames meet.
      if ((row[px] >> 24) >= a) continue;
      // The word replaces the old one rather than blending with it. Colour 0xFFD500 at alpha 100
      // gives red 100, green 213 * 100 / 255 = 83 and blue 0. An opaque pixel never gets here.
      row[px] = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
    }
  }
}

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
  const std::int64_t x0 = std::max(a.x, b.x);
  const std::int64_t y0 = std::max(a.y, b.y);
  const std::int64_t x1 = std::min(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
  const std::int64_t y1 = std::min(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
  // Rectangles that only share an edge do not meet: columns 0 to 9 and 10 to 19 give x0 = x1 = 10.
  if (x1 <= x0 || y1 <= y0) return Rect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), 0, 0};
  return Rect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0),
              static_cast<std::int32_t>(y1 - y0)};
}

bool intersects(const Rect& a, const Rect& b) {
  const Rect both = intersection(a, b);
  return both.w > 0 && both.h > 0;
}

// Uses the margin draw_glow works with, so the two must change together: {100, 50, 40, 30} becomes
// {89, 39, 62, 52}. Each number is clamped to 32 bits on its own.
Rect glow_area(const Rect& frame) {
  const auto grown = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return Rect{grown(std::int64_t{frame.x} - kWorkMargin), grown(std::int64_t{frame.y} - kWorkMargin),
              grown(std::int64_t{frame.w} + 2 * kWorkMargin), grown(std::int64_t{frame.h} + 2 * kWorkMargin)};
}

Rect drawable_area(const PixelBuffer& buffer) {
  return intersection(Rect{0, 0, std::max(0, buffer.width), std::max(0, buffer.height)}, buffer.clip);
}

std::uint32_t premultiplied_word(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  // x * a * 32897 >> 23 is x * a / 255 for every byte pair.
  const auto scaled = [alpha](std::uint8_t c) {
    // For 200 at alpha 128, 25600 * 32897 >> 23 is 100, the same as 25600 / 255 rounded down.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(c) * alpha * 32897u) >> 23);
  };
  return static_cast<std::uint32_t>(alpha) << 24 | scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
}

// Reads width * height * 4 bytes from rgba, which the caller must provide.
PremultipliedImage premultiplied_image(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
  PremultipliedImage image{width, height, {}};
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& word : image.pixels) {
    word = premultiplied_word(rgba[0], rgba[1], rgba[2], rgba[3]);
    rgba += 4;
  }
  return image;
}

void blend_over(PixelBuffer& buffer, const std::uint32_t* source, std::uint32_t width, std::uint32_t height,
                std::int64_t x, std::int64_t y, std::int64_t clip_top, std::int64_t clip_bottom) {
  if (buffer.pixels == nullptr || source == nullptr) return;
  const Span area = clip(buffer, x, y, width, height);
  const std::int64_t y0 = std::max<std::int64_t>(area.y0, clip_top);
  const std::int64_t y1 = std::min<std::int64_t>(area.y1, clip_bottom);
  const std::int64_t x0 = area.x0;
  const std::int64_t x1 = area.x1;
  for (std::int64_t row = y0; row < y1; ++row) {
    // Clipping keeps row at or above y, so the source row is not negative: with y = -3, buffer row
    // 0 reads source row 3.
    const std::uint32_t* src = source + (row - y) * width;
    std::uint32_t* dst = buffer.pixels + row * buffer.width;
    for (std::int64_t column = x0; column < x1; ++column) {
      const std::uint32_t s = src[column - x];
      const std::uint32_t a = s >> 24;
      // A fully transparent source pixel leaves the destination word whole, its alpha included.
      if (a == 0) continue;
      const std::uint32_t d = dst[column];
      const std::uint32_t keep = 255 - a;
      const auto channel = [&](int shift) {
        // Source 100 at alpha 128 over 200 gives 100 + 200 * 127 / 255 = 199. The cap stops a
        // colour larger than its alpha from carrying into the next channel.
        return std::min<std::uint32_t>(255, (s >> shift & 0xFF) + (d >> shift & 0xFF) * keep / 255) << shift;
      };
      dst[column] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
  }
}

void fill_rect(PixelBuffer& buffer, const Rect& rect, std::uint32_t word) {
  fill_span(buffer, clip(buffer, rect.x, rect.y, rect.w, rect.h), word);
}

void draw_border(PixelBuffer& buffer, const Rect& rect, std::int32_t thickness, std::uint32_t rgb) {
  const std::uint32_t word = 0xFF000000u | (rgb & 0xFFFFFF);
  const std::int64_t x = rect.x;
  const std::int64_t y = rect.y;
  const std::int64_t w = rect.w;
  const std::int64_t h = rect.h;
  const std::int64_t t = thickness;
  // The bands overlap at the corners, which is harmless as all write the same word. A thickness of
  // 0 or less makes every band empty.
  fill_span(buffer, clip(buffer, x, y, w, t), word);
  fill_span(buffer, clip(buffer, x, y + h - t, w, t), word);
  fill_span(buffer, clip(buffer, x, y, t, h), word);
  fill_span(buffer, clip(buffer, x + w - t, y, t, h), word);
}

void make_opaque(PixelBuffer& buffer, const Rect& rect) {
  const Span span = clip(buffer, rect.x, rect.y, rect.w, rect.h);
  if (span.empty() || buffer.pixels == nullptr) return;
  for (std::int64_t y = span.y0; y < span.y1; ++y) {
    std::uint32_t* row = buffer.pixels + y * buffer.width;
    for (std::int64_t x = span.x0; x < span.x1; ++x) row[x] |= 0xFF000000u;
  }
}

std::uint32_t frame_colour(std::string_view codes) {
  if (codes.find('U') != std::string_view::npos) return kUniqueColour;
  if (codes.find('S') != std::string_view::npos) return kSpecialColour;
  return kBasicColour;
}

std::uint8_t glow_alpha(double distance) {
  // Covers the pixels on both sides of an edge (0.5) and the one diagonal to a corner (0.71),
  // which form the crisp line. The next pixel, at 1.5, drops to 161.
  if (distance <= 0.9) return 255;
  // Past the reach the base below would be negative, and std::pow gives no number for that with a
  // fractional exponent.
  if (distance >= kGlowReach) return 0;
  return static_cast<std::uint8_t>(std::pow(1.0 - distance / kGlowReach, 1.6) * 0.85 * 255.0);
}

void draw_frame_glows(PixelBuffer& buffer, const std::vector<ItemFrame>& frames) {
  // draw_glow does not test for null pixels itself and relies on this check.
  if (buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0 || frames.empty()) return;
  static const GlowTable table;  // the same for every frame of every paint
  // The order of frames decides only ties: at equal alpha the earlier frame's colour stays.
  for (const ItemFrame& frame : frames) draw_glow(buffer, frame, table);
}

}  // namespace pickwise
