#pragma once
// Whether a combination is held: another registration of it (MOD_* bits, virtual key) is
// refused. Windows checks only.
#include <cstdint>

namespace pickwise::testing {

bool hotkey_taken(std::uint32_t mods, std::uint32_t vk);

}  // namespace pickwise::testing
