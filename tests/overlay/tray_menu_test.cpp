#include "overlay/tray_menu.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

Hotkeys test_hotkeys() { return Hotkeys{{6, 'C'}, {6, 'H'}, {6, 'Q'}, {0, 0x70}}; }

TEST(TrayMenu, EntriesWithoutUpdateStartWithTheCollections) {
  const auto entries = tray_menu_entries({false, {}, std::nullopt, test_hotkeys()});
  const std::vector<TrayMenuEntry> expected = {
      {100, "Choisir les collections…\tCtrl+Maj+C"},
      {104, "Infos du jeu…\tF1"},
      {101, "Masquer les cadres\tCtrl+Maj+H"},
      {102, "Réglages des raccourcis…"},
      {0, ""},
      {103, "Quitter\tCtrl+Maj+Q"},
  };
  EXPECT_EQ(entries, expected);
}

TEST(TrayMenu, UpdateFirstFilterCodesAndHiddenFrames) {
  Hotkeys keys = test_hotkeys();
  keys.toggle = {0, 0};
  const auto entries = tray_menu_entries({true, {"B3", "ULame"}, "1.0.2", keys});
  const std::vector<TrayMenuEntry> expected = {
      {105, "Installer la mise à jour 1.0.2"},
      {0, ""},
      {100, "Choisir les collections (B3, ULame)…\tCtrl+Maj+C"},
      {104, "Infos du jeu…\tF1"},
      {101, "Afficher les cadres\taucun"},
      {102, "Réglages des raccourcis…"},
      {0, ""},
      {103, "Quitter\tCtrl+Maj+Q"},
  };
  EXPECT_EQ(entries, expected);
}

TEST(TrayMenu, Tip) {
  EXPECT_EQ(tray_tip(std::nullopt), "Pickwise");
  EXPECT_EQ(tray_tip("1.0.2"), "Pickwise · mise à jour 1.0.2 disponible");
}

TEST(TrayMenu, VersionShownChangesOnlyOnADifference) {
  TrayVersionShown shown;
  std::vector<std::optional<std::string>> calls;
  const auto show = [&](const std::optional<std::string>& v) { calls.push_back(v); };
  EXPECT_FALSE(shown.refresh(std::nullopt, show));  // none at start
  EXPECT_TRUE(shown.refresh("1.0.2", show));
  EXPECT_FALSE(shown.refresh("1.0.2", show));  // the same release announced again
  EXPECT_TRUE(shown.refresh("1.0.3", show));
  EXPECT_TRUE(shown.refresh(std::nullopt, show));  // installing: the badge goes
  const std::vector<std::optional<std::string>> expected = {"1.0.2", "1.0.3", std::nullopt};
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace pickwise
