#pragma once
// What the overlay's main thread keeps (OverlayState), and the bitmap it paints into.
// Shared by the Win32 adapters of the overlay; touched by the main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/collections.h"
#include "info/info_content.h"
#include "menu/menu_icon_cache.h"
#include "menu/menu_layout.h"
#include "info/info_icons.h"
#include "info/info_panel.h"
#include "analysis/input_signals.h"
#include "ui/pending_hotkeys.h"
#include "overlay/process_clock.h"
#include "analysis/shared_overlay_state.h"
#include "overlay/tray.h"
#include "overlay/tray_menu.h"
#include "draw/win_handles.h"
#include "data/settings.h"
#include "ui/hotkey_dialog.h"
#include "update/update_state.h"

namespace pickwise {

// The screen-sized 32-bit top-down DIB section, selected into a memory DC for the whole
// run. Words read 0xAARRGGBB, premultiplied.
struct OverlayBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t* pixels = nullptr;
  HDC__* dc = nullptr;
  HBITMAP__* dib = nullptr;
};

struct OverlayState {
  std::optional<std::size_t> hovered_row;  // collections-menu row under the mouse
  bool info_panel_open = false;
  std::optional<CollectionsMenuLayout> menu_layout;  // present exactly while the menu is open
  std::filesystem::path data_dir;
  std::vector<std::string> saved_filter;
  Hotkeys hotkeys;
  std::vector<CollectionSet> collections;
  std::optional<InfoData> info;
  MenuIconCache menu_icons;
  InfoPanelState info_panel;
  InfoSearchIndex info_index;  // built with `info`
  InfoIconCache info_icons;
  std::optional<OverlayBitmap> bitmap;
  HWND__* window = nullptr;
  TrayEntry tray;
  std::optional<std::string> update_status_written;  // the updater's status text last written with OVERLAY_DEBUG
  HotkeyDialog hotkey_dialog;

  // Reached by other threads too, each with its own lock.
  std::shared_ptr<SharedOverlayState> shared;
  std::shared_ptr<InputSignals> input;
  std::shared_ptr<const ProcessClock> clock;
  std::shared_ptr<SharedUpdateState> updates;
  std::shared_ptr<PendingHotkeys> pending_hotkeys;
  TrayVersionShown tray_version;

  bool menu_open() const { return menu_layout.has_value(); }
};

// Redraws the whole overlay image and presents it with UpdateLayeredWindow.
void paint_overlay(OverlayState& overlay);

// Presents the bitmap on the layered window; false when UpdateLayeredWindow fails.
bool present_overlay(HWND__* window, const OverlayBitmap& bitmap);

// Creates the screen-sized bitmap; nothing (with the OS error set) when the DIB fails.
std::optional<OverlayBitmap> create_overlay_bitmap(std::int32_t width, std::int32_t height);

// The overlay lets the mouse and the keyboard through to the game, or (while the collections
// menu or the information panel is open) takes them itself.
void let_input_through(HWND__* window, bool through);

// Flips frames hidden and repaints.
void toggle_frames(OverlayState& overlay);

// Registers the window class "PickwiseOverlay" (a failure is ignored) and creates the
// full-screen, top-most, click-through layered window whose procedure serves `overlay`.
// Nothing when the window cannot be created (the OS error is left set).
HWND__* create_overlay_window(OverlayState& overlay, std::int32_t width, std::int32_t height);

}  // namespace pickwise
