/*
 * Checks the French label that hotkey_label builds from modifier bits and a key code.
 */
#include "data/hotkey_label.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(HotkeyLabel, NamesModifiersInOrderAndTheKey) {
  struct Case {
    std::uint32_t mods, vk;
    const char* label;
  };
  // Modifier bits add up: 6 is 2 (Ctrl) plus 4 (Maj), and 8 adds nothing. Codes without a name are
  // shown in decimal, so 0x88 becomes "touche 136".
  const Case cases[] = {
      {6, 0x50, "Ctrl+Maj+P"},  {1, 0xC0, "Alt+touche 192"}, {0, 0, "aucun"},
      {7, 0x31, "Ctrl+Maj+Alt+1"}, {8, 0x41, "A"},           {2, 0x70, "Ctrl+F1"},
      {0, 0x87, "F24"},         {0, 0x88, "touche 136"},     {4, 0x5A, "Maj+Z"},
      {2, 0, "Ctrl+aucun"},
  };
  for (const auto& c : cases) EXPECT_EQ(hotkey_label(c.mods, c.vk), c.label) << c.mods << " " << c.vk;
}

}  // namespace
}  // namespace pickwise
