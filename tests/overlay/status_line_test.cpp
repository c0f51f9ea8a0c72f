#include "overlay/status_line.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(StatusLine, ComposesEachPartAsShownToTheUser) {
  struct Case {
    const char* what;
    StatusLineInputs in;
    const char* line;
  };
  const Case cases[] = {
      {"before any reading", {}, "●  Overlay actif · en attente d'un coffre ou de l'inventaire · CPU 0.0 % · RAM 0 Mo"},
      {"both panels",
       {{"container", "bag"}, 7, {}, false, 3.26, 84.6, std::nullopt},
       "●  Overlay actif · coffre + sac : 7 item(s) · CPU 3.3 % · RAM 85 Mo"},
      {"unknown kinds read as the bag",
       {{"bag", "other"}, 0, {}, false, 0, 0, std::nullopt},
       "●  Overlay actif · sac + sac : 0 item(s) · CPU 0.0 % · RAM 0 Mo"},
      {"filter, hidden and update",
       {{"container"}, 2, {"B3", "U1"}, true, 12.04, 1023.5, "Mise à jour 1.0.2 disponible (clic droit sur l'icône)"},
       "●  Overlay actif · coffre : 2 item(s) · collections B3, U1 · cadres masqués · CPU 12.0 % · RAM 1024 Mo"
       " · Mise à jour 1.0.2 disponible (clic droit sur l'icône)"},
      {"filter while waiting",
       {{}, 0, {"SBrume"}, false, 0.05, 0.4, std::nullopt},
       "●  Overlay actif · en attente d'un coffre ou de l'inventaire · collections SBrume · CPU 0.1 % · RAM 0 Mo"},
  };
  for (const auto& c : cases) EXPECT_EQ(compose_status_line(c.in), c.line) << c.what;
}

}  // namespace
}  // namespace pickwise
