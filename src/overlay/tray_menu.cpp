#include "overlay/tray_menu.h"

#include "data/hotkey_label.h"
#include "text/join.h"

namespace pickwise {

namespace {

std::string label(const Hotkey& hotkey) { return hotkey_label(hotkey.mods, hotkey.vk); }

}  // namespace

std::vector<TrayMenuEntry> tray_menu_entries(const TrayMenuInputs& in) {
  std::vector<TrayMenuEntry> entries;
  if (in.update_version) {
    entries.push_back({kCommandInstallUpdate, "Installer la mise à jour " + *in.update_version});
    entries.push_back({});
  }
  const std::string collections =
      in.filter.empty() ? "Choisir les collections…" : "Choisir les collections (" + join(in.filter, ", ") + ")…";
  entries.push_back({kCommandCollections, collections + "\t" + label(in.hotkeys.pick)});
  entries.push_back({kCommandInfoPanel, "Infos du jeu…\t" + label(in.hotkeys.guide)});
  entries.push_back({kCommandToggleFrames, std::string(in.frames_hidden ? "Afficher les cadres" : "Masquer les cadres") +
                                               "\t" + label(in.hotkeys.toggle)});
  entries.push_back({kCommandHotkeySettings, "Réglages des raccourcis…"});
  entries.push_back({});
  entries.push_back({kCommandQuit, "Quitter\t" + label(in.hotkeys.quit)});
  return entries;
}

std::string tray_tip(const std::optional<std::string>& update_version) {
  if (!update_version) return "Pickwise";
  return "Pickwise · mise à jour " + *update_version + " disponible";
}

bool TrayVersionShown::refresh(const std::optional<std::string>& available, const Show& show) {
  std::lock_guard lock(mutex_);
  if (available == shown_) return false;
  if (show) show(available);
  shown_ = available;
  return true;
}

}  // namespace pickwise
