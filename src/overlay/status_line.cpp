#include "overlay/status_line.h"

#include <cstdio>

#include "text/join.h"

namespace pickwise {

namespace {

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string panel_part(const StatusLineInputs& in) {
  if (in.panel_kinds.empty()) return "en attente d'un coffre ou de l'inventaire";
  std::vector<std::string> words;
  for (const auto& kind : in.panel_kinds) words.push_back(kind == "container" ? "coffre" : "sac");
  return join(words, " + ") + " : " + std::to_string(in.frame_count) + " item(s)";
}

}  // namespace

std::string compose_status_line(const StatusLineInputs& in) {
  std::string status = panel_part(in);
  if (!in.filter.empty()) status += " · collections " + join(in.filter, ", ");
  if (in.frames_hidden) status += " · cadres masqués";
  std::string line = "●  Overlay actif · " + status + " · CPU " + fixed(in.cpu_percent, 1) + " % · RAM " +
                     fixed(in.ram_mib, 0) + " Mo";
  if (in.update_status) line += " · " + *in.update_status;
  return line;
}

}  // namespace pickwise
