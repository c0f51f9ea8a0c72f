#pragma once
// Reading a synthetic screen back with the detector and comparing with its plan.
#include <string>
#include <vector>

#include "common/synth_screen.h"
#include "geometry/panel_fit.h"
#include "geometry/slot_grid.h"
#include "img/rgba_image.h"

namespace pickwise {

struct SynthReadback {
  std::vector<PanelFit> quick;  // both layouts, in layout order
  std::vector<PanelFit> full;   // refined where the quick pass found the panel
  std::vector<GridItem> items;  // of the found refined fits, in layout order
};

// What the frame analysis sees of the screen: the capture crop, the quick pass, the
// full pass on the panels found and the slot grid analysis.
SynthReadback read_back(const RgbaImage& screen);

// Every difference between the read-back and the plan (panels found, origin, pitch,
// rows; items' cells, footprints, rectangles and bands); empty when exact.
std::vector<std::string> readback_mismatches(const SynthPlan& plan, const SynthReadback& got);

}  // namespace pickwise
