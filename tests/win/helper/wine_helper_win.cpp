// pickwise-wine-helper: what the Wine tests do to a running Pickwise.exe that a user would
// do with the keyboard or the mouse (Wine delivers hotkeys only to a focused window).
//   pickwise-wine-helper hotkey ID             posts WM_HOTKEY ID to the overlay window
//   pickwise-wine-helper command ID            posts WM_COMMAND ID (a tray menu choice)
//   pickwise-wine-helper dismiss-box CAPTION   prints the text of a message box with that
//                                              caption, then presses its OK button
//   pickwise-wine-helper wait-box CAPTION      waits for a message box with that caption
//   pickwise-wine-helper set-pack EXE FILE     replaces the data pack carried by EXE
//   pickwise-wine-helper tray-icon             prints whether the overlay's tray icon is there
//                                              ("present" or "absent")
//   pickwise-wine-helper drop-tray-icon        removes the overlay's tray icon, as an Explorer
//                                              restart does
//   pickwise-wine-helper taskbar-created       sends the overlay "TaskbarCreated", as a newly
//                                              started Explorer does
//   pickwise-wine-helper wait-closed           waits until no overlay window is left
//   pickwise-wine-helper dialog-type ID MODS VK  clicks the hotkey settings dialog's control ID
//                                              and types the combination (MOD_* bits, virtual key)
//   pickwise-wine-helper dialog-read ID        prints the hotkey of the dialog's control ID
//                                              (HKM_GETHOTKEY, hexadecimal)
//   pickwise-wine-helper dialog-click ID       clicks the dialog's button ID, waits for it to close
//   pickwise-wine-helper dialog-key VK         presses a key in the dialog, waits for it to close
//   pickwise-wine-helper dialog-close          the dialog's close box (SC_CLOSE), waits for it to close
//   pickwise-wine-helper dialog-fits           prints the display's DPI, the dialog's client
//                                              size and its controls (id, place, size, text);
//                                              fails when one is not inside the client area
//   pickwise-wine-helper hotkey-taken MODS VK  prints "taken" when another registration of the
//                                              combination is refused, else "free"
//   pickwise-wine-helper cursor X Y            moves the mouse pointer to X, Y
//   pickwise-wine-helper click X Y             moves the pointer there and clicks the left button
//   pickwise-wine-helper key VK                presses and releases a key (a virtual-key code)
//   pickwise-wine-helper badges LINES OUT      draws the status badge of every UTF-8 line of the
//                                              file LINES as the overlay draws it, on a strip as
//                                              wide as the screen, into OUT-1.png, OUT-2.png, ...
//   pickwise-wine-helper post-key VK           posts WM_KEYDOWN VK
//   pickwise-wine-helper type TEXT             posts WM_CHAR for each UTF-16 unit of TEXT,
//                                              where \uXXXX stands for that unit
//   pickwise-wine-helper post-click X Y        posts WM_LBUTTONDOWN at the client point
//   pickwise-wine-helper wheel X Y DELTA       posts WM_MOUSEWHEEL at the screen point
//   pickwise-wine-helper game-window X Y       a window standing in for the game, at X, Y and
//                                              in front; it prints "key VK" for each key
//                                              pressed and "close" when it is closed, then ends
//   pickwise-wine-helper front CLASS           waits for a window of that class to be in front
//   pickwise-wine-helper activate CLASS        puts the window of that class in front, as a click
//                                              on it does
//   pickwise-wine-helper chord VK...           presses the keys in order, releases them backwards
//   pickwise-wine-helper tray-pick N           opens the tray icon's menu and chooses its Nth item
//                                              with the keyboard
// Each waits up to 20 s for its window; exit code 0 on success, 1 on failure.
// Started with PICKWISE_UPDATED set (the way the updater restarts the
// program), it writes "PICKWISE_UPDATED=VALUE arguments=N" to restart-report.txt beside
// itself, N counting the arguments its command line carried.
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/png_write.h"
#include "draw/gdi_text.h"
#include "overlay/overlay_picture.h"
#include "app/overlay_state.h"
#include "app/pack_resource.h"
#include "overlay/overlay_messages.h"
#include "text/wide_text.h"

