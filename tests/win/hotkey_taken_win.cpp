#include <windows.h>

#include "win/hotkey_taken.h"

namespace pickwise::testing {

bool hotkey_taken(std::uint32_t mods, std::uint32_t vk) {
  if (RegisterHotKey(nullptr, 0x7000, mods, vk)) {
    UnregisterHotKey(nullptr, 0x7000);
    return false;
  }
  return true;
}

}  // namespace pickwise::testing
