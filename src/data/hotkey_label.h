#pragma once
#include <cstdint>
#include <string>

namespace pickwise {

// Display text of a hotkey: "Ctrl", "Maj", "Alt" (in that order) joined by "+" with the
// key; "aucun" for key 0. The Windows key is not shown.
std::string hotkey_label(std::uint32_t mods, std::uint32_t vk);

}  // namespace pickwise
