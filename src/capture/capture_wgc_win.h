#pragma once
// The capture session over Windows.Graphics.Capture: the primary monitor into Direct3D 11
// textures, frames handed to the frame handler on the capture service's worker threads.
#include <memory>

#include "capture/capture_session.h"
#include "base/result.h"

namespace pickwise {

// Runs the start sequence on a capture thread of its own and returns once it reports that it
// started, or with the English text of why it could not.
Result<std::unique_ptr<CaptureSession>> start_wgc_capture(CaptureRequest request);

}  // namespace pickwise
