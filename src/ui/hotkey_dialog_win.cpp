#include <windows.h>
#include <commctrl.h>

#include "process/system_library_win.h"
#include "text/wide_text.h"
#include "ui/dpi_scale.h"
#include "ui/hotkey_dialog.h"
#include "ui/hotkey_dialog_layout.h"

namespace pickwise {

namespace {

constexpr wchar_t kClassName[] = L"PickwiseSettings";
constexpr DWORD kDialogExStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
constexpr DWORD kDialogStyle = WS_POPUPWINDOW | WS_DLGFRAME;

struct ControlClass {
  const wchar_t* name;
  DWORD style;
};

ControlClass control_class(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::hotkey: return {HOTKEY_CLASSW, WS_BORDER | WS_TABSTOP};
    case DialogControlKind::default_button: return {L"BUTTON", BS_DEFPUSHBUTTON};
    case DialogControlKind::button: return {L"BUTTON", BS_PUSHBUTTON};
    case DialogControlKind::label: break;
  }
  return {L"STATIC", 0};
}

// Each control gets a font of its own, at the dialog's scale; the dialog deletes them as it
// goes.
HFONT create_control_font(UINT dpi) {
  return CreateFontW(scale_to_dpi(-15, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"Segoe UI");
}

void set_control_font(HWND control, UINT dpi) {
  HFONT old = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (HFONT font = create_control_font(dpi)) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old) DeleteObject(old);
}

// The controls are laid out for 100 % and placed at the dialog's own scale: the program is
// aware of each monitor's DPI, so Windows scales only the frame and the caption.
void create_controls(HotkeyDialog& dialog, HWND window, UINT dpi) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  dialog.controls.clear();
  for (const DialogControl& control : hotkey_dialog_controls()) {
    const ControlClass cls = control_class(control.kind);
    const Rect r = scale_to_dpi(control.rect, dpi);
    // A label's id of -1 is the conventional "no id" of static controls.
    HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id));
    HWND child = CreateWindowExW(0, cls.name, widen(control.text).c_str(), WS_CHILD | WS_VISIBLE | cls.style, r.x, r.y,
                                 r.w, r.h, window, id, instance, nullptr);
    dialog.controls.push_back(child);
    if (child) set_control_font(child, dpi);  // one not created is skipped silently
  }
  for (std::size_t i = 0; i < kHotkeyOrder.size(); ++i) {
    SendDlgItemMessageW(window, kHotkeyControlIds[i], HKM_SETHOTKEY,
                        hotkey_control_value(dialog.snapshot.*kHotkeyOrder[i]), 0);
  }
}

// Moved to a monitor of another scale: every control to its place and font there.
void place_controls(const HotkeyDialog& dialog, UINT dpi) {
  const std::vector<DialogControl> controls = hotkey_dialog_controls();
  for (std::size_t i = 0; i < controls.size() && i < dialog.controls.size(); ++i) {
    HWND child = dialog.controls[i];
    if (!child) continue;
    const Rect r = scale_to_dpi(controls[i].rect, dpi);
    SetWindowPos(child, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
    set_control_font(child, dpi);
  }
}

// The window's size at `dpi`: 465 × 305 at 100 %; at another scale its client area, as it
// is at 100 %, scaled, inside the frame and caption Windows draws at that scale.
SIZE window_size(UINT dpi) {
  RECT frame{};
  if (dpi == kBaseDpi || !AdjustWindowRectExForDpi(&frame, kDialogStyle, FALSE, kDialogExStyle, kBaseDpi)) {
    return {scale_to_dpi(kHotkeyDialogWidth, dpi), scale_to_dpi(kHotkeyDialogHeight, dpi)};
  }
  const LONG client_width = kHotkeyDialogWidth - (frame.right - frame.left);
  const LONG client_height = kHotkeyDialogHeight - (frame.bottom - frame.top);
  RECT scaled{0, 0, scale_to_dpi(client_width, dpi), scale_to_dpi(client_height, dpi)};
  if (!AdjustWindowRectExForDpi(&scaled, kDialogStyle, FALSE, kDialogExStyle, dpi)) {
    return {scale_to_dpi(kHotkeyDialogWidth, dpi), scale_to_dpi(kHotkeyDialogHeight, dpi)};
  }
  return {scaled.right - scaled.left, scaled.bottom - scaled.top};
}

Rect window_rect(UINT dpi) {
  const SIZE size = window_size(dpi);
  return hotkey_dialog_rect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), size.cx, size.cy);
}

