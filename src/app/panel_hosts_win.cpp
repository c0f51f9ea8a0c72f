#include <windows.h>

#include "app/overlay_state.h"

namespace pickwise {

namespace {

// One way in for both panels: the overlay stops letting input through and takes the
// keyboard.
void take_overlay_input(HWND window) {
  let_input_through(window, false);
  SetForegroundWindow(window);
  SetFocus(window);
}

}  // namespace

MenuHost menu_host(OverlayState& overlay) {
  return MenuHost{
      overlay.collections,
      overlay.menu_icons,
      *overlay.shared,
      overlay.hotkeys.pick,
      [&overlay] { close_info_panel(overlay.info_panel, info_panel_host(overlay)); },
      [&overlay] { take_overlay_input(overlay.window); },
      [&overlay] { let_input_through(overlay.window, true); },
      [&overlay] { paint_overlay(overlay); },
      [&overlay](const std::vector<std::string>& filter) {
        overlay.saved_filter = filter;
        save_settings(overlay.data_dir, overlay.hotkeys, overlay.saved_filter);
      },
  };
}

InfoPanelHost info_panel_host(OverlayState& overlay) {
  return InfoPanelHost{
      overlay.info ? &*overlay.info : nullptr,
      overlay.info_index,
      [&overlay] { close_collections_menu(overlay.menu, menu_host(overlay)); },
      [&overlay] { take_overlay_input(overlay.window); },
      [&overlay] { let_input_through(overlay.window, true); },
      [&overlay] { paint_overlay(overlay); },
  };
}

}  // namespace pickwise
