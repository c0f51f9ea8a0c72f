#include "overlay/input_events.h"

namespace pickwise {

bool mouse_event_is_input(std::uint32_t message, bool& button_held) {
  using namespace mouse_message;
  switch (message) {
    case left_down:
    case right_down:
    case middle_down:
    case x_down:
      button_held = true;
      return true;
    case left_up:
    case right_up:
    case middle_up:
    case x_up:
      button_held = false;
      return true;
    case wheel:
    case hwheel:
      return true;
    case move:
      return button_held;
    default:
      return false;
  }
}

bool record_input(InputSignals& signals, std::uint64_t now_ms) {
  signals.last_input_ms.store(now_ms);
  signals.force_analysis.store(true, std::memory_order_release);
  return signals.frames_shown.exchange(false);
}

}  // namespace pickwise
