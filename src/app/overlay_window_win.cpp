#include <windows.h>

#include "app/overlay_state.h"
#include "overlay/hotkeys.h"
#include "overlay/overlay_messages.h"
#include "overlay/tray.h"
#include "process/process_win.h"
#include "ui/hotkey_dialog.h"
#include "update/updater_win.h"

namespace pickwise {

namespace {

constexpr DWORD kOverlayExStyle = WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED |
                                  WS_EX_NOACTIVATE;
static_assert(kOverlayExStyle == 0x080800A8);
constexpr DWORD kOverlayStyle = WS_POPUP | WS_VISIBLE;
static_assert(kOverlayStyle == 0x90000000);

// The installer ends the process itself on success: the tray icon goes first, so no dead
// icon stays in the notification area.
void start_update_install(OverlayState& overlay) {
  HWND window = overlay.window;
  pickwise::start_update_install(
      overlay.updates, [window] { PostMessageW(window, WM_APP_REFRESH, 0, 0); }, [window] { delete_tray_icon(window); });
}

void quit() { PostQuitMessage(0); }

// While the dialog is open the overlay lets go of its hotkeys: a combination they hold then
// reaches the dialog's controls (typed there, Ctrl+Maj+Q would otherwise quit), and two
// actions can trade theirs. However the dialog closes, the hotkeys as they stand come back;
// after a save the new ones replace them as the saved message arrives.
void open_hotkey_settings(OverlayState& overlay) {
  HotkeyDialog& dialog = overlay.hotkey_dialog;
  if (!dialog.window) {
    unregister_hotkeys(overlay.window);
    dialog.closed = [&overlay] { register_hotkeys(overlay.window, overlay.hotkeys); };
  }
  open_hotkey_dialog(dialog, overlay.window, overlay.hotkeys);
  if (!dialog.window) register_hotkeys(overlay.window, overlay.hotkeys);  // it could not be created
}

void run_tray_command(OverlayState& overlay, std::uint32_t id) {
  switch (id) {
    case kCommandCollections: toggle_collections_menu(overlay.menu, menu_host(overlay)); break;
    case kCommandToggleFrames: toggle_frames(overlay); break;
    case kCommandHotkeySettings: open_hotkey_settings(overlay); break;
    case kCommandQuit: quit(); break;
    case kCommandInfoPanel: toggle_info_panel(overlay.info_panel, info_panel_host(overlay)); break;
    case kCommandInstallUpdate: start_update_install(overlay); break;
    default: break;
  }
}

void run_hotkey(OverlayState& overlay, WPARAM id) {
  switch (id) {
    case kHotkeyQuit: quit(); break;
    case kHotkeyPick: toggle_collections_menu(overlay.menu, menu_host(overlay)); break;
    case kHotkeyToggle: toggle_frames(overlay); break;
    case kHotkeyGuide: toggle_info_panel(overlay.info_panel, info_panel_host(overlay)); break;
    default: break;
  }
}

void show_tray_popup(OverlayState& overlay) {
  TrayMenuInputs in;
  {
    std::lock_guard lock(overlay.shared->mutex);
    in.frames_hidden = overlay.shared->frames_hidden;
    in.filter = overlay.shared->filter;
  }
  in.update_version = available_update_version(*overlay.updates);
  in.hotkeys = overlay.hotkeys;
  note_window_in_front(overlay);
  show_tray_menu(overlay.window, tray_menu_entries(in));
}

// The tray icon follows the update state: badge and tooltip when a version is offered.
// With OVERLAY_DEBUG, the new tooltip and the updater's status text are written as they
// change.
void refresh_tray_for_updates(OverlayState& overlay) {
  const auto available = available_update_version(*overlay.updates);
  const bool debug = env_present("OVERLAY_DEBUG");
  overlay.tray_version.refresh(available, [&](const std::optional<std::string>& version) {
    overlay.tray.change(make_tray_icon(version.has_value()), tray_tip(version));
    if (debug) write_std_output("tray tip: " + tray_tip(version) + "\n");
  });
  auto status = update_status_text(*overlay.updates);
  if (status != overlay.update_status_written) {
    if (debug && status) write_std_output("update status: " + *status + "\n");
    overlay.update_status_written = std::move(status);
  }
}

void adopt_pending_hotkeys(OverlayState& overlay) {
  const std::optional<Hotkeys> hotkeys = overlay.pending_hotkeys->take();
  if (!hotkeys) return;
  const RefusedHotkeys refused = register_hotkeys(overlay.window, *hotkeys);
  // A refused hotkey is kept all the same: the next start tries it again.
  overlay.hotkeys = *hotkeys;
  save_settings(overlay.data_dir, overlay.hotkeys, overlay.saved_filter);
  if (const auto notice = refused_hotkeys_notice(overlay.hotkeys, refused)) show_tray_notice(overlay.window, *notice);
}

void clear_detections(OverlayState& overlay) {
  std::lock_guard lock(overlay.shared->mutex);
  overlay.shared->detections.clear();
}

LRESULT CALLBACK overlay_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wparam, lparam);
  }
  auto* overlay = reinterpret_cast<OverlayState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!overlay) return DefWindowProcW(window, message, wparam, lparam);
  if (message == taskbar_created_message() && message != 0) {
    // Explorer restarted and dropped every notification entry.
    overlay->tray.add_again();
    return 0;
  }

  if (handle_info_panel_message(overlay->info_panel, info_panel_host(*overlay), message, wparam, lparam)) return 0;
  switch (message) {
    case WM_KEYDOWN:
      if (!overlay->info_panel.open && wparam == VK_ESCAPE && overlay->menu_open()) {
        toggle_collections_menu(overlay->menu, menu_host(*overlay));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (!overlay->info_panel.open && overlay->menu_open()) {
        collections_menu_left_button_down(overlay->menu, menu_host(*overlay), lparam);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (overlay->menu_open()) collections_menu_mouse_move(overlay->menu, menu_host(*overlay), lparam);
      return 0;
    case WM_COMMAND: {
      const std::uint32_t id = LOWORD(wparam);
      if (id >= kCommandCollections && id <= kCommandInstallUpdate) {
        run_tray_command(*overlay, id);
        return 0;
      }
      break;
    }
    case WM_HOTKEY:
      if (wparam >= kHotkeyQuit && wparam <= kHotkeyGuide) {
        run_hotkey(*overlay, wparam);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Alt+F4 while a panel has the keyboard closes that panel, as Échap does; only with
      // none open does a close end the overlay, and Pickwise with it.
      if (overlay->menu_open() || overlay->info_panel.open) {
        close_collections_menu(overlay->menu, menu_host(*overlay));
        close_info_panel(overlay->info_panel, info_panel_host(*overlay));
        return 0;
      }
      break;
    case WM_DESTROY:
      quit();
      return 0;
    case WM_APP_REFRESH:
      // Every two seconds at least (the resource readings): the game is most likely in front.
      note_window_in_front(*overlay);
      refresh_tray_for_updates(*overlay);
      paint_overlay(*overlay);
      return 0;
    case WM_APP_INPUT:
      clear_detections(*overlay);
      paint_overlay(*overlay);
      return 0;
    case WM_APP_TRAY: {
      const UINT mouse = LOWORD(lparam);
      if (mouse == WM_CONTEXTMENU || mouse == WM_RBUTTONUP) {
        show_tray_popup(*overlay);
        return 0;
      }
      if (mouse == WM_LBUTTONDBLCLK) {
        toggle_collections_menu(overlay->menu, menu_host(*overlay));
        return 0;
      }
      break;
    }
    case WM_APP_HOTKEYS:
      adopt_pending_hotkeys(*overlay);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void let_input_through(HWND window, bool through) {
  constexpr LONG_PTR kPassInput = WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, through ? style | kPassInput : style & ~kPassInput);
}

void toggle_frames(OverlayState& overlay) {
  {
    std::lock_guard lock(overlay.shared->mutex);
    overlay.shared->frames_hidden = !overlay.shared->frames_hidden;
  }
  paint_overlay(overlay);
}

HWND create_overlay_window(OverlayState& overlay, std::int32_t width, std::int32_t height) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = 0;
  window_class.lpfnWndProc = overlay_window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = L"PickwiseOverlay";
  RegisterClassExW(&window_class);  // a class left from an earlier run is fine
  return CreateWindowExW(kOverlayExStyle, L"PickwiseOverlay", L"Pickwise", kOverlayStyle, 0, 0, width, height,
                         nullptr, nullptr, instance, &overlay);
}

}  // namespace pickwise
