#pragma once
// The information panel's state (what is searched, chosen and scrolled, and where the
// panel lies on the screen) and its input: keys, typed characters, clicks and wheel turns
// as plain values, each answering what the overlay does next. The Win32 window procedure
// only forwards its messages here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "img/frame_image.h"
#include "info/info_rows.h"

namespace pickwise {

// Whether the panel is open is the overlay's own flag (OverlayState::info_panel_open):
// the painter and the window procedure read it beside the collections menu's.
struct InfoPanelState {
  bool open = false;  // showing over the game
  std::string query;  // UTF-8, typed so far
  std::size_t selected_section = 0;
  std::optional<PageRef> selected_page;
  std::int32_t list_scroll = 0;     // pages column, >= 0
  std::int32_t content_scroll = 0;  // content column, >= 0
  // What the wheel turned over each column short of a whole notch: touchpads and
  // free-spinning wheels send many small turns that only scroll once they add up.
  std::int32_t list_wheel_rest = 0;
  std::int32_t content_wheel_rest = 0;
  // Screen rectangles, computed on each opening.
  Rect panel, sections_col, pages_col, content_col, close_button;
  bool operator==(const InfoPanelState&) const = default;
};

// Virtual-key codes the panel answers (the values of the Windows VK_ constants).
enum InfoKey : std::uint32_t {
  kInfoKeyBack = 0x08,
  kInfoKeyTab = 0x09,
  kInfoKeyEscape = 0x1B,
  kInfoKeyPageUp = 0x21,
  kInfoKeyPageDown = 0x22,
  kInfoKeyLeft = 0x25,
  kInfoKeyUp = 0x26,
  kInfoKeyRight = 0x27,
  kInfoKeyDown = 0x28,
};

enum class InfoPanelAction {
  none,     // nothing changed: no repaint
  repaint,  // the state changed: repaint the overlay
  toggle,   // close the panel (which repaints)
};

// The content the panel browses.
struct InfoPages {
  const InfoData& data;
  const InfoSearchIndex& index;
};

// Written to standard error when the panel is asked for without information content.
inline constexpr const char* kInfoContentMissingLine =
    "data/info.json missing: run npx tsx scripts/fetch-keldar-info.ts\n";

inline constexpr std::int32_t kSectionHeight = 32;
inline constexpr std::int32_t kSectionPitch = 38;  // a section and its gap
inline constexpr std::int32_t kPageScrollStep = 400;
inline constexpr std::int32_t kWheelNotch = 120;     // the wheel delta of one notch
inline constexpr std::int32_t kWheelNotchStep = 90;  // pixels scrolled per notch

// Sets the panel's rectangles for a screen of that size (centred, at most 1480 x 940,
// 20 pixels clear of every edge).
void lay_out_info_panel(InfoPanelState& state, std::int32_t screen_width, std::int32_t screen_height);

InfoPanelAction info_panel_key(InfoPanelState& state, const InfoPages& pages, std::uint32_t virtual_key);
// A WM_CHAR unit: scalar values from 32 up, except 127 to 159, are typed into the query.
InfoPanelAction info_panel_char(InfoPanelState& state, std::uint32_t utf16_unit);
// A left click at screen point (x, y).
InfoPanelAction info_panel_click(InfoPanelState& state, const InfoPages& pages, std::int32_t x, std::int32_t y);
// A wheel turn of `delta` (120 a notch, positive away from the user) at screen point (x, y):
// the column under the point scrolls by the whole notches its turns add up to, keeping the
// rest for the next turn (dropped when the wheel turns the other way).
InfoPanelAction info_panel_wheel(InfoPanelState& state, std::int32_t x, std::int32_t y, std::int32_t delta);

// How many sections the sections column shows: those whose whole row fits in it, from the
// first. The others are reached with Tab.
std::size_t visible_section_count(const Rect& sections_col, std::size_t section_count);

// Whether the point lies in the rectangle (left and top inclusive, right and bottom not).
bool rect_contains(const Rect& rect, std::int32_t x, std::int32_t y);

}  // namespace pickwise
