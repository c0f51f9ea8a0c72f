#include <windows.h>

#include "overlay/hotkeys.h"
#include "overlay/overlay_messages.h"

namespace pickwise {

void unregister_hotkeys(HWND window) {
  for (int id : {kHotkeyQuit, kHotkeyPick, kHotkeyToggle, kHotkeyGuide}) UnregisterHotKey(window, id);
}

RefusedHotkeys register_hotkeys(HWND window, const Hotkeys& hotkeys) {
  RefusedHotkeys refused{};
  // By id; `slot` is the hotkey's place in the order pick, toggle, quit, guide.
  const struct {
    int id;
    const Hotkey& key;
    std::size_t slot;
  } order[] = {{kHotkeyQuit, hotkeys.quit, 2}, {kHotkeyPick, hotkeys.pick, 0}, {kHotkeyToggle, hotkeys.toggle, 1},
               {kHotkeyGuide, hotkeys.guide, 3}};
  // All four go before any comes back, so that two actions can trade their combinations.
  unregister_hotkeys(window);
  for (const auto& [id, key, slot] : order) {
    if (key.vk != 0 && !RegisterHotKey(window, id, key.mods | MOD_NOREPEAT, key.vk)) refused[slot] = true;
  }
  return refused;
}

}  // namespace pickwise
