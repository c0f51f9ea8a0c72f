#pragma once
// Keeps the screen capture going for the whole run. A capture session can end by itself: the
// monitor's capture item closes (a monitor asleep, a dock change), the Direct3D device is lost
// (a driver update, a GPU reset), a frame cannot be read. A new session is then started, and
// started again every 5 s while that fails, until the capture is stopped. Each end and each
// attempt makes one diagnostic line, never a message to the player.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace pickwise {

inline constexpr std::uint64_t kCaptureRetryMs = 5000;

// How a running session came to an end.
struct SessionEnd {
  bool stop_requested = false;  // the capture is being stopped: no new session
  std::string reason;           // why it ended by itself
};

// What the keeper drives: one session at a time on the capture thread.
class CaptureLifecycle {
 public:
  virtual ~CaptureLifecycle() = default;
  // The start sequence of one session.
  virtual Status start() = 0;
  // Delivers frames until the session ends by itself or the capture is stopped.
  virtual SessionEnd run() = 0;
  // Releases what start() made, all of it or the part made before a failure.
  virtual void release() = 0;
  // Waits, still serving the thread's messages; false when the capture is stopped meanwhile.
  virtual bool wait_ms(std::uint64_t ms) = 0;
  virtual std::uint64_t now_ms() = 0;
  virtual void debug_line(std::string_view line) = 0;
};

// Runs a session that has just started until the capture is stopped, starting a new session
// after each end by itself. Attempts are at least kCaptureRetryMs apart, counted from the last
// start, so a session that ends as soon as it starts is not restarted in a tight loop.
// Everything started is released before it returns.
void keep_capturing(CaptureLifecycle& capture);

}  // namespace pickwise
