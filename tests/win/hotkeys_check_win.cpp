#include <windows.h>

#include <gtest/gtest.h>

#include "overlay/hotkeys.h"
#include "data/hotkey_label.h"
#include "win/hotkey_taken.h"

namespace pickwise {
namespace {

struct MessageWindow {
  HWND window = CreateWindowExW(0, L"STATIC", L"hotkeys", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ~MessageWindow() { DestroyWindow(window); }
};

using testing::hotkey_taken;

TEST(HotkeysWin, RegistersEveryKeyButZeroAndDropsOldOnes) {
  MessageWindow owner;
  ASSERT_NE(owner.window, nullptr);
  Hotkeys keys{{6, 'C'}, {6, 'H'}, {6, 'Q'}, {3, 0x7A /* F11 */}};
  register_hotkeys(owner.window, keys);
  EXPECT_TRUE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'C'));
  EXPECT_TRUE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'Q'));
  EXPECT_TRUE(hotkey_taken(MOD_CONTROL | MOD_ALT, 0x7A));
  EXPECT_EQ(hotkey_label(keys.guide.mods, keys.guide.vk), "Ctrl+Alt+F11");

  // The quit hotkey switched off: its old registration goes and nothing replaces it.
  keys.quit = {6, 0};
  keys.pick = {4, 'K'};
  register_hotkeys(owner.window, keys);
  EXPECT_FALSE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'Q'));
  EXPECT_FALSE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'C'));
  EXPECT_TRUE(hotkey_taken(MOD_SHIFT, 'K'));
  EXPECT_EQ(hotkey_label(keys.quit.mods, keys.quit.vk), "Ctrl+Maj+aucun");

  register_hotkeys(owner.window, Hotkeys{});
  EXPECT_FALSE(hotkey_taken(MOD_SHIFT, 'K'));
}

TEST(HotkeysWin, ActionsTradeCombinationsAndRefusalsAreReported) {
  MessageWindow owner;
  ASSERT_NE(owner.window, nullptr);
  register_hotkeys(owner.window, Hotkeys{{6, 'C'}, {}, {6, 'Q'}, {}});
  // Pick and quit trade their combinations: both are taken again.
  EXPECT_EQ(register_hotkeys(owner.window, Hotkeys{{6, 'Q'}, {}, {6, 'C'}, {}}), (RefusedHotkeys{}));
  EXPECT_TRUE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'Q'));
  EXPECT_TRUE(hotkey_taken(MOD_CONTROL | MOD_SHIFT, 'C'));

  // A combination held elsewhere, and one given to two actions: the later one is refused.
  // (Ctrl+Alt+Shift with F20 to F22: combinations no other check holds.)
  constexpr UINT kAll = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
  ASSERT_TRUE(RegisterHotKey(nullptr, 0x7002, kAll, 0x83));
  const RefusedHotkeys refused =
      register_hotkeys(owner.window, Hotkeys{{kAll, 0x83}, {kAll, 0x84}, {kAll, 0x84}, {kAll, 0x85}});
  EXPECT_EQ(refused, (RefusedHotkeys{true, true, false, false}));
  EXPECT_TRUE(hotkey_taken(kAll, 0x85));
  UnregisterHotKey(nullptr, 0x7002);
  register_hotkeys(owner.window, Hotkeys{});
  EXPECT_FALSE(hotkey_taken(kAll, 0x84));
}

}  // namespace
}  // namespace pickwise