namespace {

using pickwise::narrow;

void out(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int fail(const std::string& message) {
  out("pickwise-wine-helper: " + message + "\n");
  return 1;
}

// Polls every 100 ms for up to 20 s.
template <class Done>
bool wait_until(Done done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return false;
}

template <class Find>
HWND wait_for(Find find) {
  HWND found = nullptr;
  wait_until([&] { return (found = find()) != nullptr; });
  return found;
}

HWND overlay_window() {
  return wait_for([] { return FindWindowW(L"PickwiseOverlay", nullptr); });
}

int post(UINT message, WPARAM id) {
  HWND window = overlay_window();
  if (!window) return fail("no PickwiseOverlay window");
  return PostMessageW(window, message, id, 0) ? 0 : fail("post failed");
}

int post(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = overlay_window();
  if (!window) return fail("no PickwiseOverlay window");
  return PostMessageW(window, message, wparam, lparam) ? 0 : fail("post failed");
}

LPARAM point(const std::wstring& x, const std::wstring& y) {
  return MAKELPARAM(static_cast<WORD>(std::wcstol(x.c_str(), nullptr, 10)),
                    static_cast<WORD>(std::wcstol(y.c_str(), nullptr, 10)));
}

// The text's UTF-16 units, \uXXXX escapes decoded (the shell's locale may not carry accents).
std::wstring unescape(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u') {
      out += static_cast<wchar_t>(std::wcstoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      i += 5;
    } else {
      out += text[i];
    }
  }
  return out;
}

int type_text(const std::wstring& text) {
  for (wchar_t unit : unescape(text)) {
    if (int status = post(WM_CHAR, unit, 1)) return status;
  }
  return 0;
}

int dismiss_box(const std::wstring& caption, bool dismiss) {
  HWND box = wait_for([&] { return FindWindowW(L"#32770", caption.c_str()); });
  if (!box) return fail("no message box");
  if (!dismiss) return 0;
  // The message box's text is the static control 0xFFFF.
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  out(narrow(text) + "\n");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return 0;
}

// The overlay's tray icon (id 1 of its window), as the shell knows it.
NOTIFYICONDATAW overlay_tray_icon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  return data;
}

int tray_icon(const std::wstring& action) {
  HWND window = overlay_window();
  if (!window) return fail("no PickwiseOverlay window");
  NOTIFYICONDATAW data = overlay_tray_icon(window);
  if (action == L"tray-icon") {
    // Modifying nothing succeeds exactly when the shell holds the icon.
    out(Shell_NotifyIconW(NIM_MODIFY, &data) ? "present\n" : "absent\n");
    return 0;
  }
  if (action == L"drop-tray-icon") return Shell_NotifyIconW(NIM_DELETE, &data) ? 0 : fail("no tray icon to drop");
  const UINT created = RegisterWindowMessageW(L"TaskbarCreated");
  return created && PostMessageW(window, created, 0, 0) ? 0 : fail("post failed");
}

HWND settings_dialog() {
  return wait_for([] { return FindWindowW(L"PickwiseSettings", nullptr); });
}

// Control ID of the hotkey settings dialog; nothing, with the reason written, when either is missing.
HWND dialog_item(int id) {
  HWND dialog = settings_dialog();
  if (!dialog) {
    fail("no PickwiseSettings window");
    return nullptr;
  }
  HWND item = GetDlgItem(dialog, id);
  if (!item) fail("no control " + std::to_string(id));
  return item;
}

int wait_closed(HWND dialog) {
  const bool closed = wait_until([&] { return !IsWindow(dialog); });
  return closed ? 0 : fail("the dialog stayed open");
}

int send_inputs(std::vector<INPUT> inputs) {
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  return sent == inputs.size() ? 0 : fail("SendInput failed");
}

