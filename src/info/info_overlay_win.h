#pragma once
// The information panel on the overlay window (Windows only): opening and closing it,
// its messages, and its drawing with GDI text.
#include <cstdint>
#include <functional>

#include "draw/overlay_bitmap.h"
#include "info/info_content.h"
#include "info/info_panel.h"
#include "info/info_rows.h"

namespace pickwise {

struct InfoPaintInputs;

// What the panel takes from the program around it, for one call.
struct InfoPanelHost {
  const InfoData* content;  // nothing when the program has no information content
  const InfoSearchIndex& index;
  // The collections menu closes (and saves) whenever the panel is asked for, even when
  // there is no content to show instead.
  std::function<void()> close_other_panel;
  // Before the panel opens: the overlay takes the keyboard and the mouse.
  std::function<void()> take_input;
  // After the panel closed: input goes through to the game again.
  std::function<void()> give_back_input;
  std::function<void()> repaint;
};

// Closes the other panel, then opens this one or closes it and repaints. With no
// information content it only writes the missing-content line to standard error.
void toggle_info_panel(InfoPanelState& state, const InfoPanelHost& host);

// Closes the panel when it is open.
void close_info_panel(InfoPanelState& state, const InfoPanelHost& host);

// While the panel is open, takes WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN and WM_MOUSEWHEEL and
// returns true; any other message, or any message while it is closed, is left alone.
bool handle_info_panel_message(InfoPanelState& state, const InfoPanelHost& host, std::uint32_t message,
                               std::uintptr_t wparam, std::intptr_t lparam);

// Draws the open panel into the overlay bitmap, changing only pixels inside `clip`: pixel
// work, then its text with GDI, then the panel made opaque. The DC's own clipping must keep
// the text inside `clip` too.
void paint_info_panel(const OverlayBitmap& bitmap, const Rect& clip, InfoPanelState& state,
                      const InfoPaintInputs& inputs);

}  // namespace pickwise
