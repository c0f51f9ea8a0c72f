#pragma once
// Checks of a screenshot of the overlay over a game screen: the frames' crisp lines on the
// followed items in their colours, no frame on the other items, and the status badge.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "img/frame_image.h"
#include "img/rgba_image.h"

namespace pickwise {

// The pixels of a frame's crisp line: the two-pixel ring on the rectangle's edge (one
// pixel outside, one inside), clipped to the image.
struct OutlineMatch {
  std::size_t matching = 0;  // pixels of exactly the colour
  std::size_t total = 0;
  double share() const { return total ? static_cast<double>(matching) / static_cast<double>(total) : 0.0; }
};

OutlineMatch outline_match(const RgbaImage& shot, const Rect& rect, std::uint32_t rgb);

// The badge found in the top-right corner: its box (left, top, right, bottom exclusive),
// how many white text pixels and green dot pixels it holds.
struct BadgeFound {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::size_t white_pixels = 0;
  std::size_t green_pixels = 0;
};

// Looks for the badge's dark box whose top-right pixel is at (width - 39, 44).
std::optional<BadgeFound> find_badge(const RgbaImage& shot);

}  // namespace pickwise