INPUT key_input(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// The keys pressed in order and released backwards, as a user types a combination.
int press_chord(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(key_input(key, false));
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(key_input(*key, true));
  return send_inputs(inputs);
}

// A left click at the middle of a window, with the mouse as a user moves it.
void click(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  const LONG x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((x * 65535 + width / 2) / (width - 1));
  input.mi.dy = static_cast<LONG>((y * 65535 + height / 2) / (height - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  INPUT down = input, up = input;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  send_inputs({input, down, up});
}

bool has_focus(HWND control) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info) && info.hwndFocus == control;
}

std::string hex(LRESULT value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

int dialog_type(int id, UINT mods, UINT vk) {
  HWND control = dialog_item(id);
  if (!control) return 1;
  click(control);
  if (!wait_until([&] { return has_focus(control); })) return fail("the control did not take the focus");
  std::vector<WORD> keys;
  if (mods & MOD_CONTROL) keys.push_back(VK_CONTROL);
  if (mods & MOD_SHIFT) keys.push_back(VK_SHIFT);
  if (mods & MOD_ALT) keys.push_back(VK_MENU);
  keys.push_back(static_cast<WORD>(vk));
  press_chord(keys);
  // What the control shows, in its own bits.
  WORD flags = 0;
  if (mods & MOD_CONTROL) flags |= HOTKEYF_CONTROL;
  if (mods & MOD_SHIFT) flags |= HOTKEYF_SHIFT;
  if (mods & MOD_ALT) flags |= HOTKEYF_ALT;
  const LPARAM expected = MAKEWORD(vk, flags);
  if (!wait_until([&] { return SendMessageW(control, HKM_GETHOTKEY, 0, 0) == expected; })) {
    return fail("the control holds " + hex(SendMessageW(control, HKM_GETHOTKEY, 0, 0)) + ", not " + hex(expected));
  }
  return 0;
}

int dialog_read(int id) {
  HWND control = dialog_item(id);
  if (!control) return 1;
  out(hex(SendMessageW(control, HKM_GETHOTKEY, 0, 0)) + "\n");
  return 0;
}

int dialog_click(int id) {
  HWND button = dialog_item(id);
  if (!button) return 1;
  HWND dialog = GetParent(button);
  click(button);
  return wait_closed(dialog);
}

int dialog_key(WORD vk) {
  HWND dialog = settings_dialog();
  if (!dialog) return fail("no PickwiseSettings window");
  send_inputs({key_input(vk, false), key_input(vk, true)});
  return wait_closed(dialog);
}

int dialog_close() {
  HWND dialog = settings_dialog();
  if (!dialog) return fail("no PickwiseSettings window");
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  return wait_closed(dialog);
}

// Read in the dialog's own pixels, whatever this process's DPI awareness.
int dialog_fits() {
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  HWND dialog = settings_dialog();
  if (!dialog) return fail("no PickwiseSettings window");
  RECT client{};
  GetClientRect(dialog, &client);
  out("dpi " + std::to_string(GetDpiForSystem()) + " client " + std::to_string(client.right) + "x" +
      std::to_string(client.bottom) + "\n");
  int outside = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    wchar_t text[128] = {};
    GetWindowTextW(child, text, 128);
    const bool inside = r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
    out(std::string(inside ? "control " : "outside: control ") + std::to_string(GetDlgCtrlID(child)) + " " +
        std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
        std::to_string(r.bottom - r.top) + " \"" + narrow(text) + "\"\n");
    outside += !inside;
  }
  return outside == 0 ? 0 : 1;
}

int hotkey_taken(UINT mods, UINT vk) {
  const bool free = RegisterHotKey(nullptr, 0x7100, mods, vk);
  if (free) UnregisterHotKey(nullptr, 0x7100);
  out(free ? "free\n" : "taken\n");
  return 0;
}

BOOL CALLBACK first_language(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
  *reinterpret_cast<WORD*>(found) = language;
  return FALSE;
}

int set_pack(const std::wstring& exe, const std::wstring& file) {
  std::ifstream in(file.c_str(), std::ios::binary);
  if (!in) return fail("cannot read the pack");
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
  if (HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
    EnumResourceLanguagesW(module, RT_RCDATA, MAKEINTRESOURCEW(PICKWISE_PACK_RESOURCE), first_language,
                           reinterpret_cast<LONG_PTR>(&language));
    FreeLibrary(module);
  }
  HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
  if (!update) return fail("cannot open the executable");
  const BOOL ok = UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(PICKWISE_PACK_RESOURCE), language,
                                  bytes.data(), static_cast<DWORD>(bytes.size()));
  if (!EndUpdateResourceW(update, !ok) || !ok) return fail("cannot replace the pack");
  return 0;
}

int wait_closed() {
  for (int i = 0; i < 200; ++i) {
    if (!FindWindowW(L"PickwiseOverlay", nullptr)) return 0;
    Sleep(100);
  }
  return fail("the overlay window is still there");
}

