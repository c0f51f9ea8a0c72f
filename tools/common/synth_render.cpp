/*
 * Paints the world over the whole screen first, then each planned grid on top of it in plan order.
 */
#include "common/synth_render.h"

#include "common/synth_noise.h"
#include "common/synth_panel.h"
#include "common/synth_world.h"

namespace pickwise {

RgbaImage render_screen(const SynthSource& source, const SynthPlan& plan) {
  const SynthOptions& o = plan.options;
  RgbaImage screen;
  screen.width = o.width;
  screen.height = o.height;
  draw_world(screen, o.seed, o.brightness, o.noise);

  ArtCache art(source);
  PixelNoise art_noise(o.seed, 4, o.noise);
  for (std::size_t g = 0; g < plan.grids.size(); ++g) {
    std::vector<const SynthItem*> items;
    // item.panel indexes plan.grids; a grid without items still gets its frame and squares, from
    // an empty list.
    for (const SynthItem& item : plan.items) {
      if (item.panel == g) items.push_back(&item);
    }
    draw_panel(screen, plan.grids[g], items, art, o.brightness, art_noise);
  }
  return screen;
}

}  // namespace pickwise
