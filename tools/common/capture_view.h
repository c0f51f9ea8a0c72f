#pragma once
// What the capture would deliver of a whole-screen picture: its capture crop, in the
// capture's B, G, R, A byte order, with the picture's size as the screen size.
#include "img/frame_image.h"
#include "img/rgba_image.h"

namespace pickwise {

// The picture must be at least as large as the capture crop of its size (the crop is
// clamped to the screen, so any picture qualifies; an empty one gives an empty frame).
FrameImage capture_view(const RgbaImage& picture);

}  // namespace pickwise
