// The hotkey settings dialog as Windows builds it: its window and every control read back,
// the controls filled from the current hotkeys, a second opening, and every way out (the
// buttons, Enter, Escape through IsDialogMessageW, the close box) with what each hands to
// the overlay.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "overlay/overlay_messages.h"
#include "text/wide_text.h"
#include "ui/hotkey_dialog.h"
#include "ui/hotkey_dialog_layout.h"

namespace pickwise {
namespace {

const Hotkeys kCurrent{{6, 'C'}, {3, 0x7A}, {0, 0}, {5, 'Z'}};

// Stands for the overlay window: a message-only window whose queue receives WM_APP_HOTKEYS.
struct Owner {
  HWND window = CreateWindowExW(0, L"STATIC", L"owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ~Owner() { DestroyWindow(window); }
  int hotkeys_messages() const {
    int count = 0;
    MSG m;
    while (PeekMessageW(&m, window, WM_APP_HOTKEYS, WM_APP_HOTKEYS, PM_REMOVE)) {
      EXPECT_EQ(m.wParam, 0u);
      EXPECT_EQ(m.lParam, 0);
      ++count;
    }
    return count;
  }
};

struct Dialog {
  Owner owner;
  HotkeyDialog dialog;
  Dialog() {
    dialog.pending = std::make_shared<PendingHotkeys>();
    dialog.saved_message = WM_APP_HOTKEYS;
    open_hotkey_dialog(dialog, owner.window, kCurrent);
  }
  ~Dialog() { close_hotkey_dialog(dialog); }
  HWND item(int id) const { return GetDlgItem(dialog.window, id); }
  LRESULT hotkey_of(int id) const { return SendMessageW(item(id), HKM_GETHOTKEY, 0, 0); }
  void set_hotkey(int id, WPARAM value) const { SendMessageW(item(id), HKM_SETHOTKEY, value, 0); }
};

std::string class_of(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return narrow(name);
}

std::string text_of(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return narrow(text);
}

TEST(HotkeyDialogWin, WindowCentredTopMostWithoutOwner) {
  Dialog d;
  HWND window = d.dialog.window;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(class_of(window), "PickwiseSettings");
  EXPECT_EQ(text_of(window), "Pickwise · Raccourcis");
  EXPECT_TRUE(IsWindowVisible(window));
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUPWINDOW | WS_DLGFRAME | WS_CHILD), static_cast<DWORD>(WS_POPUPWINDOW | WS_DLGFRAME));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  EXPECT_EQ(ex_style & (WS_EX_TOPMOST | WS_EX_DLGMODALFRAME), static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME));
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(window), nullptr);
  RECT r{};
  GetWindowRect(window, &r);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(r.left, (sw - 465) / 2);
  EXPECT_EQ(r.top, (sh - 305) / 2);
  EXPECT_EQ(r.right - r.left, 465);
  EXPECT_EQ(r.bottom - r.top, 305);
  EXPECT_EQ(GetFocus(), d.item(300));  // typing starts in the first hotkey control

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"PickwiseSettings", &window_class));
  EXPECT_EQ(window_class.style, 0u);
  EXPECT_EQ(window_class.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(window_class.hIcon, nullptr);
  EXPECT_EQ(window_class.lpszMenuName, nullptr);
}

// The window class and style bits Windows shows for each kind of control.
struct KindSeen {
  const char* cls;
  DWORD style_mask;
  DWORD style;
};

KindSeen kind_seen(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::hotkey: return {"msctls_hotkey32", WS_BORDER | WS_TABSTOP, WS_BORDER | WS_TABSTOP};
    case DialogControlKind::default_button: return {"Button", BS_TYPEMASK, BS_DEFPUSHBUTTON};
    case DialogControlKind::button: return {"Button", BS_TYPEMASK, BS_PUSHBUTTON};
    case DialogControlKind::label: break;
  }
  return {"Static", WS_BORDER | WS_TABSTOP, 0};
}

