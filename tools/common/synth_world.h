#pragma once
// The game world behind the panels.
#include <cstdint>

#include "img/rgba_image.h"

namespace pickwise {

// Fills the screen with a world-like picture: a sky-to-ground gradient, soft blobs of
// colour and three layers of texture, then the brightness factor and gaussian noise of
// the given sigma. Opaque; the same seed gives the same picture.
void draw_world(RgbaImage& screen, std::uint64_t seed, double brightness, double noise_sigma);

}  // namespace pickwise
