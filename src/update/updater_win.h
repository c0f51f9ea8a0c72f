#pragma once
// The updater's threads on Windows: the six-hourly check and the installer.
#include <functional>
#include <memory>

#include "update/update_state.h"

namespace pickwise {

// Starts the check thread (a round at once, then every six hours) and returns. The endpoint
// is the build setting, or PICKWISE_UPDATE_ENDPOINT when it names this machine (not in builds
// for players).
void start_update_check(std::shared_ptr<SharedUpdateState> state, UpdateNotify notify);

// The tray command: when an update is available, the installer thread downloads, checks,
// swaps and restarts; before ending the process it calls before_exit.
void start_update_install(std::shared_ptr<SharedUpdateState> state, UpdateNotify notify,
                          std::function<void()> before_exit);

}  // namespace pickwise
