#include <windows.h>

#include <array>

#include "info/info_drawing.h"
#include "info/info_overlay_win.h"
#include "draw/gdi_text.h"
#include "draw/overlay_bitmap.h"
#include "text/wide_text.h"

namespace pickwise {
namespace {


struct FontSpec {
  int height;
  int weight;
};
constexpr std::array<FontSpec, kInfoFontCount> kFonts = {{{24, FW_BOLD}, {15, FW_BOLD}, {15, FW_NORMAL}, {12, FW_NORMAL}}};

// The panel's fonts on the memory DC for one paint: measuring while the pixels are drawn,
// then every label in one pass. The destructor restores the DC and deletes the fonts.
class GdiInfoText final : public InfoTextMeasurer {
 public:
  explicit GdiInfoText(HDC dc) : dc_(dc) {
    for (std::size_t i = 0; i < kFonts.size(); ++i) {
      fonts_[i] = CreateFontW(-kFonts[i].height, 0, 0, 0, kFonts[i].weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    }
    previous_ = SelectObject(dc_, fonts_[kInfoFontNormal]);
  }
  ~GdiInfoText() override {
    SelectClipRgn(dc_, nullptr);
    SelectObject(dc_, previous_);
    for (HFONT font : fonts_) {
      if (font) DeleteObject(font);
    }
    GdiFlush();
  }
  GdiInfoText(const GdiInfoText&) = delete;
  GdiInfoText& operator=(const GdiInfoText&) = delete;

  TextSize measure(std::string_view text, InfoFont font, const Rect& box, std::uint32_t flags) override {
    SelectObject(dc_, fonts_[font]);
    const std::wstring wide = widen(text);
    RECT r{box.x, box.y, box.x + box.w, box.y + box.h};
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, flags | DT_CALCRECT | DT_NOPREFIX);
    return {r.right - r.left, r.bottom - r.top};
  }

  void draw(const std::vector<TextLabel>& labels) {
    SetBkMode(dc_, TRANSPARENT);
    GdiFlush();
    for (const TextLabel& label : labels) {
      if (label.clip) {
        const Rect& c = *label.clip;
        if (label.rect.y + label.rect.h <= c.y || label.rect.y >= c.y + c.h) continue;
        HRGN region = CreateRectRgn(c.x, c.y, c.x + c.w, c.y + c.h);
        SelectClipRgn(dc_, region);
        DeleteObject(region);
      } else {
        SelectClipRgn(dc_, nullptr);
      }
      SelectObject(dc_, fonts_[label.font]);
      draw_text(dc_, label.text, label.rect, label.rgb, label.flags);
    }
  }

 private:
  HDC dc_;
  std::array<HFONT, kInfoFontCount> fonts_{};
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

void paint_info_panel(const OverlayBitmap& bitmap, const Rect& clip, InfoPanelState& state,
                      const InfoPaintInputs& inputs) {
  PixelBuffer pixels{bitmap.width, bitmap.height, bitmap.pixels, clip};
  {
    GdiInfoText text(bitmap.dc);
    text.draw(paint_info_panel_pixels(pixels, state, inputs, text));
  }
  // GDI text leaves alpha at zero.
  make_opaque(pixels, state.panel);
}

}  // namespace pickwise
