#include "info/info_panel.h"

#include <algorithm>

#include "text/utf8.h"

namespace pickwise {
namespace {

constexpr std::int32_t kNavigationWidth = 1000;  // any width gives the same order

void clear_query(InfoPanelState& state) {
  state.query.clear();
  state.list_scroll = 0;
}

// Removes the last whole UTF-8 sequence.
void erase_last_character(std::string& text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  text.erase(start);
}

InfoPanelAction move_selection(InfoPanelState& state, const InfoPages& pages, int step) {
  const auto order = navigation_order(
      build_info_rows(pages.data, pages.index, state.query, state.selected_section, kNavigationWidth));
  const std::optional<PageRef> next = step_page(order, state.selected_page, step);
  if (!next) return InfoPanelAction::none;
  state.selected_page = next;
  state.content_scroll = 0;
  return InfoPanelAction::repaint;
}

}  // namespace

bool rect_contains(const Rect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.x && y >= rect.y && static_cast<std::int64_t>(x) < static_cast<std::int64_t>(rect.x) + rect.w &&
         static_cast<std::int64_t>(y) < static_cast<std::int64_t>(rect.y) + rect.h;
}

std::size_t visible_section_count(const Rect& sections_col, std::size_t section_count) {
  if (sections_col.h < kSectionHeight) return 0;
  return std::min(section_count, static_cast<std::size_t>((sections_col.h - kSectionHeight) / kSectionPitch) + 1);
}

void lay_out_info_panel(InfoPanelState& state, std::int32_t screen_width, std::int32_t screen_height) {
  const std::int32_t w = std::min(screen_width - 40, 1480);
  const std::int32_t h = std::min(screen_height - 40, 940);
  const std::int32_t x = (screen_width - w) / 2;
  const std::int32_t y = (screen_height - h) / 2;
  state.panel = {x, y, w, h};
  state.sections_col = {x + 18, y + 58, 210, h - 76};
  state.pages_col = {x + 240, y + 58, 380, h - 76};
  state.content_col = {x + 638, y + 58, w - 656, h - 76};
  state.close_button = {x + w - 148, y + 14, 130, 30};
}

InfoPanelAction info_panel_key(InfoPanelState& state, const InfoPages& pages, std::uint32_t virtual_key) {
  switch (virtual_key) {
    case kInfoKeyBack:
      if (!state.query.empty()) erase_last_character(state.query);
      state.list_scroll = 0;
      return InfoPanelAction::repaint;
    case kInfoKeyTab:
      if (pages.data.sections.empty()) return InfoPanelAction::none;
      state.selected_section = (state.selected_section + 1) % pages.data.sections.size();
      clear_query(state);
      return InfoPanelAction::repaint;
    case kInfoKeyEscape:
      if (state.query.empty()) return InfoPanelAction::toggle;
      clear_query(state);
      return InfoPanelAction::repaint;
    case kInfoKeyPageUp:
      state.content_scroll = std::max(0, state.content_scroll - kPageScrollStep);
      return InfoPanelAction::repaint;
    case kInfoKeyPageDown:
      // Pulled back to the end of the page at the next paint.
      state.content_scroll = state.content_scroll > INT32_MAX - kPageScrollStep ? INT32_MAX
                                                                                 : state.content_scroll + kPageScrollStep;
      return InfoPanelAction::repaint;
    case kInfoKeyLeft:
    case kInfoKeyUp:
      return move_selection(state, pages, -1);
    case kInfoKeyRight:
    case kInfoKeyDown:
      return move_selection(state, pages, +1);
    default:
      return InfoPanelAction::none;
  }
}

InfoPanelAction info_panel_char(InfoPanelState& state, std::uint32_t utf16_unit) {
  const bool surrogate = utf16_unit >= 0xD800 && utf16_unit <= 0xDFFF;
  if (utf16_unit < 32 || (utf16_unit >= 127 && utf16_unit <= 159) || surrogate || utf16_unit > 0xFFFF)
    return InfoPanelAction::none;
  state.query += encode_utf8(static_cast<char32_t>(utf16_unit));
  state.list_scroll = 0;
  return InfoPanelAction::repaint;
}

InfoPanelAction info_panel_click(InfoPanelState& state, const InfoPages& pages, std::int32_t x, std::int32_t y) {
  if (rect_contains(state.close_button, x, y) || !rect_contains(state.panel, x, y)) return InfoPanelAction::toggle;
  const Rect& sections = state.sections_col;
  if (rect_contains(sections, x, y)) {
    const auto index = static_cast<std::size_t>((y - sections.y) / kSectionPitch);
    if (index >= visible_section_count(sections, pages.data.sections.size())) return InfoPanelAction::none;
    state.selected_section = index;
    clear_query(state);
    return InfoPanelAction::repaint;
  }
  const Rect& list = state.pages_col;
  if (rect_contains(list, x, y)) {
    const std::int32_t lx = x - list.x;
    const std::int32_t ly = y - list.y + state.list_scroll;
    for (const InfoRow& row :
         build_info_rows(pages.data, pages.index, state.query, state.selected_section, list.w)) {
      if (row.kind == InfoRowKind::heading || !row.contains(lx, ly)) continue;
      state.selected_page = row.page;
      state.content_scroll = 0;
      return InfoPanelAction::repaint;
    }
  }
  return InfoPanelAction::none;
}

InfoPanelAction info_panel_wheel(InfoPanelState& state, std::int32_t x, std::int32_t y, std::int32_t delta) {
  const bool over_list = rect_contains(state.pages_col, x, y);
  if (!over_list && !rect_contains(state.content_col, x, y)) return InfoPanelAction::none;
  std::int32_t& scroll = over_list ? state.list_scroll : state.content_scroll;
  std::int32_t& rest = over_list ? state.list_wheel_rest : state.content_wheel_rest;
  if ((rest < 0 && delta > 0) || (rest > 0 && delta < 0)) rest = 0;
  const std::int64_t turned = static_cast<std::int64_t>(rest) + delta;
  const std::int64_t notches = turned / kWheelNotch;
  rest = static_cast<std::int32_t>(turned % kWheelNotch);
  if (notches == 0) return InfoPanelAction::none;
  scroll = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(scroll) - notches * kWheelNotchStep, 0, INT32_MAX));
  return InfoPanelAction::repaint;
}

}  // namespace pickwise
