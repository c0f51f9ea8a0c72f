#pragma once
// The overlay application: window, tray icon, hotkeys, input hooks, capture and the
// message loop, until the user quits.
#include <optional>
#include <string>

#include "app/startup.h"

namespace pickwise {

// Returns nothing after a normal quit, or the reason the overlay could not be set up.
// Windows only; runs on the main thread.
std::optional<std::string> run_overlay(StartupHandover handover);

}  // namespace pickwise