BOOL CALLBACK delete_control_font(HWND child, LPARAM) {
  if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0))) {
    SendMessageW(child, WM_SETFONT, 0, FALSE);
    DeleteObject(font);
  }
  return TRUE;
}

// The four controls into the pending slot, then the owner is told. Nothing is checked:
// an empty control switches its action off, and two actions may share a combination.
void save(const HotkeyDialog& dialog, HWND window) {
  Hotkeys chosen;
  for (std::size_t i = 0; i < kHotkeyOrder.size(); ++i) {
    const LRESULT value = SendDlgItemMessageW(window, kHotkeyControlIds[i], HKM_GETHOTKEY, 0, 0);
    chosen.*kHotkeyOrder[i] = hotkey_from_control_value(static_cast<std::uint32_t>(value));
  }
  if (dialog.pending) dialog.pending->put(chosen);
  PostMessageW(dialog.owner, dialog.saved_message, 0, 0);
}

LRESULT CALLBACK dialog_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wparam, lparam);
  }
  auto* dialog = reinterpret_cast<HotkeyDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!dialog) return DefWindowProcW(window, message, wparam, lparam);

  switch (message) {
    case WM_CREATE: create_controls(*dialog, window, GetDpiForWindow(window)); return 0;
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      place_controls(*dialog, LOWORD(wparam));
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
        case kSaveButtonId:
          save(*dialog, window);
          DestroyWindow(window);
          break;
        case IDCANCEL:
        case kCancelButtonId: DestroyWindow(window); break;
        default: break;
      }
      return 0;
    case WM_ACTIVATE:
      // Like any dialog, the keyboard comes back to the control the user left.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) dialog->focus = focus;
      } else {
        const bool kept = dialog->focus && IsChild(window, dialog->focus);
        SetFocus(kept ? dialog->focus : GetDlgItem(window, kHotkeyControlIds[0]));
      }
      return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY:
      EnumChildWindows(window, delete_control_font, 0);
      dialog->controls.clear();
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      if (dialog->window == window) {
        dialog->window = nullptr;
        if (dialog->closed) dialog->closed();
      }
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void open_hotkey_dialog(HotkeyDialog& dialog, HWND owner, const Hotkeys& current) {
  dialog.owner = owner;
  if (dialog.window) {
    SetForegroundWindow(dialog.window);
    return;
  }
  dialog.snapshot = current;
  dialog.focus = nullptr;

  // comctl32.dll is not a known system DLL: looked up (the manifest's version 6) rather than
  // imported, so that no copy beside the program is loaded.
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_HOTKEY_CLASS;
  if (auto init = system_function<decltype(&InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx")) {
    init(&controls);
  }

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = 0;
  window_class.lpfnWndProc = dialog_window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);  // registered already at a second opening

  // Sized for the scale of the system first, then for the monitor it opened on, should that
  // differ (the controls were placed for the latter already).
  const UINT system_dpi = GetDpiForSystem();
  const Rect r = window_rect(system_dpi);
  HWND window = CreateWindowExW(kDialogExStyle, kClassName, widen("Pickwise · Raccourcis").c_str(), kDialogStyle, r.x,
                                r.y, r.w, r.h, nullptr, nullptr, instance, &dialog);
  if (!window) return;
  dialog.window = window;
  if (const UINT dpi = GetDpiForWindow(window); dpi != system_dpi) {
    const Rect fitted = window_rect(dpi);
    SetWindowPos(window, nullptr, fitted.x, fitted.y, fitted.w, fitted.h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  // The keyboard starts in the first hotkey control, as in any dialog.
  SetFocus(GetDlgItem(window, kHotkeyControlIds[0]));
}

void close_hotkey_dialog(HotkeyDialog& dialog) {
  if (dialog.window) DestroyWindow(dialog.window);
}

}  // namespace pickwise
