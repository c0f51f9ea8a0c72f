#pragma once
// The ground truth of a synthetic screen as JSON: what the detector must find in it.
#include <string>

#include "common/synth_screen.h"
#include "common/synth_source.h"

namespace pickwise {

// Screen size, interface scale, options, each drawn panel (origin, pitch, rows drawn),
// every item (cell, footprint, slug, catalog index, rarity, band, rectangle as
// reported) and the expected detections: the items whose slug is followed, with their
// collection codes, in the detector's order. Pretty-printed.
std::string synth_truth_json(const SynthSource& source, const SynthPlan& plan);

}  // namespace pickwise
