#pragma once
// What the frame analysis, the resource monitor and the overlay thread share, behind one
// mutex. Holders copy or update and release at once; no other lock is taken meanwhile.
#include <mutex>
#include <string>
#include <vector>

#include "analysis/detection.h"

namespace pickwise {

struct SharedOverlayState {
  std::mutex mutex;
  std::vector<Detection> detections;     // replaced by every full analysis
  std::vector<std::string> filter;       // collection codes to show; empty: all
  std::vector<std::string> panel_kinds;  // "container", "bag": the panels found last
  double cpu_percent = 0.0;              // process CPU over the last 2 s, % of the machine
  double ram_mib = 0.0;                  // working set
  bool frames_hidden = false;            // the user hid the frames
};

}  // namespace pickwise
