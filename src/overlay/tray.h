#pragma once
// The tray icon and its popup menu (Windows only).
#include <string>
#include <string_view>
#include <vector>

#include "overlay/hotkey_notice.h"
#include "overlay/tray_menu.h"
#include "draw/win_handles.h"

namespace pickwise {

// The tray icon's image, with the orange update dot when asked; nothing when the icon
// cannot be created.
HICON__* make_tray_icon(bool update_badge);

// Shell_NotifyIconW calls for icon id 1 of the window; failures are ignored.
void add_tray_icon(HWND__* window, HICON__* icon, std::string_view tip);
void modify_tray_icon(HWND__* window, HICON__* icon, std::string_view tip);
void delete_tray_icon(HWND__* window);
// A balloon notification from the tray icon (a warning); texts too long for the shell are cut.
void show_tray_notice(HWND__* window, const TrayNotice& notice);

// The overlay's entry in the notification area. It remembers what it shows, so that it can
// add the entry again after Explorer restarts (which drops every entry), and owns the icon
// handle: the shell keeps its own copy, so a replaced icon is destroyed at once. The entry
// leaves with its owner, on every way out.
class TrayEntry {
 public:
  TrayEntry() = default;
  TrayEntry(const TrayEntry&) = delete;
  TrayEntry& operator=(const TrayEntry&) = delete;
  ~TrayEntry();

  void add(HWND__* window, HICON__* icon, std::string tip);
  // A new icon and tip for the entry; the icon handle becomes the entry's.
  void change(HICON__* icon, std::string tip);
  // Adds the entry again as it was (the "TaskbarCreated" message); nothing when it is not added.
  void add_again();
  void remove();

 private:
  HWND__* window_ = nullptr;
  HICON__* icon_ = nullptr;
  std::string tip_;
  bool added_ = false;
};

// The shell's "TaskbarCreated" message, sent to every top-level window when Explorer starts.
unsigned taskbar_created_message();

// Shows the popup menu at the cursor; the chosen entry arrives later as WM_COMMAND.
void show_tray_menu(HWND__* window, const std::vector<TrayMenuEntry>& entries);

}  // namespace pickwise
