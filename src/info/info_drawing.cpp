#include "info/info_drawing.h"

#include <algorithm>

#include "text/unicode_case.h"
#include "text/utf8.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

constexpr std::uint32_t kDim = 0x99000000;
constexpr std::uint32_t kPanelFill = 0xFF1B1B1D;
constexpr std::uint32_t kSeparator = 0xFF3A3A3E;
constexpr std::uint32_t kSearchFill = 0xFF2A2A2E;
constexpr std::uint32_t kCloseFill = 0xFF39A814;
constexpr std::uint32_t kSelectedFill = 0xFF2E3A1C;
constexpr std::uint32_t kSectionFill = 0xFF242427;
constexpr std::uint32_t kPagesFill = 0xFF202023;
constexpr std::uint32_t kAccent = 0xC8F035;  // selection and headings
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kMuted = 0x80808A;
constexpr std::uint32_t kPlain = 0xE0E0E6;
constexpr std::uint32_t kBody = 0xD6D6DC;
constexpr std::uint32_t kKey = 0x9A9AA2;
constexpr std::uint32_t kCloseText = 0x0B1A06;
constexpr std::uint32_t kUpdateHint = 0xFF8C1A;

std::uint32_t opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// The part of the rectangle in rows [top, bottom).
Rect clip_rows(const Rect& rect, std::int32_t top, std::int32_t bottom) {
  const std::int64_t y0 = std::max<std::int64_t>(rect.y, top);
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(rect.y) + rect.h, bottom);
  return Rect{rect.x, static_cast<std::int32_t>(y0), rect.w, static_cast<std::int32_t>(std::max<std::int64_t>(0, y1 - y0))};
}

// What one paint builds: the buffer, the labels, and the column the next fills and labels
// are clipped to.
class Painter {
 public:
  Painter(PixelBuffer& buffer, InfoIconCache& icons, const Vfs* store, InfoTextMeasurer& measurer)
      : buffer_(buffer), icons_(icons), store_(store), measurer_(measurer) {}

  void clip_to(const std::optional<Rect>& column) { clip_ = column; }

  void fill(const Rect& rect, std::uint32_t word) {
    fill_rect(buffer_, clip_ ? clip_rows(rect, clip_->y, clip_->y + clip_->h) : rect, word);
  }

  void gradient(const Rect& rect, std::int32_t height, const std::optional<std::string>& rarity) {
    fill_rarity_gradient(buffer_, rect, height, rarity_tile_colour(rarity), clip_top(), clip_bottom());
  }

  void icon(const std::optional<std::string>& name, const Rect& box) {
    if (!name || !store_) return;
    if (const PremultipliedImage* image = icons_.get(*store_, *name, std::min(box.w, box.h)))
      blend_icon(buffer_, *image, box, clip_top(), clip_bottom());
  }

  void text(std::string text, const Rect& rect, InfoFont font, std::uint32_t rgb, std::uint32_t flags) {
    labels_.push_back(TextLabel{std::move(text), rect, font, clip_, rgb, flags});
  }

  TextSize measure(std::string_view text, InfoFont font, const Rect& box, std::uint32_t flags) {
    return measurer_.measure(text, font, box, flags | kTextCalcRect);
  }

  PixelBuffer& buffer() { return buffer_; }
  std::vector<TextLabel> take_labels() { return std::move(labels_); }

 private:
  std::int32_t clip_top() const { return clip_ ? clip_->y : INT32_MIN; }
  std::int32_t clip_bottom() const { return clip_ ? clip_->y + clip_->h : INT32_MAX; }

  PixelBuffer& buffer_;
  InfoIconCache& icons_;
  const Vfs* store_;
  InfoTextMeasurer& measurer_;
  std::optional<Rect> clip_;
  std::vector<TextLabel> labels_;
};

