#pragma once
// What the hotkey settings dialog holds, apart from Windows: its controls and their places
// beside the actions' names, and the translation between the settings' modifier bits
// (RegisterHotKey's MOD_*) and the hotkey control's (HOTKEYF_*).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/hotkey_actions.h"
#include "data/settings.h"
#include "img/frame_image.h"

namespace pickwise {

inline constexpr std::int32_t kHotkeyDialogWidth = 465;
inline constexpr std::int32_t kHotkeyDialogHeight = 305;
inline constexpr int kSaveButtonId = 201;
inline constexpr int kCancelButtonId = 202;
inline constexpr int kLabelId = -1;

// The ids of the actions' hotkey controls, in kHotkeyOrder.
inline constexpr std::array<int, 4> kHotkeyControlIds = {300, 301, 302, 303};

enum class DialogControlKind { label, hotkey, default_button, button };

struct DialogControl {
  DialogControlKind kind = DialogControlKind::label;
  std::string text;  // UTF-8; empty for the hotkey controls
  int id = kLabelId;
  Rect rect;  // client pixels
};

// Every control in creation order, which is also the Tab order.
std::vector<DialogControl> hotkey_dialog_controls();

// The dialog's window rectangle, centred on a screen of that size; 465 × 305 unless the
// display's scale makes it larger.
Rect hotkey_dialog_rect(std::int32_t screen_width, std::int32_t screen_height, std::int32_t width = kHotkeyDialogWidth,
                        std::int32_t height = kHotkeyDialogHeight);

// HKM_SETHOTKEY's wParam: the key in the low byte, HOTKEYF_SHIFT, _CONTROL and _ALT in the
// high byte. Other modifier bits (the Windows key) have no place in the control.
std::uint16_t hotkey_control_value(const Hotkey& hotkey);
// A hotkey from HKM_GETHOTKEY's result: the key from the low byte, MOD_ALT, MOD_CONTROL and
// MOD_SHIFT from the high byte; HOTKEYF_EXT (an extended key) is not a modifier and goes.
Hotkey hotkey_from_control_value(std::uint32_t value);

}  // namespace pickwise
