#pragma once
// The collections menu on the overlay window (Windows only): opening and closing it and
// the mouse while it is open. The overlay's paint draws it (menu_drawing.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/shared_overlay_state.h"
#include "data/collections.h"
#include "menu/menu_layout.h"

namespace pickwise {

// The menu's own state, kept by the program for the whole run.
struct CollectionsMenuState {
  std::optional<CollectionsMenuLayout> layout;  // present exactly while the menu is open
  std::optional<std::size_t> hovered_row;       // the row under the mouse

  bool open() const { return layout.has_value(); }
};

// What the menu takes from the program around it, for one call.
struct MenuHost {
  const std::vector<CollectionSet>& collections;
  SharedOverlayState& shared;  // the filter the menu edits, under its lock
  // Before the menu opens: the information panel closes.
  std::function<void()> close_other_panel;
  // Then the overlay takes the keyboard and the mouse.
  std::function<void()> take_input;
  // After the menu closed: input goes through to the game again.
  std::function<void()> give_back_input;
  std::function<void()> repaint;
  // The filter as the menu closes: kept as the saved one and written to the settings file.
  std::function<void(const std::vector<std::string>& filter)> save_filter;
};

// Opens the menu when it is closed, closes it when it is open; then repaints.
void toggle_collections_menu(CollectionsMenuState& menu, const MenuHost& host);

// Closes the open menu: input goes back to the game, the filter is saved (changed or
// not), then the overlay repaints. Does nothing while the menu is closed.
void close_collections_menu(CollectionsMenuState& menu, const MenuHost& host);

// Mouse move and left button down while the menu is open; lparam holds the point.
void collections_menu_mouse_move(CollectionsMenuState& menu, const MenuHost& host, std::int64_t lparam);
void collections_menu_left_button_down(CollectionsMenuState& menu, const MenuHost& host, std::int64_t lparam);

}  // namespace pickwise
