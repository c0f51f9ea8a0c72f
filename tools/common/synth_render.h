#pragma once
// A whole synthetic screen: the world, then the planned panels with their items.
#include "common/synth_screen.h"
#include "common/synth_source.h"
#include "img/rgba_image.h"

namespace pickwise {

// Opaque RGBA of the plan's screen size.
RgbaImage render_screen(const SynthSource& source, const SynthPlan& plan);

}  // namespace pickwise
