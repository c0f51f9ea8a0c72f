#pragma once
// The four hotkey actions: the order in which everything lists them, and their names.
#include <array>
#include <string>
#include <string_view>

#include "data/settings.h"

namespace pickwise {

// The actions in the order the hotkey dialog, its hand-over slot, the refused-hotkeys
// notice and the settings list them.
inline constexpr std::array<Hotkey Hotkeys::*, 4> kHotkeyOrder = {&Hotkeys::pick, &Hotkeys::toggle, &Hotkeys::quit,
                                                                  &Hotkeys::guide};

// The actions as the dialog names them, in kHotkeyOrder.
std::array<std::string, 4> hotkey_action_names();

// The game information site named beside the guide hotkey (a build setting).
std::string_view info_site_domain();

}  // namespace pickwise
