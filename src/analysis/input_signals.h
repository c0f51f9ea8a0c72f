#pragma once
// Values the input hooks write and the frame analysis reads.
#include <atomic>
#include <cstdint>

namespace pickwise {

struct InputSignals {
  // Time of the last user input, ms since the process base instant.
  std::atomic<std::uint64_t> last_input_ms{0};
  // Set on every input; the analysis takes it (exchange) to force one full analysis.
  std::atomic<bool> force_analysis{false};
  // Whether the last published detection list was not empty; the hooks exchange it.
  std::atomic<bool> frames_shown{false};
};

}  // namespace pickwise
