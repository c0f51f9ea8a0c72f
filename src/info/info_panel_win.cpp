#include <windows.h>
#include <windowsx.h>

#include "info/info_overlay_win.h"
#include "process/process_win.h"

namespace pickwise {
namespace {

static_assert(kInfoKeyBack == VK_BACK && kInfoKeyTab == VK_TAB && kInfoKeyEscape == VK_ESCAPE);
static_assert(kInfoKeyPageUp == VK_PRIOR && kInfoKeyPageDown == VK_NEXT);
static_assert(kInfoKeyLeft == VK_LEFT && kInfoKeyUp == VK_UP && kInfoKeyRight == VK_RIGHT && kInfoKeyDown == VK_DOWN);

void apply(InfoPanelState& state, const InfoPanelHost& host, InfoPanelAction action) {
  if (action == InfoPanelAction::toggle) {
    toggle_info_panel(state, host);
  } else if (action == InfoPanelAction::repaint) {
    host.repaint();
  }
}

}  // namespace

void toggle_info_panel(InfoPanelState& state, const InfoPanelHost& host) {
  host.close_other_panel();
  if (!host.content) {
    write_std_error(kInfoContentMissingLine);
    return;
  }
  if (state.open) {
    state.open = false;
    host.give_back_input();
  } else {
    host.take_input();
    lay_out_info_panel(state, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    state.open = true;
  }
  host.repaint();
}

void close_info_panel(InfoPanelState& state, const InfoPanelHost& host) {
  if (state.open) toggle_info_panel(state, host);
}

bool handle_info_panel_message(InfoPanelState& state, const InfoPanelHost& host, std::uint32_t message,
                               std::uintptr_t wparam, std::intptr_t lparam) {
  if (!state.open || !host.content) return false;
  const InfoPages pages{*host.content, host.index};
  switch (message) {
    case WM_KEYDOWN:
      apply(state, host, info_panel_key(state, pages, static_cast<std::uint32_t>(wparam)));
      return true;
    case WM_CHAR:
      apply(state, host, info_panel_char(state, static_cast<std::uint32_t>(wparam)));
      return true;
    case WM_LBUTTONDOWN:
      // The overlay covers the screen from its origin: client points are screen points.
      apply(state, host, info_panel_click(state, pages, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)));
      return true;
    case WM_MOUSEWHEEL:
      apply(state, host, info_panel_wheel(state, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam),
                                          GET_WHEEL_DELTA_WPARAM(wparam)));
      return true;
    default:
      return false;
  }
}

}  // namespace pickwise
