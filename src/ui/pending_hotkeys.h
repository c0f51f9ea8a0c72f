#pragma once
// Hotkeys the hotkey dialog saved, waiting for the overlay thread to adopt them.
#include <mutex>
#include <optional>

#include "data/settings.h"

namespace pickwise {

class PendingHotkeys {
 public:
  void put(const Hotkeys& hotkeys) {
    std::lock_guard lock(mutex_);
    slot_ = hotkeys;
  }
  // The waiting hotkeys, leaving the slot empty.
  std::optional<Hotkeys> take() {
    std::lock_guard lock(mutex_);
    std::optional<Hotkeys> out = slot_;
    slot_.reset();
    return out;
  }

 private:
  std::mutex mutex_;
  std::optional<Hotkeys> slot_;
};

}  // namespace pickwise
