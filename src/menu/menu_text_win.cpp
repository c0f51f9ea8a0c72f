#include <windows.h>

#include "menu/menu_text_win.h"
#include "draw/gdi_text.h"

namespace pickwise {

namespace {

HFONT segoe_ui(int height, int weight) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

class GdiMenuText final : public MenuTextDrawer {
 public:
  explicit GdiMenuText(HDC dc)
      : dc_(dc), title_(segoe_ui(-22, 700)), section_(segoe_ui(-14, 700)), small_(segoe_ui(-12, 400)) {
    previous_ = SelectObject(dc_, small_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~GdiMenuText() override {
    SelectObject(dc_, previous_);
    for (HFONT font : {title_, section_, small_}) {
      if (font) DeleteObject(font);
    }
    GdiFlush();
  }
  GdiMenuText(const GdiMenuText&) = delete;
  GdiMenuText& operator=(const GdiMenuText&) = delete;

  void draw(const MenuText& text) override {
    HFONT font = text.font == MenuFont::title ? title_ : text.font == MenuFont::section ? section_ : small_;
    if (font != selected_) {
      SelectObject(dc_, font);
      selected_ = font;
    }
    draw_text(dc_, text.text, text.rect, text.rgb, text.flags);
  }

 private:
  HDC dc_;
  HFONT title_;
  HFONT section_;
  HFONT small_;
  HFONT selected_ = small_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

std::unique_ptr<MenuTextDrawer> open_menu_text(HDC dc) { return std::make_unique<GdiMenuText>(dc); }

}  // namespace pickwise
