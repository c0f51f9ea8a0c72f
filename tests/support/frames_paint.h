#pragma once
// The frames part of an overlay paint, as the program composes it: the frames and the status
// line read from the shared state, the image cleared and the frames shown drawn.
#include <optional>
#include <string>

#include "overlay/overlay_picture.h"

namespace pickwise::testing {

inline std::string paint_frames_and_status(PixelBuffer& pixels, SharedOverlayState& shared, const PaintModes& modes,
                                           const std::optional<std::string>& update_status) {
  FramesAndStatus composed = compose_frames_and_status(shared, modes, update_status);
  draw_frames(pixels, composed.frames);
  return std::move(composed.status_line);
}

}  // namespace pickwise::testing
