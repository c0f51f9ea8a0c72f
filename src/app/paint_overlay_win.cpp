/*
 * Draws the overlay's image and hands it to a layered window, repainting only what changed.
 * paint_overlay composes a scene from the current state, compares it with overlay.shown_scene, and
 * redraws the differing rectangles into one 32-bit bitmap that is written both as raw pixels and
 * through a GDI device context. The finished image then goes to the window, and shown_scene is
 * replaced only once the window has accepted it. The next comparison therefore starts from what is
 * on screen.
 */
#include <windows.h>

#include "app/overlay_state.h"
#include "data/hotkey_label.h"
#include "draw/gdi_text.h"
#include "info/info_drawing.h"
#include "menu/menu_text_win.h"
#include "overlay/overlay_picture.h"
#include "vfs/vfs.h"

namespace pickwise {

// On failure nothing is returned and GetLastError still tells why the section was refused. On
// success the result carries the DC and the DIB, which stay alive for later paints.
std::optional<OverlayBitmap> create_overlay_bitmap(std::int32_t width, std::int32_t height) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return std::nullopt;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  // Four bytes a pixel leave no padding between rows: with width 3, pixel (2, 1) is at index 1 * 3
  // + 2 = 5.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    // DeleteDC may change the thread's last error, so the code is kept across it.
    const DWORD error = GetLastError();
    DeleteDC(dc);
    SetLastError(error);
    return std::nullopt;
  }
  // From here GDI calls on the DC and writes through bits reach the same memory.
  SelectObject(dc, dib);
  return OverlayBitmap{width, height, static_cast<std::uint32_t*>(bits), dc, dib};
}

