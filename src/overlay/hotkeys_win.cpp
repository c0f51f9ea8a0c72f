#include <windows.h>

#include "overlay/hotkeys.h"
#include "overlay/overlay_messages.h"

namespace pickwise {

void register_hotkeys(HWND window, const Hotkeys& hotkeys) {
  const struct {
    int id;
    const Hotkey& key;
  } order[] = {{kHotkeyQuit, hotkeys.quit}, {kHotkeyPick, hotkeys.pick}, {kHotkeyToggle, hotkeys.toggle},
               {kHotkeyGuide, hotkeys.guide}};
  for (const auto& [id, key] : order) {
    UnregisterHotKey(window, id);
    if (key.vk != 0) RegisterHotKey(window, id, key.mods | MOD_NOREPEAT, key.vk);
  }
}

}  // namespace pickwise
