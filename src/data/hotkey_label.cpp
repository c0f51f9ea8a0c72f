/*
 * Builds a hotkey's display text from its modifier bits, followed by what key_name gives for the
 * key.
 */
#include "data/hotkey_label.h"

#include "data/settings.h"

namespace pickwise {

namespace {

std::string key_name(std::uint32_t vk) {
  if ((vk >= 0x41 && vk <= 0x5A) || (vk >= 0x30 && vk <= 0x39)) return std::string(1, static_cast<char>(vk));
  if (vk == 0) return "aucun";
  const bool function_key = vk >= 0x70 && vk <= 0x87;
  std::string name = function_key ? "F" : "touche ";
  // 0x70 is 112, so subtracting 111 gives F1, up to F24 for 0x87; other keys show their decimal
  // code.
  name += std::to_string(function_key ? vk - 111 : vk);
  return name;
}

}  // namespace

std::string hotkey_label(std::uint32_t mods, std::uint32_t vk) {
  std::string label;
  if (mods & kModControl) label += "Ctrl+";
  if (mods & kModShift) label += "Maj+";
  if (mods & kModAlt) label += "Alt+";
  return label + key_name(vk);
}

}  // namespace pickwise
