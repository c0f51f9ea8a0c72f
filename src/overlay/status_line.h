#pragma once
// The one-line status shown in the overlay's badge.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pickwise {

struct StatusLineInputs {
  std::vector<std::string> panel_kinds;  // "container" or "bag", as found in the current frame
  std::size_t frame_count = 0;           // frames after the filter, counted even when hidden
  std::vector<std::string> filter;       // the shown collection codes; empty: all
  bool frames_hidden = false;
  double cpu_percent = 0;
  double ram_mib = 0;
  std::optional<std::string> update_status;  // the updater's line, if any
};

// "●  Overlay actif · {status} · CPU {cpu} % · RAM {ram} Mo{update}".
std::string compose_status_line(const StatusLineInputs& in);

}  // namespace pickwise
