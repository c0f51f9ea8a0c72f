#pragma once
// The low-level keyboard and mouse hooks (Windows only): every user input records its
// time, forces the next analysis and, when frames are shown, tells the overlay once.
#include <memory>

#include "analysis/input_signals.h"
#include "overlay/process_clock.h"
#include "draw/win_handles.h"

namespace pickwise {

// Installs WH_KEYBOARD_LL and WH_MOUSE_LL for the calling thread, which must run the
// message loop. A hook that cannot be installed is skipped. Returns how many were installed.
int install_input_hooks(std::shared_ptr<InputSignals> signals, std::shared_ptr<const ProcessClock> clock,
                        HWND__* window);

// Removes the hooks installed by the calling thread, before it does something that may block.
void remove_input_hooks();

}  // namespace pickwise
