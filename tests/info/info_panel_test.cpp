#include "info/info_panel.h"

#include <gtest/gtest.h>

#include "info/info_fixtures.h"

namespace pickwise {
namespace {

using testing::info_data;
using testing::info_page;
using testing::info_section;

TEST(InfoPanelLayout, CentredAndCappedOnEveryScreen) {
  struct Case {
    std::int32_t sw, sh;
    Rect panel, sections, pages, content, close;
  };
  const Case cases[] = {
      {1280, 720, {20, 20, 1240, 680}, {38, 78, 210, 604}, {260, 78, 380, 604}, {658, 78, 584, 604}, {1112, 34, 130, 30}},
      {1920, 1080, {220, 70, 1480, 940}, {238, 128, 210, 864}, {460, 128, 380, 864}, {858, 128, 824, 864},
       {1552, 84, 130, 30}},
  };
  for (const Case& c : cases) {
    InfoPanelState state;
    lay_out_info_panel(state, c.sw, c.sh);
    EXPECT_EQ(state.panel, c.panel);
    EXPECT_EQ(state.sections_col, c.sections);
    EXPECT_EQ(state.pages_col, c.pages);
    EXPECT_EQ(state.content_col, c.content);
    EXPECT_EQ(state.close_button, c.close);
  }
}

class InfoPanelInput : public ::testing::Test {
 protected:
  InfoPanelInput() { lay_out_info_panel(state, 1920, 1080); }

  InfoPanelAction key(std::uint32_t vk) { return info_panel_key(state, pages, vk); }
  InfoPanelAction click(std::int32_t x, std::int32_t y) { return info_panel_click(state, pages, x, y); }

