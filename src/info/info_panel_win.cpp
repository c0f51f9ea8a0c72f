#include <windows.h>
#include <windowsx.h>

#include "info/info_overlay_win.h"
#include "menu/collections_menu.h"
#include "app/overlay_state.h"
#include "app/startup_platform_win.h"

namespace pickwise {
namespace {

static_assert(kInfoKeyBack == VK_BACK && kInfoKeyTab == VK_TAB && kInfoKeyEscape == VK_ESCAPE);
static_assert(kInfoKeyPageUp == VK_PRIOR && kInfoKeyPageDown == VK_NEXT);
static_assert(kInfoKeyLeft == VK_LEFT && kInfoKeyUp == VK_UP && kInfoKeyRight == VK_RIGHT && kInfoKeyDown == VK_DOWN);

void apply(OverlayState& overlay, InfoPanelAction action) {
  if (action == InfoPanelAction::toggle) {
    toggle_info_panel(overlay);
  } else if (action == InfoPanelAction::repaint) {
    paint_overlay(overlay);
  }
}

}  // namespace

void toggle_info_panel(OverlayState& overlay) {
  // The menu closes (and saves) even when there is no content to show instead.
  close_collections_menu(overlay);
  if (!overlay.info) {
    write_std_error(kInfoContentMissingLine);
    return;
  }
  if (overlay.info_panel_open) {
    overlay.info_panel_open = false;
    let_input_through(overlay.window, true);
  } else {
    lay_out_info_panel(overlay.info_panel, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    overlay.info_panel_open = true;
    let_input_through(overlay.window, false);
    SetForegroundWindow(overlay.window);
    SetFocus(overlay.window);
  }
  paint_overlay(overlay);
}

void close_info_panel(OverlayState& overlay) {
  if (overlay.info_panel_open) toggle_info_panel(overlay);
}

bool handle_info_panel_message(OverlayState& overlay, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam) {
  if (!overlay.info_panel_open || !overlay.info) return false;
  const InfoPages pages{*overlay.info, overlay.info_index};
  InfoPanelState& state = overlay.info_panel;
  switch (message) {
    case WM_KEYDOWN:
      apply(overlay, info_panel_key(state, pages, static_cast<std::uint32_t>(wparam)));
      return true;
    case WM_CHAR:
      apply(overlay, info_panel_char(state, static_cast<std::uint32_t>(wparam)));
      return true;
    case WM_LBUTTONDOWN:
      // The overlay covers the screen from its origin: client points are screen points.
      apply(overlay, info_panel_click(state, pages, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)));
      return true;
    case WM_MOUSEWHEEL:
      apply(overlay, info_panel_wheel(state, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam),
                                      GET_WHEEL_DELTA_WPARAM(wparam)));
      return true;
    default:
      return false;
  }
}

}  // namespace pickwise
