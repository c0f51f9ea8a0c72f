#pragma once
// What the overlay's main thread keeps (OverlayState), and the bitmap it paints into.
// Shared by the Win32 adapters of the overlay; touched by the main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/input_signals.h"
#include "analysis/shared_overlay_state.h"
#include "app/overlay_scene.h"
#include "data/collections.h"
#include "data/settings.h"
#include "draw/overlay_bitmap.h"
#include "draw/win_handles.h"
#include "info/info_content.h"
#include "info/info_icons.h"
#include "info/info_overlay_win.h"
#include "info/info_panel.h"
#include "menu/collections_menu.h"
#include "menu/menu_icon_cache.h"
#include "overlay/process_clock.h"
#include "overlay/tray.h"
#include "overlay/tray_menu.h"
#include "ui/hotkey_dialog.h"
#include "ui/pending_hotkeys.h"
#include "update/update_state.h"

namespace pickwise {

struct OverlayState {
  CollectionsMenuState menu;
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
  std::optional<OverlayScene> shown_scene;  // what the window shows; nothing before the first paint
  HWND__* window = nullptr;
  TrayEntry tray;
  std::optional<std::string> update_status_written;  // the updater's status text last written with OVERLAY_DEBUG
  HotkeyDialog hotkey_dialog;
  // Another program's window that had the keyboard before a panel took it: it gets the
  // keyboard back as the panel closes.
  HWND__* keyboard_owner = nullptr;
  // The last window seen in front that could take the keyboard back (noted at every refresh
  // and as the tray menu comes up): the way to the tray icon passes through the taskbar, and
  // the tray menu then puts the overlay in front before any of its commands runs.
  HWND__* last_front_window = nullptr;

  // Reached by other threads too, each with its own lock.
  std::shared_ptr<SharedOverlayState> shared;
  std::shared_ptr<InputSignals> input;
  std::shared_ptr<const ProcessClock> clock;
  std::shared_ptr<SharedUpdateState> updates;
  std::shared_ptr<PendingHotkeys> pending_hotkeys;
  TrayVersionShown tray_version;

  bool menu_open() const { return menu.open(); }
};

// Brings the overlay image up to date: draws again only the parts whose content changed since
// the last paint (all of it the first time) and presents those to the layered window.
void paint_overlay(OverlayState& overlay);

// Presents the bitmap on the layered window, only the part `dirty` when given; false when
// UpdateLayeredWindowIndirect fails.
bool present_overlay(HWND__* window, const OverlayBitmap& bitmap, const Rect* dirty = nullptr);

// Creates the screen-sized bitmap; nothing (with the OS error set) when the DIB fails.
std::optional<OverlayBitmap> create_overlay_bitmap(std::int32_t width, std::int32_t height);

// The overlay lets the mouse and the keyboard through to the game, or (while the collections
// menu or the information panel is open) takes them itself.
void let_input_through(HWND__* window, bool through);

// Notes the window in front when it could take the keyboard back from a panel: another
// program's, not the shell's taskbar or desktop.
void note_window_in_front(OverlayState& overlay);

// The collections menu and the information panel wired to the program: each closes the
// other as it opens, and both take and give back input the same way (the game, or whatever
// program had the keyboard, has it again once a panel closes).
MenuHost menu_host(OverlayState& overlay);
InfoPanelHost info_panel_host(OverlayState& overlay);

// Flips frames hidden and repaints.
void toggle_frames(OverlayState& overlay);

// Registers the window class "PickwiseOverlay" (a failure is ignored) and creates the
// full-screen, top-most, click-through layered window whose procedure serves `overlay`.
// Nothing when the window cannot be created (the OS error is left set).
HWND__* create_overlay_window(OverlayState& overlay, std::int32_t width, std::int32_t height);

}  // namespace pickwise
