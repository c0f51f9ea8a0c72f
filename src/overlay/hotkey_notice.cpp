#include "overlay/hotkey_notice.h"

#include "data/hotkey_actions.h"
#include "data/hotkey_label.h"

namespace pickwise {

std::optional<TrayNotice> refused_hotkeys_notice(const Hotkeys& hotkeys, const RefusedHotkeys& refused) {
  const std::array<std::string, 4> names = hotkey_action_names();
  std::string lines;
  int count = 0;
  for (std::size_t i = 0; i < kHotkeyOrder.size(); ++i) {
    if (!refused[i]) continue;
    const Hotkey& key = hotkeys.*kHotkeyOrder[i];
    lines += names[i] + " : " + hotkey_label(key.mods, key.vk) + "\n";
    ++count;
  }
  if (count == 0) return std::nullopt;
  if (count == 1) {
    return TrayNotice{"Raccourci déjà pris", lines + "Choisis-en un autre dans Réglages des raccourcis."};
  }
  return TrayNotice{"Raccourcis déjà pris", lines + "Choisis-en d'autres dans Réglages des raccourcis."};
}

}  // namespace pickwise
