#pragma once
// Text into the overlay image with GDI (Windows only).
#include <cstdint>
#include <memory>
#include <string_view>

#include "img/frame_image.h"
#include "draw/status_badge.h"
#include "draw/win_handles.h"

namespace pickwise {

// Sets the text colour (0xRRGGBB) and draws UTF-8 text with DrawTextW in the rectangle
// x, y, w, h with the given format flags plus DT_NOPREFIX. The caller selects the font and
// the transparent background mode.
void draw_text(HDC__* dc, std::string_view text, const Rect& rect, std::uint32_t rgb, std::uint32_t flags);

// The badge's text drawing on a memory DC: creates and selects the badge font (Segoe UI,
// height -13, semibold, ClearType) with a transparent background; the destructor restores
// the previous font, deletes the new one and flushes GDI.
std::unique_ptr<BadgeText> open_badge_text(HDC__* dc);

}  // namespace pickwise