int report_restart(int argc) {
  wchar_t value[256] = {};
  GetEnvironmentVariableW(L"PICKWISE_UPDATED", value, 256);
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring report(exe);
  report.resize(report.find_last_of(L'\\') + 1);
  report += L"restart-report.txt";
  std::ofstream(report.c_str()) << "PICKWISE_UPDATED=" << narrow(value) << " arguments=" << argc - 1;
  return 0;
}

int move_cursor(int x, int y) { return SetCursorPos(x, y) ? 0 : fail("SetCursorPos failed"); }

int click(int x, int y) {
  if (move_cursor(x, y) != 0) return 1;
  Sleep(100);  // the move reaches the window under the pointer before the button does
  std::vector<INPUT> inputs(2);
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return send_inputs(inputs);
}

int press_key(WORD vk) {
  std::vector<INPUT> inputs(2);
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return send_inputs(inputs);
}

LRESULT CALLBACK game_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
      // The key, not its character: the modifiers of a hotkey that moved the keyboard away
      // in mid-press may still count as held here.
      out("key " + std::to_string(wparam) + "\n");
      return 0;
    case WM_CLOSE:
      out("close\n");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

int game_window(int x, int y) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = game_window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  window_class.lpszClassName = L"PickwiseTestGame";
  RegisterClassExW(&window_class);
  HWND window = CreateWindowExW(0, L"PickwiseTestGame", L"Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 320, 100,
                                nullptr, nullptr, window_class.hInstance, nullptr);
  if (!window) return fail("cannot create the game window");
  SetForegroundWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

std::wstring front_class() {
  wchar_t name[64] = {};
  if (HWND front = GetForegroundWindow()) GetClassNameW(front, name, 64);
  return name;
}

int wait_front(const std::wstring& class_name) {
  if (wait_until([&] { return front_class() == class_name; })) return 0;
  return fail("in front: \"" + narrow(front_class()) + "\", not " + narrow(class_name));
}

int activate(const std::wstring& class_name) {
  HWND window = wait_for([&] { return FindWindowW(class_name.c_str(), nullptr); });
  if (!window) return fail("no window of class " + narrow(class_name));
  SetForegroundWindow(window);
  return wait_front(class_name);
}

// The menu opens as a right click on the tray icon opens it; the item is then reached with
// the arrow key, as nothing is selected in a fresh popup menu.
int tray_pick(int position) {
  HWND window = overlay_window();
  if (!window) return fail("no PickwiseOverlay window");
  PostMessageW(window, pickwise::WM_APP_TRAY, pickwise::kTrayIconId, WM_RBUTTONUP);
  const auto menu_shown = [] {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu);
  };
  if (!wait_until(menu_shown)) return fail("the tray menu did not open");
  Sleep(300);  // the menu's own loop takes the keyboard once the menu is shown
  std::vector<INPUT> inputs;
  for (int i = 0; i < position; ++i) {
    inputs.push_back(key_input(VK_DOWN, false));
    inputs.push_back(key_input(VK_DOWN, true));
  }
  inputs.push_back(key_input(VK_RETURN, false));
  inputs.push_back(key_input(VK_RETURN, true));
  if (send_inputs(inputs) != 0) return 1;
  return wait_until([&] { return !menu_shown(); }) ? 0 : fail("the tray menu stayed open");
}

