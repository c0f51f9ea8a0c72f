#include <windows.h>

#include "app/overlay_state.h"
#include "data/hotkey_label.h"
#include "draw/gdi_text.h"
#include "info/info_drawing.h"
#include "overlay/overlay_picture.h"
#include "vfs/vfs.h"

namespace pickwise {

std::optional<OverlayBitmap> create_overlay_bitmap(std::int32_t width, std::int32_t height) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return std::nullopt;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    const DWORD error = GetLastError();
    DeleteDC(dc);
    SetLastError(error);
    return std::nullopt;
  }
  SelectObject(dc, dib);
  return OverlayBitmap{width, height, static_cast<std::uint32_t*>(bits), dc, dib};
}

bool present_overlay(HWND window, const OverlayBitmap& bitmap) {
  HDC screen = GetDC(nullptr);
  POINT destination{0, 0};
  SIZE size{bitmap.width, bitmap.height};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const BOOL ok = UpdateLayeredWindow(window, screen, &destination, &size, bitmap.dc, &source, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

void paint_overlay(OverlayState& overlay) {
  if (!overlay.bitmap) return;
  OverlayBitmap& bitmap = *overlay.bitmap;
  PixelBuffer pixels{bitmap.width, bitmap.height, bitmap.pixels};

  // The updater's lock is taken before, never under, the shared-state lock.
  const std::optional<std::string> update_status = update_status_text(*overlay.updates);
  const std::string line = paint_frames_and_status(
      pixels, *overlay.shared, PaintModes{overlay.menu_open(), overlay.info_panel.open}, update_status);

  TextBox badge;
  {
    const auto text = open_badge_text(bitmap.dc);
    badge = draw_status_badge(*text, line, bitmap.width);
  }
  make_opaque(pixels, badge);

  if (overlay.info_panel.open && overlay.info) {
    const Hotkey& guide = overlay.hotkeys.guide;
    paint_info_panel(bitmap, overlay.info_panel,
                     InfoPaintInputs{*overlay.info, overlay.info_index, overlay.info_icons, installed_vfs(),
                                     info_hint(update_status, hotkey_label(guide.mods, guide.vk))});
  }

  draw_collections_menu(overlay.menu, menu_host(overlay), bitmap);

  present_overlay(overlay.window, bitmap);
}

}  // namespace pickwise
