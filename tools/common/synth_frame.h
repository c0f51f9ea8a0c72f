#pragma once
// Synthetic screens as the capture session hands them to the frame analysis.
#include "img/frame_image.h"
#include "img/rgba_image.h"

namespace pickwise {

// The crop of an RGBA screen as a B, G, R, A frame, as the capture delivers it.
FrameImage frame_from_screen(const RgbaImage& screen, const Rect& crop);

}  // namespace pickwise