  const InfoData data = info_data({
      info_section("Objets", {info_page("Arc"), info_page("Dague"), info_page("Hache")}),
      info_section("Lieux", {info_page("Port")}),
  });
  const InfoSearchIndex index{data};
  const InfoPages pages{data, index};
  InfoPanelState state;
};

TEST_F(InfoPanelInput, TypingAndBackspaceEditTheQueryByWholeCharacters) {
  state.list_scroll = 50;
  state.selected_page = PageRef{1, 0};
  const std::uint32_t typed[] = {U'e', 0xE9, 0x2019};  // e, é, ’
  for (std::uint32_t unit : typed) EXPECT_EQ(info_panel_char(state, unit), InfoPanelAction::repaint);
  EXPECT_EQ(state.query, "e\xC3\xA9\xE2\x80\x99");
  EXPECT_EQ(state.list_scroll, 0);
  EXPECT_EQ(state.selected_page, (PageRef{1, 0}));  // the page stays shown while typing

  // Control characters, C1 controls and surrogate halves are not typed.
  for (std::uint32_t unit : {0x08u, 0x1Bu, 0x7Fu, 0x9Fu, 0xD83Du, 0xDC00u}) {
    EXPECT_EQ(info_panel_char(state, unit), InfoPanelAction::none) << unit;
  }
  EXPECT_EQ(info_panel_char(state, 0xA0), InfoPanelAction::repaint);

  state.list_scroll = 10;
  EXPECT_EQ(key(kInfoKeyBack), InfoPanelAction::repaint);
  EXPECT_EQ(key(kInfoKeyBack), InfoPanelAction::repaint);
  EXPECT_EQ(state.query, "e\xC3\xA9");
  EXPECT_EQ(state.list_scroll, 0);
  key(kInfoKeyBack);
  key(kInfoKeyBack);
  EXPECT_EQ(key(kInfoKeyBack), InfoPanelAction::repaint);  // nothing left to remove
  EXPECT_EQ(state.query, "");
}

TEST_F(InfoPanelInput, EscapeClearsTheQueryFirstThenCloses) {
  state.query = "arc";
  state.list_scroll = 64;
  EXPECT_EQ(key(kInfoKeyEscape), InfoPanelAction::repaint);
  EXPECT_EQ(state.query, "");
  EXPECT_EQ(state.list_scroll, 0);
  EXPECT_EQ(key(kInfoKeyEscape), InfoPanelAction::toggle);
}

TEST_F(InfoPanelInput, TabCyclesSectionsClearingTheQueryAndKeepingThePage) {
  state.query = "x";
  state.selected_page = PageRef{0, 1};
  EXPECT_EQ(key(kInfoKeyTab), InfoPanelAction::repaint);
  EXPECT_EQ(state.selected_section, 1u);
  EXPECT_EQ(state.query, "");
  key(kInfoKeyTab);
  EXPECT_EQ(state.selected_section, 0u);
  EXPECT_EQ(state.selected_page, (PageRef{0, 1}));

  const InfoData empty;
  const InfoSearchIndex no_index{empty};
  EXPECT_EQ(info_panel_key(state, InfoPages{empty, no_index}, kInfoKeyTab), InfoPanelAction::none);
}

TEST_F(InfoPanelInput, PageKeysScrollTheContent) {
  state.content_scroll = 250;
  EXPECT_EQ(key(kInfoKeyPageUp), InfoPanelAction::repaint);
  EXPECT_EQ(state.content_scroll, 0);
  key(kInfoKeyPageDown);
  key(kInfoKeyPageDown);
  EXPECT_EQ(state.content_scroll, 800);  // pulled back at the next paint
  EXPECT_EQ(key('A'), InfoPanelAction::none);
}

TEST_F(InfoPanelInput, ArrowsMoveThroughTheListAndResetTheContentScroll) {
  state.content_scroll = 300;
  EXPECT_EQ(key(kInfoKeyDown), InfoPanelAction::repaint);
  EXPECT_EQ(state.selected_page, (PageRef{0, 0}));
  EXPECT_EQ(state.content_scroll, 0);
  key(kInfoKeyRight);
  key(kInfoKeyDown);
  key(kInfoKeyDown);
  EXPECT_EQ(state.selected_page, (PageRef{0, 2}));
  key(kInfoKeyUp);
  key(kInfoKeyLeft);
  key(kInfoKeyLeft);
  EXPECT_EQ(state.selected_page, (PageRef{0, 0}));

  state.query = "zzz";  // nothing found: nothing to move to
  EXPECT_EQ(key(kInfoKeyDown), InfoPanelAction::none);
}

TEST_F(InfoPanelInput, ClicksOnSectionsPagesCloseButtonAndOutside) {
  const Rect& s = state.sections_col;
  const Rect& p = state.pages_col;
  state.query = "x";
  state.list_scroll = 12;
  // The gap under a section belongs to it.
  EXPECT_EQ(click(s.x + 5, s.y + 38 + 35), InfoPanelAction::repaint);
  EXPECT_EQ(state.selected_section, 1u);
  EXPECT_EQ(state.query, "");
  EXPECT_EQ(state.list_scroll, 0);
  EXPECT_EQ(click(s.x + 5, s.y + 2 * 38 + 1), InfoPanelAction::none);  // below the last section

  state.selected_section = 0;
  state.content_scroll = 90;
  EXPECT_EQ(click(p.x + 10, p.y + 33), InfoPanelAction::repaint);  // second row
  EXPECT_EQ(state.selected_page, (PageRef{0, 1}));
  EXPECT_EQ(state.content_scroll, 0);
  EXPECT_EQ(click(p.x + 10, p.y + 3 * 32 + 5), InfoPanelAction::none);  // under the list

  EXPECT_EQ(click(state.close_button.x, state.close_button.y), InfoPanelAction::toggle);
  EXPECT_EQ(click(state.panel.x - 1, state.panel.y + 100), InfoPanelAction::toggle);
  EXPECT_EQ(click(state.panel.x + state.panel.w, state.panel.y), InfoPanelAction::toggle);
  EXPECT_EQ(click(state.content_col.x + 5, state.content_col.y + 5), InfoPanelAction::none);
  EXPECT_EQ(click(state.panel.x + 300, state.panel.y + 20), InfoPanelAction::none);  // search box
}

// The 864-pixel sections column shows 22 whole rows; the 23rd, cut at the column's
// bottom, is not drawn and a click there selects nothing.
TEST_F(InfoPanelInput, ClicksReachOnlyTheSectionsShown) {
  EXPECT_EQ(visible_section_count(state.sections_col, 30), 22u);
  EXPECT_EQ(visible_section_count(state.sections_col, 5), 5u);
  EXPECT_EQ(visible_section_count(Rect{0, 0, 210, 31}, 5), 0u);
  EXPECT_EQ(visible_section_count(Rect{0, 0, 210, 32}, 5), 1u);
  std::vector<Section> sections(30, info_section("S", {}));
  const InfoData many = info_data(sections);
  const InfoSearchIndex many_index{many};
  const Rect& s = state.sections_col;
  EXPECT_EQ(info_panel_click(state, InfoPages{many, many_index}, s.x + 5, s.y + 21 * 38 + 5), InfoPanelAction::repaint);
  EXPECT_EQ(state.selected_section, 21u);
  EXPECT_EQ(info_panel_click(state, InfoPages{many, many_index}, s.x + 5, s.y + 22 * 38 + 5), InfoPanelAction::none);
  EXPECT_EQ(state.selected_section, 21u);
}

TEST_F(InfoPanelInput, ClickHitsTheScrolledList) {
  const InfoData many = info_data({info_section("S", std::vector<Page>(40, info_page("p")))});
  const InfoSearchIndex many_index{many};
  state.list_scroll = 320;  // ten rows scrolled off
  EXPECT_EQ(info_panel_click(state, InfoPages{many, many_index}, state.pages_col.x + 1, state.pages_col.y + 1),
            InfoPanelAction::repaint);
  EXPECT_EQ(state.selected_page, (PageRef{0, 10}));
}

// Turns short of a notch (touchpads, free-spinning wheels) add up per column; one notch
// scrolls 90 pixels.
TEST_F(InfoPanelInput, WheelScrollsTheColumnUnderThePointerByTheNotchesItsTurnsAddUpTo) {
  const Rect& p = state.pages_col;
  const Rect& c = state.content_col;
  const Rect& s = state.sections_col;
  struct Turn {
    std::int32_t x, y, delta;
    InfoPanelAction action;
    std::int32_t list, content;
  };
  struct Case {
    const char* what;
    std::int32_t list, content;  // before
    std::vector<Turn> turns;
  };
  const Case cases[] = {
      {"whole notches", 0, 0,
       {{c.x + 5, c.y + 5, -240, InfoPanelAction::repaint, 0, 180},
        {c.x + 5, c.y + 5, 120, InfoPanelAction::repaint, 0, 90},
        {c.x + 5, c.y + 5, 360, InfoPanelAction::repaint, 0, 0},
        {p.x + 5, p.y + 5, -120, InfoPanelAction::repaint, 90, 0}}},
      {"a lone half notch scrolls nothing", 0, 200, {{c.x + 5, c.y + 5, 60, InfoPanelAction::none, 0, 200}}},
      {"two halves make a notch", 0, 0,
       {{c.x + 5, c.y + 5, -60, InfoPanelAction::none, 0, 0}, {c.x + 5, c.y + 5, -60, InfoPanelAction::repaint, 0, 90}}},
      {"touchpad steps of 30, the rest kept", 0, 0,
       {{p.x + 5, p.y + 5, -30, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -30, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -30, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -50, InfoPanelAction::repaint, 90, 0},
        {p.x + 5, p.y + 5, -100, InfoPanelAction::repaint, 180, 0}}},
      {"each column keeps its own rest", 0, 0,
       {{p.x + 5, p.y + 5, -60, InfoPanelAction::none, 0, 0},
        {c.x + 5, c.y + 5, -60, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -60, InfoPanelAction::repaint, 90, 0},
        {c.x + 5, c.y + 5, -60, InfoPanelAction::repaint, 90, 90}}},
      {"turning back drops the rest", 0, 300,
       {{c.x + 5, c.y + 5, 100, InfoPanelAction::none, 0, 300},
        {c.x + 5, c.y + 5, -100, InfoPanelAction::none, 0, 300},
        {c.x + 5, c.y + 5, -20, InfoPanelAction::repaint, 0, 390}}},
      {"a big turn up stops at the top", 0, 100,
       {{c.x + 5, c.y + 5, 30000, InfoPanelAction::repaint, 0, 0},
        {c.x + 5, c.y + 5, -119, InfoPanelAction::none, 0, 0}}},
      {"outside both columns", 0, 0,
       {{s.x + 1, s.y + 1, -120, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -60, InfoPanelAction::none, 0, 0},
        {s.x + 1, s.y + 1, -60, InfoPanelAction::none, 0, 0},
        {p.x + 5, p.y + 5, -60, InfoPanelAction::repaint, 90, 0}}},
  };
  for (const Case& k : cases) {
    InfoPanelState fresh;
    lay_out_info_panel(fresh, 1920, 1080);
    fresh.list_scroll = k.list;
    fresh.content_scroll = k.content;
    for (std::size_t i = 0; i < k.turns.size(); ++i) {
      const Turn& t = k.turns[i];
      EXPECT_EQ(info_panel_wheel(fresh, t.x, t.y, t.delta), t.action) << k.what << ", turn " << i;
      EXPECT_EQ(fresh.list_scroll, t.list) << k.what << ", turn " << i;
      EXPECT_EQ(fresh.content_scroll, t.content) << k.what << ", turn " << i;
    }
  }
}

TEST_F(InfoPanelInput, ReopeningKeepsThePlace) {
  state.query = "dag";
  state.selected_section = 1;
  state.selected_page = PageRef{0, 1};
  state.list_scroll = 7;
  state.content_scroll = 9;
  lay_out_info_panel(state, 1280, 720);
  EXPECT_EQ(state.query, "dag");
  EXPECT_EQ(state.selected_section, 1u);
  EXPECT_EQ(state.selected_page, (PageRef{0, 1}));
  EXPECT_EQ(state.list_scroll, 7);
  EXPECT_EQ(state.content_scroll, 9);
  EXPECT_EQ(state.panel, (Rect{20, 20, 1240, 680}));
}

}  // namespace
}  // namespace pickwise
