#pragma once
// The hotkey settings dialog (Windows only): a small top-most window with one hotkey
// control per action. Saving hands the four hotkeys to the overlay through the pending slot
// and a message to the owner; the overlay registers them and writes the settings file.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/settings.h"
#include "draw/win_handles.h"
#include "ui/pending_hotkeys.h"

namespace pickwise {

// Kept by the overlay; touched by its thread only.
struct HotkeyDialog {
  HWND__* window = nullptr;  // while the dialog exists; the message loop hands it its keys
  HWND__* owner = nullptr;   // told with `saved_message` after a save
  std::uint32_t saved_message = 0;
  Hotkeys snapshot;          // what the controls start from
  HWND__* focus = nullptr;   // the control that had the keyboard when the dialog was left
  std::vector<HWND__*> controls;  // as hotkey_dialog_controls() lists them; none for one not created
  std::shared_ptr<PendingHotkeys> pending;
  // Called once the window is gone, however it closed (after a save too: the saved
  // message is already on its way then).
  std::function<void()> closed;
};

// Opens the dialog on the current hotkeys, owned by (and reporting to) `owner`; when it is
// already open, brings it to the front as it stands. A window that cannot be created is
// skipped silently.
void open_hotkey_dialog(HotkeyDialog& dialog, HWND__* owner, const Hotkeys& current);

// Closes the dialog without saving, if it is open.
void close_hotkey_dialog(HotkeyDialog& dialog);

}  // namespace pickwise
