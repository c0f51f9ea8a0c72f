#include "data/settings.h"

#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

#include "data/data_root.h"
#include "json/json_records.h"
#include "text/text_file.h"

namespace pickwise {

namespace {

using json::Presence;

constexpr Hotkey kDefaultGuide{6, 73};  // Ctrl+Shift+I

constexpr json::Member<Hotkey> kHotkey[] = {
    {"mods", Presence::required, json::into<&Hotkey::mods, json::read_u32>},
    {"vk", Presence::required, json::into<&Hotkey::vk, json::read_u32>},
};

// guide: defaulted to kDefaultGuide, set before reading.
constexpr json::Member<Hotkeys> kHotkeys[] = {
    {"pick", Presence::required, json::into<&Hotkeys::pick, json::record<kHotkey>>},
    {"toggle", Presence::required, json::into<&Hotkeys::toggle, json::record<kHotkey>>},
    {"quit", Presence::required, json::into<&Hotkeys::quit, json::record<kHotkey>>},
    {"guide", Presence::defaulted, json::into<&Hotkeys::guide, json::record<kHotkey>>},
};

// filter: defaulted to empty.
constexpr json::Member<AppSettings> kAppSettings[] = {
    {"hotkeys", Presence::required, json::into<&AppSettings::hotkeys, json::record<kHotkeys>>},
    {"filter", Presence::defaulted, json::into<&AppSettings::filter, json::read_array<json::read_string>>},
};

nlohmann::ordered_json hotkey_json(const Hotkey& hotkey) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["mods"] = hotkey.mods;
  out["vk"] = hotkey.vk;
  return out;
}

}  // namespace

AppSettings default_settings() {
  AppSettings settings;
  settings.hotkeys.pick = {6, 67};    // Ctrl+Shift+C
  settings.hotkeys.toggle = {6, 72};  // Ctrl+Shift+H
  settings.hotkeys.quit = {6, 81};    // Ctrl+Shift+Q
  settings.hotkeys.guide = kDefaultGuide;
  return settings;
}

std::filesystem::path settings_path(const std::filesystem::path& data_dir) {
  return data_root_file(data_dir, "settings.json");
}

std::optional<AppSettings> parse_settings(std::string_view text) {
  AppSettings settings;
  settings.hotkeys.guide = kDefaultGuide;
  if (!json::read_document<json::record<kAppSettings>>(text, settings)) return std::nullopt;
  return settings;
}

std::optional<AppSettings> read_settings_file(const std::filesystem::path& data_dir) {
  try {
    const auto text = read_utf8_file(settings_path(data_dir));
    if (!text) return std::nullopt;
    return parse_settings(*text);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // its tree does not fit in the memory left: unreadable
  }
}

AppSettings load_settings(const std::filesystem::path& data_dir) {
  return read_settings_file(data_dir).value_or(default_settings());
}

std::string settings_text(const Hotkeys& hotkeys, const std::vector<std::string>& filter) {
  nlohmann::ordered_json keys = nlohmann::ordered_json::object();
  keys["pick"] = hotkey_json(hotkeys.pick);
  keys["toggle"] = hotkey_json(hotkeys.toggle);
  keys["quit"] = hotkey_json(hotkeys.quit);
  keys["guide"] = hotkey_json(hotkeys.guide);
  nlohmann::ordered_json codes = nlohmann::ordered_json::array();
  for (const std::string& code : filter) codes.push_back(code);
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["hotkeys"] = std::move(keys);
  root["filter"] = std::move(codes);
  // Non-ASCII stays raw UTF-8; a damaged string is written with replacement characters
  // rather than failing.
  return root.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// Moves a settings.json that is there but cannot be read as settings to settings.json.bad;
// false when it had to be moved and could not be.
bool keep_unreadable_settings(const std::filesystem::path& data_dir) {
  const std::filesystem::path target = settings_path(data_dir);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(target, ec) || read_settings_file(data_dir)) return true;
  std::filesystem::path kept = target;
  kept += ".bad";
  std::filesystem::rename(target, kept, ec);
  return !ec;
}

}  // namespace

void save_settings(const std::filesystem::path& data_dir, const Hotkeys& hotkeys,
                   const std::vector<std::string>& filter) {
  // The text goes to a temporary file next to the settings, which then replaces them in
  // one rename: a crash or a full disk never leaves a half-written settings file.
  const std::filesystem::path target = settings_path(data_dir);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  const std::string text = settings_text(hotkeys, filter);
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;  // folder missing or not writable: nothing was created
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  if (!keep_unreadable_settings(data_dir)) {
    std::filesystem::remove(temporary, ec);
    return;
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace pickwise