// A null dirty submits the whole image; otherwise only that rectangle is declared changed.
bool present_overlay(HWND window, const OverlayBitmap& bitmap, const Rect* dirty) {
  HDC screen = GetDC(nullptr);
  POINT destination{0, 0};
  SIZE size{bitmap.width, bitmap.height};
  POINT source{0, 0};
  // Constant alpha 255 leaves transparency to each pixel's own alpha; AC_SRC_ALPHA expects colours
  // already multiplied by it.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Declared out here because info.prcDirty points to it until the update call returns.
  RECT part{};
  UPDATELAYEREDWINDOWINFO info{};
  info.cbSize = sizeof info;
  info.hdcDst = screen;
  info.pptDst = &destination;
  info.psize = &size;
  info.hdcSrc = bitmap.dc;
  info.pptSrc = &source;
  info.crKey = 0;
  info.pblend = &blend;
  info.dwFlags = ULW_ALPHA;
  if (dirty) {
    // From origin and size to edges: {10, 20, 30, 40} becomes left 10, top 20, right 40, bottom
    // 60.
    part = RECT{dirty->x, dirty->y, dirty->x + dirty->w, dirty->y + dirty->h};
    info.prcDirty = &part;
  }
  const BOOL ok = UpdateLayeredWindowIndirect(window, &info);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

namespace {

// GDI keeps to the part being repainted: the part becomes the DC's meta region, which the
// clip regions the panel's text selects cannot leave. Restored when the paint of the part ends.
class DcPartClip {
 public:
  // SaveDC runs before any region changes, so the saved state is the unrestricted one.
  DcPartClip(HDC dc, const Rect& part) : dc_(dc), saved_(SaveDC(dc)) {
    HRGN region = CreateRectRgn(part.x, part.y, part.x + part.w, part.y + part.h);
    // The DC keeps a copy of the region, so the handle can be deleted at once.
    SelectClipRgn(dc_, region);
    DeleteObject(region);
    SetMetaRgn(dc_);
  }
  // SetMetaRgn can only shrink the meta region; without this restore, the next part would be cut
  // down to its overlap with this one.
  ~DcPartClip() { RestoreDC(dc_, saved_); }
  DcPartClip(const DcPartClip&) = delete;
  DcPartClip& operator=(const DcPartClip&) = delete;

 private:
  HDC dc_;
  int saved_;
};

class GdiSceneDrawing final : public SceneDrawing {
 public:
  GdiSceneDrawing(OverlayState& overlay, const InfoHint& hint) : overlay_(overlay), hint_(hint) {}

  std::unique_ptr<BadgeText> badge_text() override { return open_badge_text(overlay_.bitmap->dc); }
  std::unique_ptr<MenuTextDrawer> menu_text() override { return open_menu_text(overlay_.bitmap->dc); }
  // Needs overlay_.info to be set: compose_scene adds the info part to a scene only then. Painting
  // may alter overlay_.info_panel.
  void info_panel(PixelBuffer& pixels) override {
    paint_info_panel(*overlay_.bitmap, pixels.clip, overlay_.info_panel,
                     InfoPaintInputs{*overlay_.info, overlay_.info_index, overlay_.info_icons, installed_vfs(), hint_});
  }

 private:
  OverlayState& overlay_;
  const InfoHint& hint_;
};

OverlayScene compose_scene(OverlayState& overlay, const std::optional<std::string>& update_status,
                           const InfoHint& hint) {
  const OverlayBitmap& bitmap = *overlay.bitmap;
  const bool info_shown = overlay.info_panel.open && overlay.info;
  FramesAndStatus composed = compose_frames_and_status(
      *overlay.shared, PaintModes{overlay.menu_open(), overlay.info_panel.open}, update_status);
  OverlayScene scene;
  scene.width = bitmap.width;
  scene.height = bitmap.height;
  scene.frames = std::move(composed.frames);
  scene.status_line = std::move(composed.status_line);
  if (overlay.shown_scene && overlay.shown_scene->status_line == scene.status_line) {
    scene.badge = overlay.shown_scene->badge;  // the same line measures the same
  } else {
    const auto text = open_badge_text(bitmap.dc);
    scene.badge = badge_box(bitmap.width, text->measure_line(scene.status_line));
  }
  if (overlay.menu.layout) {
    const Hotkey& pick = overlay.hotkeys.pick;
    scene.menu = MenuScene{*overlay.menu.layout, std::move(composed.filter), overlay.menu.hovered_row,
                           hotkey_label(pick.mods, pick.vk)};
  }
  if (info_shown) scene.info = InfoScene{overlay.info_panel, hint};
  return scene;
}

}  // namespace

void paint_overlay(OverlayState& overlay) {
  if (!overlay.bitmap) return;
  OverlayBitmap& bitmap = *overlay.bitmap;

  // The updater's lock is taken before, never under, the shared-state lock.
  const std::optional<std::string> update_status = update_status_text(*overlay.updates);
  const Hotkey& guide = overlay.hotkeys.guide;
  const InfoHint hint = info_hint(update_status, hotkey_label(guide.mods, guide.vk));
  OverlayScene scene = compose_scene(overlay, update_status, hint);

  const SceneAssets assets{overlay.collections, overlay.menu_icons};
  const std::vector<Rect> damage = scene_damage(overlay.shown_scene, scene, assets);
  // The window already shows this scene, so neither the bitmap nor shown_scene is touched.
  if (damage.empty()) return;
  GdiSceneDrawing drawing(overlay, hint);
  for (const Rect& part : damage) {
    const DcPartClip clip(bitmap.dc, part);
    // Direct pixel writes bypass the DC's clipping, so the part is passed here as well.
    PixelBuffer pixels{bitmap.width, bitmap.height, bitmap.pixels, part};
    paint_scene(pixels, scene, assets, drawing);
  }
  // GDI may batch its drawing; this completes it before the image is handed over.
  GdiFlush();

  // The panel's paint clamps its scroll offsets: the scene shown is the state after it.
  if (scene.info) scene.info->state = overlay.info_panel;
  const Rect dirty = bounding_rect(damage);
  // On a 1920 by 1080 bitmap, {0, 0, 1920, 1080} counts as whole and is presented without a dirty
  // rectangle.
  const bool whole = dirty == Rect{0, 0, bitmap.width, bitmap.height};
  // Unless the window took the image, the next paint starts again from nothing.
  if (present_overlay(overlay.window, bitmap, whole ? nullptr : &dirty)) {
    overlay.shown_scene = std::move(scene);
  } else {
    overlay.shown_scene.reset();
  }
}

}  // namespace pickwise
