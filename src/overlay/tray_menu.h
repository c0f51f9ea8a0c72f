#pragma once
// What the tray icon shows: the popup menu's entries, the tooltip, and which update
// version the icon currently announces.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/settings.h"

namespace pickwise {

// Tray menu command ids, also the ids of the matching WM_COMMAND.
enum TrayCommand : std::uint32_t {
  kCommandCollections = 100,
  kCommandToggleFrames = 101,
  kCommandHotkeySettings = 102,
  kCommandQuit = 103,
  kCommandInfoPanel = 104,
  kCommandInstallUpdate = 105,
};

struct TrayMenuEntry {
  std::uint32_t id = 0;  // 0 for a separator
  std::string text;
  bool separator() const { return id == 0; }
  bool operator==(const TrayMenuEntry&) const = default;
};

struct TrayMenuInputs {
  bool frames_hidden = false;
  std::vector<std::string> filter;
  std::optional<std::string> update_version;
  Hotkeys hotkeys;
};

std::vector<TrayMenuEntry> tray_menu_entries(const TrayMenuInputs& in);

// "Pickwise", or "Pickwise · mise à jour {version} disponible".
std::string tray_tip(const std::optional<std::string>& update_version);

// The update version whose badge and tooltip the tray icon shows, behind its own mutex.
class TrayVersionShown {
 public:
  using Show = std::function<void(const std::optional<std::string>& version)>;
  // When `available` differs from the version shown, calls show(available) under the
  // mutex and remembers it. Returns whether it changed.
  bool refresh(const std::optional<std::string>& available, const Show& show);

 private:
  std::mutex mutex_;
  std::optional<std::string> shown_;
};

}  // namespace pickwise
