#pragma once
// Synthetic screens as the capture session hands them to the frame analysis.
#include <cstdint>

#include "img/frame_image.h"
#include "img/rgba_image.h"

namespace pickwise {

// The capture crop of a screen: both layout rectangles at the screen's interface
// scale, widened by 48 pixels and clipped to the screen.
Rect synth_capture_crop(std::uint32_t width, std::uint32_t height);

// The crop of an RGBA screen as a B, G, R, A frame, as the capture delivers it.
FrameImage frame_from_screen(const RgbaImage& screen, const Rect& crop);

}  // namespace pickwise
