#include <windows.h>

#include <cwchar>
#include <utility>

#include "app/overlay_state.h"

namespace pickwise {

namespace {

bool belongs_to_pickwise(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// Another program's window, but not the shell's taskbar, notification area or desktop: a
// player reaching the tray icon passes through those, and Alt+F4 on the taskbar would offer
// to shut Windows down.
bool can_take_keyboard_back(HWND window) {
  if (!window || belongs_to_pickwise(window) || window == GetShellWindow() || window == GetDesktopWindow()) {
    return false;
  }
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  for (const wchar_t* shell : {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"NotifyIconOverflowWindow", L"WorkerW"}) {
    if (std::wcscmp(name, shell) == 0) return false;
  }
  return true;
}

// One way in for both panels: the overlay stops letting input through and takes the
// keyboard from whichever program had it. When the window in front cannot have it back
// (the overlay itself after the tray menu, the taskbar after a tray double-click), the last
// one noted will. When one panel takes over from the other, the window noted for the first
// stays.
void take_overlay_input(OverlayState& overlay) {
  HWND front = GetForegroundWindow();
  if (can_take_keyboard_back(front)) {
    overlay.last_front_window = front;
    overlay.keyboard_owner = front;
  } else if (!overlay.keyboard_owner) {
    overlay.keyboard_owner = overlay.last_front_window;
  }
  let_input_through(overlay.window, false);
  SetForegroundWindow(overlay.window);
  SetFocus(overlay.window);
}

// The one way out: input goes through again and the keyboard returns to the window that
// had it, if that window still exists and the user has not moved to another program
// meanwhile.
void give_back_overlay_input(OverlayState& overlay) {
  let_input_through(overlay.window, true);
  HWND owner = std::exchange(overlay.keyboard_owner, nullptr);
  if (owner && IsWindow(owner) && !can_take_keyboard_back(GetForegroundWindow())) SetForegroundWindow(owner);
}

}  // namespace

void note_window_in_front(OverlayState& overlay) {
  HWND front = GetForegroundWindow();
  if (can_take_keyboard_back(front)) overlay.last_front_window = front;
}

MenuHost menu_host(OverlayState& overlay) {
  return MenuHost{
      overlay.collections,
      *overlay.shared,
      [&overlay] {
        // The information panel hands the overlay's input straight over to the menu.
        InfoPanelHost handing_over = info_panel_host(overlay);
        handing_over.give_back_input = [] {};
        close_info_panel(overlay.info_panel, handing_over);
      },
      [&overlay] { take_overlay_input(overlay); },
      [&overlay] { give_back_overlay_input(overlay); },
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
      [&overlay] {
        // The menu hands the overlay's input straight over to the panel, when there is a
        // panel to open; without content the keyboard goes back as the menu closes.
        MenuHost handing_over = menu_host(overlay);
        if (overlay.info) handing_over.give_back_input = [] {};
        close_collections_menu(overlay.menu, handing_over);
      },
      [&overlay] { take_overlay_input(overlay); },
      [&overlay] { give_back_overlay_input(overlay); },
      [&overlay] { paint_overlay(overlay); },
  };
}

}  // namespace pickwise
