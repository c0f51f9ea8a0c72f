#include "draw/status_badge.h"

namespace pickwise {

TextBox badge_box(std::int32_t screen_width, TextSize text) {
  return {screen_width - text.width - 54, 44, screen_width - 38, text.height + 50};
}

TextBox draw_status_badge(BadgeText& text, std::string_view line, std::int32_t screen_width) {
  const TextBox box = badge_box(screen_width, text.measure_line(line));
  text.fill(box, kBadgeBackground);
  TextBox inner = box;
  inner.left += 8;
  text.draw_line(line, inner, kBadgeTextColour);
  // The dot alone, in the same place: the line's own dot turns green.
  text.draw_line(kStatusDot, inner, kBadgeDotColour);
  return box;
}

}  // namespace pickwise