TEST(HotkeyDialogWin, ControlsAsListedEachWithItsOwnFont) {
  const std::vector<DialogControl> controls = hotkey_dialog_controls();
  Dialog d;
  ASSERT_NE(d.dialog.window, nullptr);
  std::vector<HWND> children;
  for (HWND child = GetWindow(d.dialog.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  ASSERT_EQ(children.size(), controls.size());
  EXPECT_EQ(text_of(children.front()), "Clique dans une case puis appuie sur la combinaison voulue.");
  EXPECT_EQ(text_of(children.back()), "Annuler");
  std::set<HFONT> fonts;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const DialogControl& c = controls[i];
    const KindSeen kind = kind_seen(c.kind);
    HWND child = children[i];
    SCOPED_TRACE(c.text + " " + std::to_string(c.id));
    EXPECT_EQ(CompareStringOrdinal(widen(class_of(child)).c_str(), -1, widen(kind.cls).c_str(), -1, TRUE), CSTR_EQUAL)
        << class_of(child);
    if (c.kind != DialogControlKind::hotkey) {
      EXPECT_EQ(text_of(child), c.text);
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(style & kind.style_mask, kind.style);
    EXPECT_EQ(GetDlgCtrlID(child), c.id);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, d.dialog.window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ((Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}), c.rect);

    HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    fonts.insert(font);
    LOGFONTW logical{};
    ASSERT_EQ(GetObjectW(font, sizeof logical, &logical), static_cast<int>(sizeof logical));
    EXPECT_EQ(logical.lfHeight, -15);
    EXPECT_EQ(logical.lfWeight, FW_NORMAL);
    EXPECT_EQ(logical.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(narrow(logical.lfFaceName), "Segoe UI");
  }
  EXPECT_EQ(fonts.size(), controls.size());

  // The controls start from the current hotkeys: key in the low byte, HOTKEYF_* above.
  EXPECT_EQ(d.hotkey_of(300), 0x0343);  // Ctrl+Shift+C
  EXPECT_EQ(d.hotkey_of(301), 0x067A);  // Ctrl+Alt+F11
  EXPECT_EQ(d.hotkey_of(302), 0);       // none
  EXPECT_EQ(d.hotkey_of(303), 0x055A);  // Alt+Shift+Z
}

// The font height and the client rectangle of each control, in creation order.
std::vector<std::pair<LONG, RECT>> control_places(HWND dialog) {
  std::vector<std::pair<LONG, RECT>> places;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    LOGFONTW logical{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof logical, &logical);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    places.emplace_back(logical.lfHeight, r);
  }
  return places;
}

TEST(HotkeyDialogWin, MovedToAMonitorOfAnotherScaleItLaysItselfOutAgain) {
  Dialog d;
  HWND window = d.dialog.window;
  ASSERT_NE(window, nullptr);
  const std::vector<std::pair<LONG, RECT>> at_100 = control_places(window);
  ASSERT_EQ(at_100.size(), hotkey_dialog_controls().size());

  // Windows suggests the window's new rectangle; the controls follow at 200 %.
  RECT suggested{100, 80, 100 + 930, 80 + 610};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.bottom - placed.top, 610);
  RECT client{};
  GetClientRect(window, &client);
  const std::vector<std::pair<LONG, RECT>> at_200 = control_places(window);
  ASSERT_EQ(at_200.size(), at_100.size());
  for (std::size_t i = 0; i < at_200.size(); ++i) {
    const auto& [font, r] = at_200[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(font, -30);
    EXPECT_EQ(r.left, at_100[i].second.left * 2);
    EXPECT_EQ(r.top, at_100[i].second.top * 2);
    EXPECT_EQ(r.right, at_100[i].second.right * 2);
    EXPECT_EQ(r.bottom, at_100[i].second.bottom * 2);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
  }

  // Back on a monitor at 100 %: exactly as it opened, each control with a font of its own.
  suggested = RECT{100, 80, 100 + 465, 80 + 305};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  const std::vector<std::pair<LONG, RECT>> again = control_places(window);
  std::set<HFONT> fonts;
  for (std::size_t i = 0; i < again.size() && i < at_100.size(); ++i) {
    EXPECT_EQ(again[i].first, -15) << i;
    EXPECT_TRUE(EqualRect(&again[i].second, &at_100[i].second)) << i;
  }
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    fonts.insert(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
  }
  EXPECT_EQ(fonts.size(), at_100.size());
}

TEST(HotkeyDialogWin, SecondOpeningKeepsTheOpenDialogAsItStands) {
  Dialog d;
  HWND first = d.dialog.window;
  ASSERT_NE(first, nullptr);
  d.set_hotkey(300, 0x0250);
  open_hotkey_dialog(d.dialog, d.owner.window, Hotkeys{});
  EXPECT_EQ(d.dialog.window, first);
  EXPECT_EQ(d.hotkey_of(300), 0x0250);
  EXPECT_EQ(d.hotkey_of(303), 0x055A);
  EXPECT_EQ(FindWindowExW(nullptr, first, L"PickwiseSettings", nullptr), nullptr);  // no second window
}

// A keyboard message for the control that has the focus, handed to IsDialogMessageW as
// the overlay's message loop does.
bool dialog_key(const Dialog& d, WPARAM key) {
  MSG m{};
  m.hwnd = GetFocus();
  m.message = WM_KEYDOWN;
  m.wParam = key;
  return IsDialogMessageW(d.dialog.window, &m);
}

TEST(HotkeyDialogWin, TabMovesBetweenTheControls) {
  Dialog d;
  ASSERT_EQ(GetFocus(), d.item(300));
  EXPECT_TRUE(dialog_key(d, VK_TAB));
  EXPECT_EQ(GetFocus(), d.item(301));
  EXPECT_TRUE(dialog_key(d, VK_TAB));
  EXPECT_EQ(GetFocus(), d.item(302));
}

TEST(HotkeyDialogWin, EveryWayOutSavesOrLeavesAllAsItWas) {
  struct Way {
    const char* name;
    bool saves;
    void (*leave)(const Dialog&);
  };
  const Way ways[] = {
      {"Enregistrer", true, [](const Dialog& d) { SendMessageW(d.item(201), BM_CLICK, 0, 0); }},
      {"IDOK", true, [](const Dialog& d) { SendMessageW(d.dialog.window, WM_COMMAND, IDOK, 0); }},
      {"Enter", true, [](const Dialog& d) { EXPECT_TRUE(dialog_key(d, VK_RETURN)); }},
      {"Annuler", false, [](const Dialog& d) { SendMessageW(d.item(202), BM_CLICK, 0, 0); }},
      {"IDCANCEL", false, [](const Dialog& d) { SendMessageW(d.dialog.window, WM_COMMAND, IDCANCEL, 0); }},
      {"Escape", false, [](const Dialog& d) { EXPECT_TRUE(dialog_key(d, VK_ESCAPE)); }},
      {"close box", false, [](const Dialog& d) { SendMessageW(d.dialog.window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Dialog d;
    HWND window = d.dialog.window;
    ASSERT_NE(window, nullptr);
    d.set_hotkey(300, 0x0250);                                        // Ctrl+P
    d.set_hotkey(301, 0);                                             // cleared
    d.set_hotkey(302, (HOTKEYF_ALT | HOTKEYF_EXT) << 8 | VK_DELETE);  // Alt+Delete, an extended key
    // Other commands, such as a control's change notice, leave the dialog open.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(300, EN_CHANGE), reinterpret_cast<LPARAM>(d.item(300)));
    ASSERT_TRUE(IsWindow(window));

    way.leave(d);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(d.dialog.window, nullptr);
    const std::optional<Hotkeys> pending = d.dialog.pending->take();
    if (way.saves) {
      EXPECT_EQ(pending, (Hotkeys{{2, 'P'}, {0, 0}, {1, VK_DELETE}, {5, 'Z'}}));
      EXPECT_EQ(d.owner.hotkeys_messages(), 1);
    } else {
      EXPECT_EQ(pending, std::nullopt);
      EXPECT_EQ(d.owner.hotkeys_messages(), 0);
    }
  }
}

TEST(HotkeyDialogWin, ReopensFreshFromTheHotkeysOfTheMoment) {
  Dialog d;
  d.set_hotkey(300, 0x0250);
  close_hotkey_dialog(d.dialog);
  EXPECT_EQ(d.dialog.window, nullptr);
  EXPECT_EQ(d.dialog.pending->take(), std::nullopt);
  open_hotkey_dialog(d.dialog, d.owner.window, Hotkeys{{4, 'K'}, {}, {}, {}});
  ASSERT_NE(d.dialog.window, nullptr);
  EXPECT_EQ(d.hotkey_of(300), 0x014B);
  EXPECT_EQ(d.hotkey_of(303), 0);
}

}  // namespace
}  // namespace pickwise
