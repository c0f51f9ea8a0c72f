#pragma once
// Milliseconds since the process base instant, the time scale of the input hooks and the
// frame analysis.
#include <chrono>
#include <cstdint>

namespace pickwise {

class ProcessClock {
 public:
  // The base instant is the moment of construction.
  ProcessClock() : base_(std::chrono::steady_clock::now()) {}
  std::uint64_t now_ms() const {
    const auto elapsed = std::chrono::steady_clock::now() - base_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

 private:
  std::chrono::steady_clock::time_point base_;
};

}  // namespace pickwise
