/*
 * Draws text and solid boxes with GDI into a device context the caller supplies. A badge object
 * keeps its own font selected there for as long as it lives and hands its lines to draw_text,
 * which sets the colour on every call and uses whatever font is selected.
 */
#include <windows.h>

#include "draw/gdi_text.h"
#include "draw/text_flags.h"
#include "text/wide_text.h"

namespace pickwise {

static_assert(kTextCenter == DT_CENTER && kTextRight == DT_RIGHT && kTextVCenter == DT_VCENTER);
static_assert(kTextWordBreak == DT_WORDBREAK && kTextSingleLine == DT_SINGLELINE && kTextCalcRect == DT_CALCRECT);
static_assert(kTextNoPrefix == DT_NOPREFIX && kTextEndEllipsis == DT_END_ELLIPSIS);

namespace {

// COLORREF keeps red in the low byte, the reverse of 0xRRGGBB: 0x39FF14 becomes 0x14FF39.
COLORREF colorref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

RECT to_rect(const TextBox& b) { return RECT{b.left, b.top, b.right, b.bottom}; }

class GdiBadgeText final : public BadgeText {
 public:
  explicit GdiBadgeText(HDC dc) : dc_(dc) {
    font_ = CreateFontW(-13, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    previous_ = SelectObject(dc_, font_);
    // Text drawn over earlier text leaves the pixels between its strokes alone instead of painting
    // a background there.
    SetBkMode(dc_, TRANSPARENT);
  }
  ~GdiBadgeText() override {
    // The font leaves the context first, because GDI does not delete an object that is still
    // selected.
    SelectObject(dc_, previous_);
    if (font_) DeleteObject(font_);
    // GDI may batch its calls; the flush completes them before the bitmap's memory is accessed
    // directly.
    GdiFlush();
  }
  GdiBadgeText(const GdiBadgeText&) = delete;
  GdiBadgeText& operator=(const GdiBadgeText&) = delete;

  TextSize measure_line(std::string_view text) override {
    const std::wstring wide = widen(text);
    RECT r{0, 0, 2000, 30};
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
  }

  void fill(const TextBox& box, std::uint32_t rgb) override {
    HBRUSH brush = CreateSolidBrush(colorref(rgb));
    const RECT r = to_rect(box);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }

  void draw_line(std::string_view text, const TextBox& box, std::uint32_t rgb) override {
    draw_text(dc_, text, Rect{box.left, box.top, box.right - box.left, box.bottom - box.top}, rgb,
              DT_SINGLELINE | DT_VCENTER);
  }

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

void draw_text(HDC dc, std::string_view text, const Rect& rect, std::uint32_t rgb, std::uint32_t flags) {
  SetTextColor(dc, colorref(rgb));
  std::wstring wide = widen(text);
  RECT r{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  // DT_NOPREFIX is added whatever the caller passes, so an ampersand is drawn as itself.
  DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &r, flags | DT_NOPREFIX);
}

std::unique_ptr<BadgeText> open_badge_text(HDC dc) { return std::make_unique<GdiBadgeText>(dc); }

}  // namespace pickwise