void paint_frame(Painter& p, const InfoPanelState& state, const InfoHint& hint) {
  const Rect& panel = state.panel;
  const std::int32_t x = panel.x;
  const std::int32_t y = panel.y;
  fill_rect(p.buffer(), Rect{0, 0, p.buffer().width, p.buffer().height}, kDim);
  p.fill(panel, kPanelFill);
  p.fill(Rect{x, y + 50, panel.w, 1}, kSeparator);
  // The title keeps to the space left of the search box, ended by an ellipsis when longer.
  const Rect search_box{x + 240, y + 14, 380, 30};
  p.text("Pickwise \xC2\xB7 Infos KEL DAR", Rect{x + 18, y + 13, search_box.x - 8 - (x + 18), 32}, kInfoFontTitle,
         kWhite, kTextSingleLine | kTextEndEllipsis);

  p.fill(search_box, kSearchFill);
  const Rect search_text{x + 250, y + 14, 360, 30};
  constexpr std::uint32_t kSearchFlags = kTextEndEllipsis | kTextSingleLine | kTextVCenter;
  if (!state.query.empty()) {
    p.text("\xF0\x9F\x94\x8D  " + state.query + "\xE2\x96\x8F", search_text, kInfoFontNormal, kWhite, kSearchFlags);
  } else {
    p.text("\xF0\x9F\x94\x8D  Tape pour chercher un objet, un guide\xE2\x80\xA6", search_text, kInfoFontNormal, kMuted,
           kSearchFlags);
  }

  p.fill(state.close_button, kCloseFill);
  p.text("Revenir au jeu", state.close_button, kInfoFontBold, kCloseText, kTextSingleLine | kTextVCenter | kTextCenter);
  p.text(hint.text, Rect{x + 636, y + 20, state.close_button.x - x - 652, 20}, kInfoFontSmall, hint.rgb,
         kTextEndEllipsis | kTextSingleLine | kTextRight);
}

void paint_sections(Painter& p, const InfoPanelState& state, const InfoData& data) {
  const Rect& col = state.sections_col;
  // A section that does not fit stays unseen rather than spill over the panel's edge.
  const std::size_t shown = visible_section_count(col, data.sections.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const Section& section = data.sections[i];
    const Rect row{col.x, col.y + kSectionPitch * static_cast<std::int32_t>(i), col.w, kSectionHeight};
    const bool highlighted = i == state.selected_section && state.query.empty();
    p.fill(row, highlighted ? kSelectedFill : kSectionFill);
    if (highlighted) p.fill(Rect{row.x, row.y, 3, row.h}, opaque(kAccent));
    const Rect text{row.x + 12, row.y, 188, kSectionHeight};
    p.text(section.title, text, kInfoFontBold, highlighted ? kAccent : kPlain, kTextSingleLine | kTextVCenter);
    p.text(std::to_string(section.pages.size()), text, kInfoFontSmall, kMuted,
           kTextSingleLine | kTextVCenter | kTextRight);
  }
}

void paint_tile(Painter& p, const Rect& r, const Page& page, bool selected) {
  const Rect inner{r.x + 4, r.y + 4, r.w - 8, r.h - 8};
  p.gradient(inner, std::max(1, r.h - 8), page.rarity);
  if (selected) {
    const std::uint32_t border = opaque(kAccent);
    p.fill(Rect{inner.x, inner.y, inner.w, 2}, border);
    p.fill(Rect{inner.x, inner.y + inner.h - 2, inner.w, 2}, border);
    p.fill(Rect{inner.x, inner.y, 2, inner.h}, border);
    p.fill(Rect{inner.x + inner.w - 2, inner.y, 2, inner.h}, border);
  }
  p.icon(page.icon, Rect{r.x + 12, r.y + 8, r.w - 24, 58});
  p.text(page.title, Rect{r.x + 8, r.y + 66, r.w - 16, 32}, kInfoFontSmall, kWhite,
         kTextWordBreak | kTextCenter | kTextEndEllipsis);
}

void paint_list_row(Painter& p, const Rect& r, const InfoData& data, PageRef ref, const Page& page, bool selected,
                    bool searching) {
  if (selected) p.fill(r, kSelectedFill);
  std::int32_t tx = r.x + 10;
  if (page.icon) {
    const Rect swatch{r.x + 6, r.y + 3, 26, 26};
    p.gradient(swatch, 26, page.rarity);
    p.icon(page.icon, swatch);
    tx = r.x + 40;
  }
  const Rect text{tx, r.y, r.w - (tx - r.x) - 8, r.h};
  p.text(page.title, text, kInfoFontNormal, selected ? kAccent : kPlain,
         kTextEndEllipsis | kTextSingleLine | kTextVCenter);
  constexpr std::uint32_t kRightFlags = kTextSingleLine | kTextVCenter | kTextRight;
  if (page.rarity) {
    p.text(*page.rarity, text, kInfoFontSmall, rarity_text_colour(page.rarity), kRightFlags);
  } else if (searching) {
    const std::string& title = data.sections[ref.section].title;
    p.text(title, text, kInfoFontSmall, rarity_text_colour(title), kRightFlags);
  }
}