int draw_badges(const std::wstring& lines_file, const std::wstring& out_prefix) {
  std::ifstream in(lines_file.c_str(), std::ios::binary);
  if (!in) return fail("cannot read the lines");
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  constexpr std::int32_t kStrip = 120;
  auto bitmap = pickwise::create_overlay_bitmap(width, kStrip);
  if (!bitmap) return fail("cannot create the bitmap");
  pickwise::PixelBuffer pixels{width, kStrip, bitmap->pixels};
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::fill_n(bitmap->pixels, static_cast<std::size_t>(width) * kStrip, 0u);
    pickwise::TextBox box;
    {
      const auto text = pickwise::open_badge_text(bitmap->dc);
      box = pickwise::draw_status_badge(*text, line, width);
    }
    pickwise::make_opaque(pixels, box);
    pickwise::RgbaImage image{static_cast<std::uint32_t>(width), kStrip, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * kStrip * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * kStrip; ++i) {
      const std::uint32_t w = bitmap->pixels[i];
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8),
                                               static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 24)});
    }
    const auto png = pickwise::encode_png(image);
    if (!png || !pickwise::write_file(out_prefix + L"-" + std::to_wstring(n) + L".png", *png)) {
      return fail("cannot write the badge picture");
    }
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);
  if (GetEnvironmentVariableW(L"PICKWISE_UPDATED", nullptr, 0) > 0) return report_restart(argc);
  if (args.size() == 1 && args[0] == L"wait-closed") return wait_closed();
  if (args.size() == 2 && args[0] == L"hotkey") return post(WM_HOTKEY, std::wcstoul(args[1].c_str(), nullptr, 10));
  if (args.size() == 2 && args[0] == L"command") return post(WM_COMMAND, std::wcstoul(args[1].c_str(), nullptr, 10));
  if (args.size() == 2 && args[0] == L"dismiss-box") return dismiss_box(args[1], true);
  if (args.size() == 2 && args[0] == L"wait-box") return dismiss_box(args[1], false);
  if (args.size() == 3 && args[0] == L"set-pack") return set_pack(args[1], args[2]);
  if (args.size() == 1 && (args[0] == L"tray-icon" || args[0] == L"drop-tray-icon" || args[0] == L"taskbar-created")) {
    return tray_icon(args[0]);
  }
  const auto number = [&](std::size_t i) { return static_cast<UINT>(std::wcstoul(args[i].c_str(), nullptr, 0)); };
  const auto id = [&] { return static_cast<int>(number(1)); };
  if (args.size() == 4 && args[0] == L"dialog-type") return dialog_type(id(), number(2), number(3));
  if (args.size() == 2 && args[0] == L"dialog-read") return dialog_read(id());
  if (args.size() == 2 && args[0] == L"dialog-click") return dialog_click(id());
  if (args.size() == 2 && args[0] == L"dialog-key") return dialog_key(static_cast<WORD>(number(1)));
  if (args.size() == 1 && args[0] == L"dialog-close") return dialog_close();
  if (args.size() == 1 && args[0] == L"dialog-fits") return dialog_fits();
  if (args.size() == 3 && args[0] == L"hotkey-taken") return hotkey_taken(number(1), number(2));
  if (args.size() == 3 && args[0] == L"cursor") return move_cursor(_wtoi(args[1].c_str()), _wtoi(args[2].c_str()));
  if (args.size() == 3 && args[0] == L"click") return click(_wtoi(args[1].c_str()), _wtoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == L"key") return press_key(static_cast<WORD>(_wtoi(args[1].c_str())));
  if (args.size() == 3 && args[0] == L"badges") return draw_badges(args[1], args[2]);
  if (args.size() == 2 && args[0] == L"post-key") return post(WM_KEYDOWN, std::wcstoul(args[1].c_str(), nullptr, 0), 1);
  if (args.size() == 2 && args[0] == L"type") return type_text(args[1]);
  if (args.size() == 3 && args[0] == L"post-click") return post(WM_LBUTTONDOWN, MK_LBUTTON, point(args[1], args[2]));
  if (args.size() == 3 && args[0] == L"game-window") return game_window(_wtoi(args[1].c_str()), _wtoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == L"front") return wait_front(args[1]);
  if (args.size() == 2 && args[0] == L"activate") return activate(args[1]);
  if (args.size() >= 2 && args[0] == L"chord") {
    std::vector<WORD> keys;
    for (std::size_t i = 1; i < args.size(); ++i) keys.push_back(static_cast<WORD>(number(i)));
    return press_chord(keys);
  }
  if (args.size() == 2 && args[0] == L"tray-pick") return tray_pick(id());
  if (args.size() == 4 && args[0] == L"wheel") {
    const auto delta = static_cast<WORD>(std::wcstol(args[3].c_str(), nullptr, 10));
    return post(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), point(args[1], args[2]));
  }
  return fail(
      "usage: hotkey ID | command ID | dismiss-box CAPTION | wait-box CAPTION | set-pack EXE FILE | tray-icon | "
      "drop-tray-icon | taskbar-created | wait-closed | dialog-type ID MODS VK | dialog-read ID | dialog-click ID | "
      "dialog-key VK | dialog-close | dialog-fits | hotkey-taken MODS VK | cursor X Y | click X Y | key VK | badges LINES OUT | "
      "post-key VK | type TEXT | post-click X Y | wheel X Y DELTA | game-window X Y | front CLASS | activate CLASS | "
      "chord VK... | "
      "tray-pick N");
}
