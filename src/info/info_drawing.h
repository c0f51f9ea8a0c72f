#pragma once
// The open information panel drawn over the game: the darkened screen, the panel with its
// search box, sections, page list and page content. The pixel work is done here; text is
// collected as labels while painting and drawn in one pass at the end by the platform's
// text drawing (GDI on Windows), which also measures text through InfoTextMeasurer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "img/frame_image.h"
#include "info/info_icons.h"
#include "info/info_panel.h"
#include "draw/overlay_pixels.h"
#include "draw/status_badge.h"
#include "draw/text_flags.h"

namespace pickwise {

class Vfs;

// The panel's four fonts, all Segoe UI.
enum InfoFont : std::uint8_t {
  kInfoFontTitle = 0,   // 24 px bold
  kInfoFontBold = 1,    // 15 px bold
  kInfoFontNormal = 2,  // 15 px
  kInfoFontSmall = 3,   // 12 px
};
inline constexpr int kInfoFontCount = 4;

// One piece of text to draw once the pixel work is done.
struct TextLabel {
  std::string text;  // UTF-8
  Rect rect;
  InfoFont font = kInfoFontNormal;
  std::optional<Rect> clip;  // drawn only inside it; skipped when wholly above or below it
  std::uint32_t rgb = 0;     // 0xRRGGBB
  std::uint32_t flags = 0;   // kText* flags; no prefix processing is always added
  bool operator==(const TextLabel&) const = default;
};

// Text measurement with the panel's fonts (DT_CALCRECT).
class InfoTextMeasurer {
 public:
  virtual ~InfoTextMeasurer() = default;
  // The size the text takes when laid out in `box` with `flags` (word breaks wrap at the
  // box's width).
  virtual TextSize measure(std::string_view text, InfoFont font, const Rect& box, std::uint32_t flags) = 0;
};

// The hint left of the close button: the updater's status in orange when there is one,
// else how to go back to the game.
struct InfoHint {
  std::string text;
  std::uint32_t rgb = 0;
  bool operator==(const InfoHint&) const = default;
};
InfoHint info_hint(const std::optional<std::string>& update_status, std::string_view guide_hotkey_label);

// The colours of a page's rarity: the end of its tiles' gradient and its label.
std::uint32_t rarity_tile_colour(const std::optional<std::string>& rarity);
std::uint32_t rarity_text_colour(const std::optional<std::string>& rarity);

// Fills the rectangle line by line from RGB(38, 38, 38) at the top towards `rgb`, over a
// gradient `height` lines tall, writing only rows in [clip_top, clip_bottom).
void fill_rarity_gradient(PixelBuffer& buffer, const Rect& rect, std::int32_t height, std::uint32_t rgb,
                          std::int32_t clip_top, std::int32_t clip_bottom);

struct InfoPaintInputs {
  const InfoData& data;
  const InfoSearchIndex& index;
  InfoIconCache& icons;
  const Vfs* store = nullptr;  // where the icons are read; none draws no icons
  InfoHint hint;
};

// Does the pixel work of the open panel into the screen-sized buffer and returns the text
// to draw over it, in drawing order. Clamps the two scroll offsets to their content.
// Once the text is drawn, the panel rectangle needs the opaque fix-up.
std::vector<TextLabel> paint_info_panel_pixels(PixelBuffer& buffer, InfoPanelState& state,
                                               const InfoPaintInputs& inputs, InfoTextMeasurer& measurer);

}  // namespace pickwise
