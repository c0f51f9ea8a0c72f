#include <windows.h>

#include <mutex>

#include "menu/collections_menu.h"
#include "menu/menu_drawing.h"
#include "menu/menu_input.h"
#include "menu/menu_text_win.h"
#include "info/info_overlay_win.h"
#include "app/overlay_state.h"
#include "data/hotkey_label.h"

namespace pickwise {

namespace {

void open_collections_menu(OverlayState& overlay) {
  close_info_panel(overlay);
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  overlay.menu_layout = layout_collections_menu(overlay.collections, width, height);
  overlay.hovered_row.reset();
  let_input_through(overlay.window, false);
  SetForegroundWindow(overlay.window);
  SetFocus(overlay.window);
  paint_overlay(overlay);
}

}  // namespace

void close_collections_menu(OverlayState& overlay) {
  if (!overlay.menu_layout) return;
  overlay.menu_layout.reset();
  overlay.hovered_row.reset();
  let_input_through(overlay.window, true);
  {
    std::lock_guard lock(overlay.shared->mutex);
    overlay.saved_filter = overlay.shared->filter;
  }
  save_settings(overlay.data_dir, overlay.hotkeys, overlay.saved_filter);
  paint_overlay(overlay);
}

void toggle_collections_menu(OverlayState& overlay) {
  if (overlay.menu_layout) {
    close_collections_menu(overlay);
  } else {
    open_collections_menu(overlay);
  }
}

void collections_menu_mouse_move(OverlayState& overlay, std::int64_t lparam) {
  if (!overlay.menu_layout) return;
  const ScreenPoint at = point_from_lparam(lparam);
  if (update_menu_hover(overlay.hovered_row, menu_hit_test(at.x, at.y, *overlay.menu_layout))) paint_overlay(overlay);
}

void collections_menu_left_button_down(OverlayState& overlay, std::int64_t lparam) {
  if (!overlay.menu_layout) return;
  const ScreenPoint at = point_from_lparam(lparam);
  const MenuHit hit = menu_hit_test(at.x, at.y, *overlay.menu_layout);
  switch (click_menu(hit, overlay.collections, *overlay.shared)) {
    case MenuClickOutcome::repaint: paint_overlay(overlay); break;
    case MenuClickOutcome::close: close_collections_menu(overlay); break;
    case MenuClickOutcome::nothing: break;
  }
}

void draw_collections_menu(OverlayState& overlay, OverlayBitmap& bitmap) {
  if (!overlay.menu_layout) return;
  std::vector<std::string> filter;
  {
    std::lock_guard lock(overlay.shared->mutex);
    filter = overlay.shared->filter;
  }
  const MenuView view{*overlay.menu_layout, overlay.collections, filter, overlay.hovered_row, overlay.menu_icons,
                      hotkey_label(overlay.hotkeys.pick.mods, overlay.hotkeys.pick.vk)};
  PixelBuffer pixels{bitmap.width, bitmap.height, bitmap.pixels};
  draw_menu_pixels(pixels, view);
  {
    const auto text = open_menu_text(bitmap.dc);
    for (const MenuText& t : menu_texts(view)) text->draw(t);
  }
  make_opaque(pixels, overlay.menu_layout->panel);
}

}  // namespace pickwise
