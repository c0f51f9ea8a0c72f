#include "overlay/ready_line.h"

#include <cstdio>

#include "data/hotkey_label.h"

namespace pickwise {

std::string ready_line(std::int32_t width, std::int32_t height, const Hotkeys& hotkeys) {
  const auto label = [](const Hotkey& h) { return hotkey_label(h.mods, h.vk); };
  return "overlay ready, screen " + std::to_string(width) + "x" + std::to_string(height) +
         ". Collections: " + label(hotkeys.pick) + ", show/hide: " + label(hotkeys.toggle) +
         ", quit: " + label(hotkeys.quit) + " (or the tray icon).\n";
}

std::string resource_line(double cpu_percent, double ram_mib) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "cpu %.1f %%, ram %.0f MB\n", cpu_percent, ram_mib);
  return buffer;
}

double cpu_percent(std::uint64_t busy_100ns, double elapsed_seconds, std::uint32_t processors) {
  if (!(elapsed_seconds > 0)) return 0;
  const double cores = processors == 0 ? 1 : processors;
  return static_cast<double>(busy_100ns) / 10'000'000.0 / elapsed_seconds / cores * 100.0;
}

}  // namespace pickwise
