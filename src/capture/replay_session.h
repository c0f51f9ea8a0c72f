#pragma once
// The capture session of a replay picture: the picture file delivered as the captured screen
// every 250 ms on a worker thread, through the same frame handler as the real capture.
#include <chrono>
#include <filesystem>
#include <memory>

#include "capture/capture_session.h"
#include "base/result.h"

namespace pickwise {

inline constexpr std::chrono::milliseconds kReplayFrameInterval{250};

// Reads the picture (of exactly the requested screen size) and starts delivering it; a picture
// that cannot be read or has another size is a start failure. The file is read again whenever
// it changes; a later unreadable file leaves the last good picture in use.
Result<std::unique_ptr<CaptureSession>> start_replay_capture(const std::filesystem::path& picture,
                                                             CaptureRequest request);

}  // namespace pickwise
