#pragma once
// Choosing and placing the items of a synthetic screen, deterministically by seed.
#include "common/synth_screen.h"
#include "common/synth_source.h"

namespace pickwise {

// The drawn grids at the screen's interface scale (a panel that would not fit wholly on
// the screen is left out) and the items in them. Items come
// from the catalog: first one of each footprint, one of each rarity and the members of
// one confusable family, then random ones until each grid holds `fill` of its cells.
// Multi-cell items are kept off most of the line segments the layouts are measured on
// (all but the cover_bag_lines case).
SynthPlan plan_screen(const SynthSource& source, const SynthOptions& options);

}  // namespace pickwise
