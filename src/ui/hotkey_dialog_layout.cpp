#include "ui/hotkey_dialog_layout.h"

namespace pickwise {

namespace {

constexpr std::uint32_t kHotkeyfShift = 0x01;
constexpr std::uint32_t kHotkeyfControl = 0x02;
constexpr std::uint32_t kHotkeyfAlt = 0x04;

// Pairs of (MOD_*, HOTKEYF_*): the two sets name the same keys with different bits.
constexpr std::array<std::array<std::uint32_t, 2>, 3> kModifierBits = {
    {{kModAlt, kHotkeyfAlt}, {kModControl, kHotkeyfControl}, {kModShift, kHotkeyfShift}}};

}  // namespace

std::vector<DialogControl> hotkey_dialog_controls() {
  using enum DialogControlKind;
  std::vector<DialogControl> controls;
  controls.push_back(
      {label, "Clique dans une case puis appuie sur la combinaison voulue.", kLabelId, {16, 12, 420, 22}});
  const std::array<std::string, 4> names = hotkey_action_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::int32_t row = 52 + 40 * static_cast<std::int32_t>(i);
    controls.push_back({label, names[i], kLabelId, {16, row, 220, 22}});
    controls.push_back({hotkey, "", kHotkeyControlIds[i], {240, row - 4, 190, 26}});
  }
  controls.push_back({default_button, "Enregistrer", kSaveButtonId, {210, 220, 106, 32}});
  controls.push_back({button, "Annuler", kCancelButtonId, {324, 220, 106, 32}});
  return controls;
}

Rect hotkey_dialog_rect(std::int32_t screen_width, std::int32_t screen_height, std::int32_t width,
                        std::int32_t height) {
  return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

std::uint16_t hotkey_control_value(const Hotkey& hotkey) {
  std::uint32_t flags = 0;
  for (const auto& [mod, hotkeyf] : kModifierBits) {
    if (hotkey.mods & mod) flags |= hotkeyf;
  }
  return static_cast<std::uint16_t>((flags << 8) | (hotkey.vk & 0xFF));
}

Hotkey hotkey_from_control_value(std::uint32_t value) {
  const std::uint32_t flags = (value >> 8) & 0xFF;
  Hotkey hotkey;
  hotkey.vk = value & 0xFF;
  for (const auto& [mod, hotkeyf] : kModifierBits) {
    if (flags & hotkeyf) hotkey.mods |= mod;
  }
  return hotkey;
}

}  // namespace pickwise
