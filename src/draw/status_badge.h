#pragma once
// The status badge in the top-right corner: a dark box with the status line in white,
// its leading dot in green. Text goes through BadgeText (GDI on Windows); the layout and
// the order of drawing live here.
#include <cstdint>
#include <string_view>

namespace pickwise {

// left, top, right, bottom, as GDI rectangles are given.
struct TextBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const TextBox&) const = default;
};

struct TextSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One paint's text drawing into the overlay image, with the badge font selected.
class BadgeText {
 public:
  virtual ~BadgeText() = default;
  // Size of the line set on one line (measured on the box 0, 0, 2000, 30).
  virtual TextSize measure_line(std::string_view text) = 0;
  // Fills the box with a solid colour 0xRRGGBB.
  virtual void fill(const TextBox& box, std::uint32_t rgb) = 0;
  // Draws one line, vertically centred in the box, in colour 0xRRGGBB.
  virtual void draw_line(std::string_view text, const TextBox& box, std::uint32_t rgb) = 0;
};

// The status line's leading dot, drawn again in green over the white text.
inline constexpr const char* kStatusDot = "●";

inline constexpr std::uint32_t kBadgeBackground = 0x202020;
inline constexpr std::uint32_t kBadgeTextColour = 0xFFFFFF;
inline constexpr std::uint32_t kBadgeDotColour = 0x39FF14;

// The badge box for a measured text on a screen of the given width.
TextBox badge_box(std::int32_t screen_width, TextSize text);

// Draws the badge and returns its box, the area that needs the opaque fix-up once the
// text drawing is flushed.
TextBox draw_status_badge(BadgeText& text, std::string_view line, std::int32_t screen_width);

}  // namespace pickwise
