#include "overlay/hotkey_notice.h"

#include <gtest/gtest.h>

#include "data/hotkey_actions.h"

namespace pickwise {
namespace {

const Hotkeys kSaved{{6, 'C'}, {3, 0x7A}, {1, 0xC0}, {6, 'I'}};

TEST(HotkeyNotice, NothingWhenEveryHotkeyWasTaken) {
  EXPECT_EQ(refused_hotkeys_notice(kSaved, {false, false, false, false}), std::nullopt);
}

TEST(HotkeyNotice, NamesEachRefusedActionWithItsLabel) {
  const std::string guide = "Infos " + std::string(info_site_domain());
  struct Case {
    RefusedHotkeys refused;
    TrayNotice notice;
  };
  const Case cases[] = {
      {{false, false, true, false},
       {"Raccourci déjà pris",
        "Quitter l'overlay : Alt+touche 192\nChoisis-en un autre dans Réglages des raccourcis."}},
      {{true, false, false, true},
       {"Raccourcis déjà pris", "Choisir les collections : Ctrl+Maj+C\n" + guide +
                                    " : Ctrl+Maj+I\nChoisis-en d'autres dans Réglages des raccourcis."}},
      {{true, true, true, true},
       {"Raccourcis déjà pris",
        "Choisir les collections : Ctrl+Maj+C\nMasquer / afficher les cadres : Ctrl+Alt+F11\n"
        "Quitter l'overlay : Alt+touche 192\n" +
            guide + " : Ctrl+Maj+I\nChoisis-en d'autres dans Réglages des raccourcis."}},
  };
  for (const auto& c : cases) EXPECT_EQ(refused_hotkeys_notice(kSaved, c.refused), c.notice);
}

}  // namespace
}  // namespace pickwise