void paint_pages(Painter& p, InfoPanelState& state, const InfoPaintInputs& in) {
  const Rect& col = state.pages_col;
  p.fill(col, kPagesFill);
  const std::vector<InfoRow> rows = build_info_rows(in.data, in.index, state.query, state.selected_section, col.w);
  if (rows.empty()) {
    state.list_scroll = 0;
    p.text("Aucun r\xC3\xA9sultat", Rect{col.x + 12, col.y + 12, col.w - 24, 24}, kInfoFontNormal, kMuted,
           kTextSingleLine);
    return;
  }
  state.list_scroll = std::clamp(state.list_scroll, 0, std::max(0, rows.back().bottom() - col.h));
  p.clip_to(col);
  for (const InfoRow& row : rows) {
    const Rect r{col.x + row.x, col.y + row.y - state.list_scroll, row.w, row.h};
    if (r.y + r.h < col.y || r.y > col.y + col.h) continue;
    if (row.kind == InfoRowKind::heading) {
      p.text(to_full_upper(row.heading), Rect{r.x + 8, r.y + 4, r.w - 16, r.h - 4}, kInfoFontSmall, kAccent,
             kTextSingleLine | kTextVCenter);
      continue;
    }
    const Page* page = find_page(in.data, row.page);
    if (!page) continue;
    const bool selected = state.selected_page == row.page;
    if (row.kind == InfoRowKind::tile) {
      paint_tile(p, r, *page, selected);
    } else {
      paint_list_row(p, r, in.data, row.page, *page, selected, !state.query.empty());
    }
  }
  p.clip_to(std::nullopt);
}

struct BlockStyle {
  InfoFont font;
  std::uint32_t rgb;
  std::int32_t extra_top;
  std::int32_t gap_after;
};

BlockStyle block_style(std::string_view kind) {
  if (kind == "h") return {kInfoFontBold, kAccent, 14, 6};
  if (kind == "s") return {kInfoFontBold, kWhite, 8, 4};
  if (kind == "li" || kind == "kv") return {kInfoFontNormal, kBody, 0, 4};
  return {kInfoFontNormal, kBody, 0, 8};
}

// Lays out one block from its text line ty; returns its height.
std::int32_t paint_block(Painter& p, const Block& block, const Rect& col, std::int32_t ty) {
  const std::int32_t cx = col.x;
  const std::int32_t cw = col.w;
  const BlockStyle style = block_style(block.k);
  std::int32_t indent = 0;
  std::int32_t min_height = 0;
  if (block.img) {
    indent = 54;
    min_height = 46;
    for (std::int32_t i = 0; i < 44; ++i) {
      const std::uint32_t grey = static_cast<std::uint32_t>((i * 255 / 44 + 570) / 15);
      p.fill(Rect{cx, ty + i, 44, 1}, 0xFF000000u | grey << 16 | grey << 8 | grey);
    }
    p.icon(block.img, Rect{cx + 3, ty + 3, 38, 38});
  } else if (block.k == "li") {
    indent = 18;
    p.text("\xE2\x80\xA2", Rect{cx + 4, ty, 12, 20}, kInfoFontNormal, kAccent, kTextSingleLine);
  }
  const std::int32_t text_width = cw - indent - 10;
  const std::int32_t height = std::max(
      min_height, p.measure(block.t, style.font, Rect{cx + indent, ty, text_width, 4000}, kTextWordBreak).height);
  if (block.k == "h" && ty - 6 >= col.y && ty - 6 < col.y + col.h) p.fill(Rect{cx, ty - 6, cw - 10, 1}, kSeparator);
  const std::size_t colon = block.k == "kv" ? block.t.find(':') : std::string::npos;
  if (colon != std::string::npos) {
    const std::string key = block.t.substr(0, colon) + ":";
    const std::int32_t kw =
        p.measure(key, kInfoFontNormal, Rect{cx + indent, ty, text_width, height}, kTextSingleLine).width;
    p.text(key, Rect{cx + indent, ty, text_width, height}, kInfoFontNormal, kKey, kTextSingleLine);
    p.text(trim_unicode_space(std::string_view(block.t).substr(colon + 1)),
           Rect{cx + indent + kw + 6, ty, cw - indent - kw - 16, height}, kInfoFontNormal, kWhite, kTextWordBreak);
  } else {
    p.text(block.t, Rect{cx + indent, ty, text_width, height}, style.font, style.rgb, kTextWordBreak);
  }
  return height;
}

