#include <windows.h>

#include <mutex>

#include "menu/collections_menu.h"
#include "menu/menu_input.h"

namespace pickwise {

namespace {

void open_collections_menu(CollectionsMenuState& menu, const MenuHost& host) {
  host.close_other_panel();
  host.take_input();
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  menu.layout = layout_collections_menu(host.collections, width, height);
  menu.hovered_row.reset();
  host.repaint();
}

}  // namespace

void close_collections_menu(CollectionsMenuState& menu, const MenuHost& host) {
  if (!menu.layout) return;
  menu.layout.reset();
  menu.hovered_row.reset();
  host.give_back_input();
  std::vector<std::string> filter;
  {
    std::lock_guard lock(host.shared.mutex);
    filter = host.shared.filter;
  }
  host.save_filter(filter);
  host.repaint();
}

void toggle_collections_menu(CollectionsMenuState& menu, const MenuHost& host) {
  if (menu.layout) {
    close_collections_menu(menu, host);
  } else {
    open_collections_menu(menu, host);
  }
}

void collections_menu_mouse_move(CollectionsMenuState& menu, const MenuHost& host, std::int64_t lparam) {
  if (!menu.layout) return;
  const ScreenPoint at = point_from_lparam(lparam);
  if (update_menu_hover(menu.hovered_row, menu_hit_test(at.x, at.y, *menu.layout))) host.repaint();
}

void collections_menu_left_button_down(CollectionsMenuState& menu, const MenuHost& host, std::int64_t lparam) {
  if (!menu.layout) return;
  const ScreenPoint at = point_from_lparam(lparam);
  const MenuHit hit = menu_hit_test(at.x, at.y, *menu.layout);
  switch (click_menu(hit, host.collections, host.shared)) {
    case MenuClickOutcome::repaint: host.repaint(); break;
    case MenuClickOutcome::close: close_collections_menu(menu, host); break;
    case MenuClickOutcome::nothing: break;
  }
}

}  // namespace pickwise
