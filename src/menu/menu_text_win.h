#pragma once
// The menu's texts drawn with GDI into the overlay's memory DC (Windows only).
#include <memory>

#include "menu/menu_text.h"
#include "draw/win_handles.h"

namespace pickwise {

// Creates the three fonts and sets the transparent background; destroying the drawer
// restores the DC's font, deletes the fonts and flushes GDI.
std::unique_ptr<MenuTextDrawer> open_menu_text(HDC__* dc);

}  // namespace pickwise
