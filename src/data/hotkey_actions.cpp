#include "data/hotkey_actions.h"

// PICKWISE_INFO_SITE comes from the build setting of that name.

namespace pickwise {

std::string_view info_site_domain() { return PICKWISE_INFO_SITE; }

std::array<std::string, 4> hotkey_action_names() {
  return {"Choisir les collections", "Masquer / afficher les cadres", "Quitter l'overlay",
          "Infos " + std::string(info_site_domain())};
}

}  // namespace pickwise