void paint_content(Painter& p, InfoPanelState& state, const InfoData& data) {
  const Rect& col = state.content_col;
  const Page* page = state.selected_page ? find_page(data, *state.selected_page) : nullptr;
  if (!page) {
    p.text(
        "Choisis une rubrique \xC3\xA0 gauche puis une page, ou tape pour chercher.\n"
        "Molette pour d\xC3\xA9" "filer, fl\xC3\xA8" "ches pour passer d'une page \xC3\xA0 l'autre, Tab pour la "
        "rubrique suivante.",
        Rect{col.x, col.y + 8, col.w, 80}, kInfoFontNormal, kMuted, kTextWordBreak);
    return;
  }
  p.clip_to(col);
  const std::int32_t cx = col.x;
  const std::int32_t right = col.x + col.w;
  const std::int32_t top = col.y - state.content_scroll;
  std::int32_t tx = cx;
  if (page->icon) {
    p.gradient(Rect{cx, top, 132, 132}, 132, page->rarity);
    p.icon(page->icon, Rect{cx + 8, top + 8, 116, 116});
    tx = cx + 150;
  }
  const std::int32_t th = p.measure(page->title, kInfoFontTitle, Rect{tx, top, right - tx, 200}, kTextWordBreak).height;
  p.text(page->title, Rect{tx, top, right - tx, th}, kInfoFontTitle, kWhite, kTextWordBreak);
  const std::string& subtitle = page->group.empty() ? data.sections[state.selected_page->section].title : page->group;
  p.text(subtitle, Rect{tx, top + th + 4, 400, 18}, kInfoFontSmall, kMuted, kTextSingleLine);
  if (page->rarity) {
    p.text(*page->rarity, Rect{tx, top + th + 26, 300, 20}, kInfoFontBold, rarity_text_colour(page->rarity),
           kTextSingleLine);
  }
  std::int32_t y = page->icon ? top + 150 : top + th + 40;
  for (const Block& block : page->blocks) {
    if (is_rarity_block(block)) continue;
    const BlockStyle style = block_style(block.k);
    const std::int32_t ty = y + style.extra_top;
    y = ty + paint_block(p, block, col, ty) + style.gap_after;
  }
  const std::int64_t end = static_cast<std::int64_t>(y) + state.content_scroll - (col.y + col.h) + 20;
  state.content_scroll = static_cast<std::int32_t>(std::min<std::int64_t>(state.content_scroll, std::max<std::int64_t>(0, end)));
  p.clip_to(std::nullopt);
}

}  // namespace

InfoHint info_hint(const std::optional<std::string>& update_status, std::string_view guide_hotkey_label) {
  if (update_status) return {*update_status, kUpdateHint};
  return {"\xC3\x89" "chap ou " + std::string(guide_hotkey_label), kMuted};
}

std::uint32_t rarity_tile_colour(const std::optional<std::string>& rarity) {
  if (rarity == "Peu commun") return 0x2D4C27;
  if (rarity == "\xC3\x89pique") return 0x633A6F;
  if (rarity == "Exotique") return 0x962828;
  if (rarity == "L\xC3\xA9gendaire") return 0xA0861E;
  return 0x373737;
}

std::uint32_t rarity_text_colour(const std::optional<std::string>& rarity) {
  if (rarity == "Commun") return 0xB0B0B0;
  if (rarity == "Peu commun") return 0x67F835;
  if (rarity == "\xC3\x89pique") return 0xE375FF;
  if (rarity == "Exotique") return 0xFF5A4A;
  if (rarity == "L\xC3\xA9gendaire") return 0xFFD500;
  return 0x6A6A72;
}

void fill_rarity_gradient(PixelBuffer& buffer, const Rect& rect, std::int32_t height, std::uint32_t rgb,
                          std::int32_t clip_top, std::int32_t clip_bottom) {
  if (height < 1) return;
  const std::uint32_t c[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
  const std::int64_t first = std::max<std::int64_t>({0, static_cast<std::int64_t>(clip_top) - rect.y});
  const std::int64_t last = std::min<std::int64_t>(rect.h, static_cast<std::int64_t>(clip_bottom) - rect.y);
  for (std::int64_t i = first; i < last; ++i) {
    const std::uint32_t t = static_cast<std::uint32_t>(i * 255 / height);
    const auto channel = [&](std::uint32_t v) { return ((255 - t) * 38 + t * v) / 255; };
    const std::uint32_t word = 0xFF000000u | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
    fill_rect(buffer, Rect{rect.x, static_cast<std::int32_t>(rect.y + i), rect.w, 1}, word);
  }
}

std::vector<TextLabel> paint_info_panel_pixels(PixelBuffer& buffer, InfoPanelState& state,
                                               const InfoPaintInputs& inputs, InfoTextMeasurer& measurer) {
  Painter painter(buffer, inputs.icons, inputs.store, measurer);
  paint_frame(painter, state, inputs.hint);
  paint_sections(painter, state, inputs.data);
  paint_pages(painter, state, inputs);
  paint_content(painter, state, inputs.data);
  return painter.take_labels();
}

}  // namespace pickwise
