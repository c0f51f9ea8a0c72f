#pragma once
// The overlay window's private messages and its hotkey ids.
#include <cstdint>

namespace pickwise {

inline constexpr std::uint32_t kWmApp = 0x8000;
inline constexpr std::uint32_t WM_APP_REFRESH = kWmApp + 1;   // repaint after new readings
inline constexpr std::uint32_t WM_APP_INPUT = kWmApp + 2;     // user input: clear the frames
inline constexpr std::uint32_t WM_APP_TRAY = kWmApp + 10;     // the tray icon's callback
inline constexpr std::uint32_t WM_APP_HOTKEYS = kWmApp + 12;  // the hotkey dialog saved new hotkeys

enum HotkeyId : int {
  kHotkeyQuit = 1,
  kHotkeyPick = 2,
  kHotkeyToggle = 3,
  kHotkeyGuide = 4,
};

inline constexpr std::uint32_t kTrayIconId = 1;

}  // namespace pickwise
