#pragma once
// The four global hotkeys of the overlay window (Windows only).
#include "overlay/win_handles.h"
#include "settings.h"

namespace pickwise {

// For ids 1 (quit), 2 (pick), 3 (toggle), 4 (guide): drops the old registration and
// registers the hotkey without repeat unless its key is 0. Failures are ignored: a hotkey
// another program holds is simply inactive.
void register_hotkeys(HWND__* window, const Hotkeys& hotkeys);

}  // namespace pickwise
