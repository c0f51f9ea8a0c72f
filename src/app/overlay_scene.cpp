/*
 * Compares two overlay scenes to find what must be repainted, and paints a scene into a clipped
 * buffer. scene_damage first settles the cases where the scenes cannot be compared part by part;
 * changed_parts relies on those checks, and its rectangles are then cut to the screen. They may
 * overlap, and bounding_rect merges them into one. paint_scene knows nothing of the damage: the
 * buffer's clip alone limits what it draws.
 */
#include "app/overlay_scene.h"

#include <algorithm>

#include "menu/menu_damage.h"
#include "menu/menu_drawing.h"
#include "overlay/overlay_picture.h"

namespace pickwise {

namespace {

Rect box_rect(const TextBox& box) { return Rect{box.left, box.top, box.right - box.left, box.bottom - box.top}; }

MenuView menu_view(const MenuScene& menu, const SceneAssets& assets) {
  return MenuView{menu.layout, assets.collections, menu.filter, menu.hovered, assets.icons, menu.pick_label};
}

// The glow areas of the frames in `from` that `to` lacks, each frame of `to` matching one
// equal frame of `from` at most.
void add_frames_gone(std::vector<Rect>& damage, const std::vector<ItemFrame>& from, const std::vector<ItemFrame>& to) {
  // Marks keep duplicates apart: with a frame twice in `from` and once in `to`, the first copy
  // takes the match and the second is reported as gone.
  std::vector<bool> matched(to.size(), false);
  for (const ItemFrame& frame : from) {
    bool found = false;
    for (std::size_t i = 0; i < to.size() && !found; ++i) {
      if (!matched[i] && to[i] == frame) matched[i] = found = true;
    }
    if (!found) damage.push_back(glow_area(frame.rect));
  }
}

// Both scenes must have the same menu and panel open: `shown.menu` and `shown.info` are read after
// testing only `next`.
std::vector<Rect> changed_parts(const OverlayScene& shown, const OverlayScene& next, const SceneAssets& assets) {
  std::vector<Rect> damage;
  if (next.menu) return menu_damage(menu_view(*shown.menu, assets), menu_view(*next.menu, assets));
  if (next.info) {
    // Everything the panel shows lies inside its rectangle; the dimmed screen around it
    // stays as it is.
    if (shown.info != next.info) damage.push_back(next.info->state.panel);
    return damage;
  }
  // Run both ways, so a moved frame gives its old and its new place, while a mere change of order
  // gives nothing.
  add_frames_gone(damage, shown.frames, next.frames);
  add_frames_gone(damage, next.frames, shown.frames);
  if (shown.status_line != next.status_line || shown.badge != next.badge) {
    damage.push_back(box_rect(shown.badge));
    damage.push_back(box_rect(next.badge));
  }
  return damage;
}

}  // namespace

std::vector<Rect> scene_damage(const std::optional<OverlayScene>& shown, const OverlayScene& next,
                               const SceneAssets& assets) {
  const Rect screen{0, 0, std::max(0, next.width), std::max(0, next.height)};
  // The order counts: `shown` and the has_value comparisons come before the lines that read the
  // menu or panel of both scenes.
  if (!shown || shown->width != next.width || shown->height != next.height ||
      shown->menu.has_value() != next.menu.has_value() || shown->info.has_value() != next.info.has_value() ||
      (next.menu && shown->menu->layout != next.menu->layout) ||
      (next.info && shown->info->state.panel != next.info->state.panel)) {
    if (screen.w == 0 || screen.h == 0) return {};
    return {screen};
  }
  std::vector<Rect> damage;
  for (const Rect& rect : changed_parts(*shown, next, assets)) {
    const Rect on_screen = intersection(rect, screen);
    if (on_screen.w > 0 && on_screen.h > 0) damage.push_back(on_screen);
  }
  return damage;
}

Rect bounding_rect(const std::vector<Rect>& rects) {
  if (rects.empty()) return {};
  // Edges are 64-bit because x + w may pass the 32-bit range. {10,10,20,20} and {50,0,10,5} give
  // edges 10, 0, 60, 30, hence {10,0,50,30}.
  std::int64_t x0 = rects.front().x, y0 = rects.front().y;
  std::int64_t x1 = x0 + rects.front().w, y1 = y0 + rects.front().h;
  for (const Rect& r : rects) {
    x0 = std::min<std::int64_t>(x0, r.x);
    y0 = std::min<std::int64_t>(y0, r.y);
    x1 = std::max<std::int64_t>(x1, std::int64_t{r.x} + r.w);
    y1 = std::max<std::int64_t>(y1, std::int64_t{r.y} + r.h);
  }
  return Rect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0),
              static_cast<std::int32_t>(y1 - y0)};
}

void paint_scene(PixelBuffer& pixels, const OverlayScene& scene, const SceneAssets& assets, SceneDrawing& drawing) {
  const Rect area = drawable_area(pixels);
  if (pixels.pixels == nullptr || area.w <= 0 || area.h <= 0) return;
  draw_frames(pixels, scene.frames);

  // The menu and the panel cover the whole image, the badge included.
  if (!scene.menu && !scene.info && intersects(box_rect(scene.badge), area)) {
    {
      // The inner block ends the drawer, flushing its text before make_opaque works on those
      // pixels.
      const std::unique_ptr<BadgeText> text = drawing.badge_text();
      draw_status_badge(*text, scene.status_line, scene.width);
    }
    make_opaque(pixels, scene.badge);
  }

  if (scene.info) drawing.info_panel(pixels);

  if (scene.menu) {
    const MenuView view = menu_view(*scene.menu, assets);
    draw_menu_pixels(pixels, view);
    {
      // One drawer serves all the menu's texts, and likewise goes before make_opaque.
      const std::unique_ptr<MenuTextDrawer> text = drawing.menu_text();
      for (const MenuText& t : menu_texts(view)) {
        if (intersects(t.rect, area)) text->draw(t);
      }
    }
    make_opaque(pixels, scene.menu->layout.panel);
  }
}

}  // namespace pickwise
