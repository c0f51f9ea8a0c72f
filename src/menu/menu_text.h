#pragma once
// The collections menu's texts as a list: each with its font, rectangle, colour and
// DrawTextW format flags. The list is built here; GDI draws it on Windows.
#include <cstdint>
#include <memory>
#include <string>

#include "draw/text_flags.h"
#include "img/frame_image.h"

namespace pickwise {

// Segoe UI in three sizes: title (-22, bold), section (-14, bold), small (-12, regular).
enum class MenuFont { title, section, small };

struct MenuText {
  MenuFont font = MenuFont::small;
  std::string text;
  Rect rect;
  std::uint32_t rgb = 0;
  std::uint32_t flags = 0;
  bool operator==(const MenuText&) const = default;
};

// One paint's text drawing into the overlay image: the three fonts live as long as it
// does, with a transparent background; destroying it flushes the drawing.
class MenuTextDrawer {
 public:
  virtual ~MenuTextDrawer() = default;
  virtual void draw(const MenuText& text) = 0;
};

}  // namespace pickwise
