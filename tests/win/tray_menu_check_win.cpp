// The tray popup menu as Windows builds it: entries, separators and labels, read back from
// the open menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/tray.h"
#include "text/wide_text.h"

namespace pickwise {
namespace {

struct MenuSeen {
  std::vector<TrayMenuEntry> entries;
  bool opened = false;
};

// Runs inside TrackPopupMenu's modal loop: reads the open menu into the MenuSeen the owner
// window points to, then closes the menu.
void CALLBACK read_open_menu(HWND owner, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup) return;
  KillTimer(owner, timer);
  auto* menu_seen = reinterpret_cast<MenuSeen*>(GetWindowLongPtrW(owner, GWLP_USERDATA));
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  menu_seen->opened = menu != nullptr;
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) {
      menu_seen->entries.push_back({});
      continue;
    }
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    EXPECT_FALSE(info.fState & (MFS_DISABLED | MFS_CHECKED)) << i;
    menu_seen->entries.push_back({info.wID, narrow(text)});
  }
  EndMenu();
}

TEST(TrayMenuWin, PopupHoldsTheEntriesAsWritten) {
  HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  const std::vector<TrayMenuEntry> entries = tray_menu_entries(
      {true, {"B3", "ULame"}, "1.0.2", Hotkeys{{6, 'C'}, {6, 'H'}, {6, 'Q'}, {6, 'I'}}});
  MenuSeen seen;
  SetWindowLongPtrW(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  SetTimer(owner, 1, 50, read_open_menu);
  show_tray_menu(owner, entries);
  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(seen.entries, entries);
  ASSERT_EQ(seen.entries.size(), 8u);
  EXPECT_EQ(seen.entries[0].text, "Installer la mise à jour 1.0.2");
  EXPECT_EQ(seen.entries[2].text, "Choisir les collections (B3, ULame)…\tCtrl+Maj+C");
  EXPECT_EQ(seen.entries[4].text, "Afficher les cadres\tCtrl+Maj+H");
  DestroyWindow(owner);
}

}  // namespace
}  // namespace pickwise
