#pragma once
// The four global hotkeys of the overlay window (Windows only).
#include "overlay/hotkey_notice.h"
#include "draw/win_handles.h"
#include "data/settings.h"

namespace pickwise {

// Drops the old registrations of ids 1 (quit), 2 (pick), 3 (toggle), 4 (guide), then
// registers each hotkey without repeat unless its key is 0. A hotkey another program holds
// is simply inactive; the answer says which ones the system refused.
RefusedHotkeys register_hotkeys(HWND__* window, const Hotkeys& hotkeys);

// Drops the registrations of the four ids: the combinations are free for anyone.
void unregister_hotkeys(HWND__* window);

}  // namespace pickwise
