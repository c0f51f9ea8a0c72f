#pragma once
// What the overlay image shows, as plain values: the frames, the badge's line, and the
// open collections menu or information panel. Two scenes compared give the rectangles whose
// pixels differ; painting a scene into a buffer clipped to such a rectangle gives there the
// very pixels a paint of the whole image would. A repaint draws and presents only those.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/collections.h"
#include "draw/overlay_pixels.h"
#include "draw/status_badge.h"
#include "info/info_drawing.h"
#include "info/info_panel.h"
#include "menu/menu_icon_cache.h"
#include "menu/menu_layout.h"
#include "menu/menu_text.h"

namespace pickwise {

// The open collections menu as one paint shows it.
struct MenuScene {
  CollectionsMenuLayout layout;
  std::vector<std::string> filter;
  std::optional<std::size_t> hovered;
  std::string pick_label;
  bool operator==(const MenuScene&) const = default;
};

// The open information panel as one paint shows it.
struct InfoScene {
  InfoPanelState state;
  InfoHint hint;
  bool operator==(const InfoScene&) const = default;
};

struct OverlayScene {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<ItemFrame> frames;  // the frames drawn (none under the menu or the panel)
  std::string status_line;
  TextBox badge;  // the badge's box for that line
  std::optional<MenuScene> menu;
  std::optional<InfoScene> info;  // never both open
  bool operator==(const OverlayScene&) const = default;
};

// What stays the same for the whole run: the menu's collections and icons.
struct SceneAssets {
  const std::vector<CollectionSet>& collections;
  const MenuIconCache& icons;
};

// The rectangles (on the screen, not empty) that must be drawn again to go from the shown
// scene to the next: the whole screen when nothing is shown yet, the size changed, or the
// menu or the panel opened or closed; otherwise the glow areas of the frames that came or
// went, the badge's old and new boxes when its line changed (the badge lies under the menu
// and the panel, so it counts only while both are closed), the menu's changed tiles and
// lines, and the whole screen when anything the panel shows changed. Nothing when the scenes
// look alike.
std::vector<Rect> scene_damage(const std::optional<OverlayScene>& shown, const OverlayScene& next,
                               const SceneAssets& assets);

// The one rectangle covering them all (empty for none), as presented to the window.
Rect bounding_rect(const std::vector<Rect>& rects);

// The platform's part of a paint: text, and the information panel whole.
class SceneDrawing {
 public:
  virtual ~SceneDrawing() = default;
  // Text drawing into the image; what it drew is flushed when the drawer goes.
  virtual std::unique_ptr<BadgeText> badge_text() = 0;
  virtual std::unique_ptr<MenuTextDrawer> menu_text() = 0;
  // Draws the open panel into the buffer's clip: pixel work, text, opaque fix-up.
  virtual void info_panel(PixelBuffer& pixels) = 0;
};

// Draws the scene into the buffer's clip, in the order of a whole paint: cleared, the
// frames' glows, the badge, the panel, the menu. Text is drawn only where it meets the clip;
// the platform's text drawing must keep inside the clip as well.
void paint_scene(PixelBuffer& pixels, const OverlayScene& scene, const SceneAssets& assets, SceneDrawing& drawing);

}  // namespace pickwise
