#pragma once
// The information panel on the overlay window (Windows only): opening and closing it,
// its messages, and its drawing with GDI text.
#include <cstdint>

namespace pickwise {

struct InfoPaintInputs;
struct InfoPanelState;
struct OverlayBitmap;
struct OverlayState;

// Closes the collections menu when it is open, then opens the panel or closes it and
// repaints. With no information content it only writes the missing-content line to
// standard error after closing the menu.
void toggle_info_panel(OverlayState& overlay);

// Closes the panel when it is open (the collections menu calls it as it opens).
void close_info_panel(OverlayState& overlay);

// While the panel is open, takes WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN and WM_MOUSEWHEEL and
// returns true; any other message, or any message while it is closed, is left alone.
bool handle_info_panel_message(OverlayState& overlay, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam);

// Draws the open panel into the overlay bitmap: pixel work, then its text with GDI, then
// the panel made opaque.
void paint_info_panel(const OverlayBitmap& bitmap, InfoPanelState& state, const InfoPaintInputs& inputs);

}  // namespace pickwise
