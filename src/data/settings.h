#pragma once
// The user's settings file "settings.json" in the data root: four global hotkeys and
// the collection filter.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pickwise {

// A hotkey's modifier bits: RegisterHotKey's MOD_ALT, MOD_CONTROL and MOD_SHIFT (MOD_WIN
// is 8).
inline constexpr std::uint32_t kModAlt = 1;
inline constexpr std::uint32_t kModControl = 2;
inline constexpr std::uint32_t kModShift = 4;

struct Hotkey {
  std::uint32_t mods = 0;  // kModAlt, kModControl, kModShift, MOD_WIN
  std::uint32_t vk = 0;    // 0: switched off
  bool operator==(const Hotkey&) const = default;
};

struct Hotkeys {
  Hotkey pick;
  Hotkey toggle;
  Hotkey quit;
  Hotkey guide;
  bool operator==(const Hotkeys&) const = default;
};

struct AppSettings {
  Hotkeys hotkeys;
  std::vector<std::string> filter;
  bool operator==(const AppSettings&) const = default;
};

AppSettings default_settings();

// data_dir/../settings.json
std::filesystem::path settings_path(const std::filesystem::path& data_dir);

// The settings a file's text holds, or nothing when it is not acceptable as a whole.
std::optional<AppSettings> parse_settings(std::string_view text);
// The parsed file, or nothing when it is absent, unreadable (too large for a user file, or
// for the memory left) or not acceptable as a whole.
std::optional<AppSettings> read_settings_file(const std::filesystem::path& data_dir);
// The file's settings, or the defaults.
AppSettings load_settings(const std::filesystem::path& data_dir);

// The exact pretty text written to the file (no final line feed).
std::string settings_text(const Hotkeys& hotkeys, const std::vector<std::string>& filter);
// Writes through a temporary file renamed over settings.json; any failure is silent
// and leaves the previous file intact. A settings.json that cannot be read as settings
// is the player's own text, not ours: it is first kept as settings.json.bad (replacing an
// older one), and nothing is written when that fails.
void save_settings(const std::filesystem::path& data_dir, const Hotkeys& hotkeys,
                   const std::vector<std::string>& filter);

}  // namespace pickwise
