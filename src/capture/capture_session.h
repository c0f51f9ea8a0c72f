#pragma once
// The screen capture session: delivers frames of the primary monitor to a frame handler on
// worker threads, one call at a time. Windows.Graphics.Capture in production; a replay of a
// picture file for development and tests (OVERLAY_REPLAY). Implemented in *_win.cpp files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "img/frame_image.h"
#include "base/result.h"

namespace pickwise {

struct FrameSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// One delivered frame; valid only during the handler call.
class CapturedFrame {
 public:
  virtual ~CapturedFrame() = default;
  // The whole frame's size in pixels (after a display mode change it may differ from the
  // screen size the session started with).
  virtual FrameSize size() const = 0;
  // Copies the crop rectangle of the frame to memory as packed B, G, R, A rows (origin and
  // size of the crop; the screen size fields are left for the caller). A failure carries the
  // system's error text. `into` keeps its pixel buffer from frame to frame: the crop is
  // megabytes, and a fresh block each frame costs page faults on every read.
  virtual Status read_crop_into(const Rect& crop, FrameImage& into) = 0;

  // The same into a new image.
  Result<FrameImage> read_crop(const Rect& crop) {
    FrameImage image;
    if (Status read = read_crop_into(crop, image); !read) return Failure{read.error()};
    return image;
  }
};

// Called for each delivered frame; a failure ends the session and becomes its result.
using FrameHandler = std::function<Status(CapturedFrame&)>;

struct CaptureRequest {
  std::uint64_t screen_width = 0;
  std::uint64_t screen_height = 0;
  void* monitor = nullptr;  // HMONITOR of the primary monitor
  FrameHandler on_frame;
  // A diagnostic line (no line feed) about the session's life: its end and each attempt at a
  // new one. The caller decides whether it is shown.
  std::function<void(std::string_view)> debug_line;
};

class CaptureSession {
 public:
  virtual ~CaptureSession() = default;
  // Ends the session, waits for its thread and returns the session's result.
  virtual Status stop() = 0;
};

// Starts the session on a thread of its own and returns once it reports that it started,
// or the reason it could not (the capture layer's English texts).
Result<std::unique_ptr<CaptureSession>> start_capture(CaptureRequest request);

}  // namespace pickwise
