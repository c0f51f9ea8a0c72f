#pragma once
// The tray balloon telling the user which newly saved hotkeys the system refused (another
// program, or another action, already holds the combination). The settings keep them all.
#include <array>
#include <optional>
#include <string>

#include "data/settings.h"

namespace pickwise {

// Which hotkeys could not be registered, in the order pick, toggle, quit, guide.
using RefusedHotkeys = std::array<bool, 4>;

struct TrayNotice {
  std::string title;
  std::string text;
  bool operator==(const TrayNotice&) const = default;
};

// One notice naming every refused action with its hotkey label; nothing when none was refused.
std::optional<TrayNotice> refused_hotkeys_notice(const Hotkeys& hotkeys, const RefusedHotkeys& refused);

}  // namespace pickwise
