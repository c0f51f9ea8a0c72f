// The collections menu on a real overlay window, on Windows or under Wine: the tray command,
// the hotkey and the tray double-click open and close it, the window takes input only while
// it is open, the mouse hovers and toggles tiles, Escape closes it and the settings file
// holds the filter; the paint dims the screen, draws the panel and GDI text, made opaque.
#include <windows.h>

#include <gtest/gtest.h>

#include "info/info_overlay_win.h"
#include "menu/collections_menu.h"
#include "overlay/overlay_messages.h"
#include "app/overlay_state.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

constexpr DWORD kPassInput = WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;

LPARAM point(std::int32_t x, std::int32_t y) { return MAKELPARAM(x, y); }
LPARAM centre(const Rect& r) { return point(r.x + r.w / 2, r.y + r.h / 2); }

struct MenuOverlay {
  OverlayState state;
  std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  MenuOverlay() {
    state.shared = std::make_shared<SharedOverlayState>();
    state.input = std::make_shared<InputSignals>();
    state.clock = std::make_shared<ProcessClock>();
    state.updates = std::make_shared<SharedUpdateState>();
    state.pending_hotkeys = std::make_shared<PendingHotkeys>();
    state.collections = {{"BLame", {{"red", "Rouge", 1}, {"gem", "Gemme", 3}}},
                         {"SSabre", {{"red", "Rouge", 1}}},
                         {"UCouronne", {}}};
    state.menu_icons["red"] = MenuIcon{8, 8, std::vector<std::uint32_t>(64, 0xFFFF0000)};
    state.window = create_overlay_window(state, width, height);
    state.bitmap = create_overlay_bitmap(width, height);
  }
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
    return state.bitmap->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)];
  }
  DWORD ex_style() const { return static_cast<DWORD>(GetWindowLongPtrW(state.window, GWL_EXSTYLE)); }
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageW(state.window, message, wparam, lparam);
  }
};

// One window for all cases (destroying a layered window takes seconds under Wine).
class CollectionsMenuWin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!shared_overlay) shared_overlay = new MenuOverlay;
  }
  void SetUp() override {
    ASSERT_NE(overlay.state.window, nullptr);
    ASSERT_TRUE(overlay.state.bitmap);
    close_collections_menu(overlay.state.menu, menu_host(overlay.state));
    overlay.state.shared->filter.clear();
    overlay.state.info_panel.open = false;
    overlay.state.data_dir = scratch.path() / L"data";
  }
  void TearDown() override { close_collections_menu(overlay.state.menu, menu_host(overlay.state)); }
  static MenuOverlay* shared_overlay;
  MenuOverlay& overlay = *shared_overlay;
  testing::ScratchFolder scratch;
};

MenuOverlay* CollectionsMenuWin::shared_overlay = nullptr;

TEST_F(CollectionsMenuWin, TrayCommandOpensClickTogglesEscapeClosesAndSaves) {
  OverlayState& s = overlay.state;
  EXPECT_EQ(overlay.ex_style() & kPassInput, kPassInput);
  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  EXPECT_EQ(overlay.ex_style() & kPassInput, 0u);
  EXPECT_EQ(s.menu.layout->panel.x, (overlay.width - 1284) / 2);

  overlay.send(WM_MOUSEMOVE, 0, centre(s.menu.layout->rows[1]));
  EXPECT_EQ(s.menu.hovered_row, std::optional<std::size_t>(1));
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->rows[2]));
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->rows[0]));
  EXPECT_EQ(s.shared->filter, (std::vector<std::string>{"UCouronne", "BLame"}));
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->rows[2]));
  EXPECT_EQ(s.shared->filter, (std::vector<std::string>{"BLame"}));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / L"settings.json"));  // not before closing

  overlay.send(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_FALSE(s.menu_open());
  EXPECT_FALSE(s.menu.hovered_row);
  EXPECT_EQ(overlay.ex_style() & 0x080800A8u, 0x080800A8u);
  EXPECT_EQ(s.saved_filter, (std::vector<std::string>{"BLame"}));
  const std::optional<AppSettings> saved = read_settings_file(s.data_dir);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->filter, (std::vector<std::string>{"BLame"}));
}

TEST_F(CollectionsMenuWin, EveryWayInAndOut) {
  OverlayState& s = overlay.state;
  struct Way {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;  // -1: the centre of "Revenir au jeu"
  };
  const Way opens[] = {
      {"tray double-click", WM_APP_TRAY, kTrayIconId, WM_LBUTTONDBLCLK},
      {"pick hotkey", WM_HOTKEY, kHotkeyPick, 0},
      {"tray command", WM_COMMAND, kCommandCollections, 0},
  };
  const Way closes[] = {
      {"pick hotkey", WM_HOTKEY, kHotkeyPick, 0},
      {"tray double-click", WM_APP_TRAY, kTrayIconId, WM_LBUTTONDBLCLK},
      {"click on the dimmed area", WM_LBUTTONDOWN, MK_LBUTTON, point(2, 2)},
      {"Revenir au jeu", WM_LBUTTONDOWN, MK_LBUTTON, -1},
      {"tray command", WM_COMMAND, kCommandCollections, 0},
  };
  for (const Way& close : closes) {
    for (const Way& open : opens) {
      std::filesystem::remove(scratch.path() / L"settings.json");
      overlay.send(open.message, open.wparam, open.lparam);
      ASSERT_TRUE(s.menu_open()) << open.what;
      const LPARAM at = close.lparam == -1 ? centre(s.menu.layout->back) : close.lparam;
      overlay.send(close.message, close.wparam, at);
      EXPECT_FALSE(s.menu_open()) << open.what << " then " << close.what;
      EXPECT_TRUE(std::filesystem::exists(scratch.path() / L"settings.json")) << close.what;
    }
  }
}

TEST_F(CollectionsMenuWin, PanelAndButtonsKeepItOpenShowAllEmptiesTheFilter) {
  OverlayState& s = overlay.state;
  s.shared->filter = {"SSabre", "BLame"};
  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  const Rect& panel = s.menu.layout->panel;
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, point(panel.x + 3, panel.y + 3));
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, point(panel.x + 30, s.menu.layout->headers[0].top + 6));
  EXPECT_TRUE(s.menu_open());
  EXPECT_EQ(s.shared->filter.size(), 2u);
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->show_all));
  EXPECT_TRUE(s.menu_open());
  EXPECT_TRUE(s.shared->filter.empty());
}

TEST_F(CollectionsMenuWin, OpenInformationPanelTakesEscapeAndClicks) {
  OverlayState& s = overlay.state;
  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  s.info_panel.open = true;
  overlay.send(WM_KEYDOWN, VK_ESCAPE);
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->rows[0]));
  EXPECT_TRUE(s.menu_open());
  EXPECT_TRUE(s.shared->filter.empty());
}

TEST_F(CollectionsMenuWin, MenuAndInformationPanelCloseEachOther) {
  OverlayState& s = overlay.state;
  s.info = InfoData{{Section{"Objets", {Page{"Arc", "", std::nullopt, {}, std::nullopt}}}}, {}};
  s.info_index = InfoSearchIndex(*s.info);
  const auto takes_input = [&] { return (overlay.ex_style() & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE)) == 0; };

  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  overlay.send(WM_COMMAND, kCommandInfoPanel);
  EXPECT_FALSE(s.menu_open());
  EXPECT_TRUE(s.info_panel.open);
  EXPECT_TRUE(takes_input());

  overlay.send(WM_COMMAND, kCommandCollections);
  EXPECT_TRUE(s.menu_open());
  EXPECT_FALSE(s.info_panel.open);
  EXPECT_TRUE(takes_input());

  close_collections_menu(s.menu, menu_host(s));
  EXPECT_FALSE(takes_input());
  s.info.reset();
}

// Without information content the guide hotkey and the tray entry only write a line; the
// menu they are used from still closes and saves the choice first.
TEST_F(CollectionsMenuWin, InformationAskedWithoutContentStillClosesAndSavesTheMenu) {
  OverlayState& s = overlay.state;
  s.info.reset();
  const struct {
    const char* what;
    UINT message;
    WPARAM wparam;
  } asks[] = {{"guide hotkey", WM_HOTKEY, kHotkeyGuide}, {"tray entry", WM_COMMAND, kCommandInfoPanel}};
  for (const auto& ask : asks) {
    std::filesystem::remove(scratch.path() / L"settings.json");
    overlay.send(WM_COMMAND, kCommandCollections);
    ASSERT_TRUE(s.menu_open()) << ask.what;
    overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(s.menu.layout->rows[1]));
    overlay.send(ask.message, ask.wparam);
    EXPECT_FALSE(s.menu_open()) << ask.what;
    EXPECT_FALSE(s.info_panel.open) << ask.what;
    EXPECT_EQ(overlay.ex_style() & kPassInput, kPassInput) << ask.what;
    const std::optional<AppSettings> saved = read_settings_file(s.data_dir);
    ASSERT_TRUE(saved) << ask.what;
    EXPECT_EQ(saved->filter, (std::vector<std::string>{"SSabre"})) << ask.what;
    s.shared->filter.clear();
  }
}

TEST_F(CollectionsMenuWin, PaintDimsDrawsThePanelAndItsTextOpaque) {
  OverlayState& s = overlay.state;
  s.shared->filter = {"SSabre"};
  s.shared->detections = {{{100, 120, 74, 74}, "SSabre"}};
  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  const CollectionsMenuLayout& layout = *s.menu.layout;
  const Rect& panel = layout.panel;
  EXPECT_EQ(overlay.pixel(0, 0), 0x99000000u);
  EXPECT_EQ(overlay.pixel(100, 120), 0x99000000u);                // no frame under the menu
  EXPECT_EQ(overlay.pixel(overlay.width - 39, 44), 0x99000000u);  // nor the badge
  EXPECT_EQ(overlay.pixel(panel.x + 2, panel.y + 2), 0xFF1B1B1Du);

  // The whole panel is opaque; GDI text lies in the title and on the buttons.
  std::size_t title_text = 0;
  for (std::int32_t y = panel.y; y < panel.y + panel.h; ++y) {
    for (std::int32_t x = panel.x; x < panel.x + panel.w; ++x) {
      ASSERT_EQ(overlay.pixel(x, y) >> 24, 0xFFu) << x << "," << y;
      const bool in_title = x >= panel.x + 24 && x < panel.x + 624 && y >= panel.y + 14 && y < panel.y + 44;
      title_text += in_title && (overlay.pixel(x, y) & 0xFFFFFF) != 0x1B1B1D;
    }
  }
  EXPECT_GT(title_text, 100u);
  const auto differs_inside = [&](const Rect& r, std::uint32_t fill) {
    std::size_t n = 0;
    for (std::int32_t y = r.y + 1; y < r.y + r.h - 1; ++y) {
      for (std::int32_t x = r.x + 1; x < r.x + r.w - 1; ++x) n += overlay.pixel(x, y) != fill;
    }
    return n;
  };
  EXPECT_GT(differs_inside(layout.show_all, 0xFF303034u), 30u);
  EXPECT_GT(differs_inside(layout.back, 0xFF39A814u), 30u);
  // The chosen tile: 3-pixel border in its tier colour, its icon in the first cell.
  const Rect& chosen = layout.rows[1];
  EXPECT_EQ(overlay.pixel(chosen.x + 2, chosen.y + 50), 0xFFE375FFu);
  EXPECT_EQ(overlay.pixel(chosen.x + 8 + 17, chosen.y + 28 + 16), 0xFFFF0000u);

  overlay.send(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(overlay.pixel(0, 0), 0u);
  EXPECT_EQ(overlay.pixel(100, 120), 0xFFE375FFu);  // the frame is back
}

}  // namespace
}  // namespace pickwise

namespace pickwise {
namespace {

// The bitmap after a run of part repaints, against a whole repaint of the same state: GDI's
// text kept inside each part by the DC's clipping, every pixel the same.
TEST_F(CollectionsMenuWin, PartRepaintsLeaveWhatAWholeRepaintDraws) {
  OverlayState& s = overlay.state;
  const auto same_as_whole = [&](const char* what) {
    const std::vector<std::uint32_t> parts(s.bitmap->pixels,
                                           s.bitmap->pixels + std::size_t(overlay.width) * std::size_t(overlay.height));
    s.shown_scene.reset();
    paint_overlay(s);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) differ += parts[i] != s.bitmap->pixels[i];
    EXPECT_EQ(differ, 0u) << what;
  };
  const auto set_shared = [&](auto change) {
    {
      std::lock_guard lock(s.shared->mutex);
      change(*s.shared);
    }
    overlay.send(WM_APP_REFRESH);
  };

  // The second frame's glow runs under the badge.
  set_shared([w = overlay.width](SharedOverlayState& shared) {
    shared.detections = {{{100, 120, 74, 74}, "SSabre"}, {{w - 90, 30, 74, 74}, "BLame"}};
    shared.panel_kinds = {"container"};
  });
  for (const double cpu : {0.4, 12.5, 3.0, 100.0}) {
    set_shared([cpu](SharedOverlayState& shared) { shared.cpu_percent = cpu; shared.ram_mib = 80 + cpu; });
  }
  same_as_whole("the badge's line changing over a frame");

  set_shared([](SharedOverlayState& shared) { shared.detections = {{{130, 120, 74, 74}, "UCouronne"}}; });
  set_shared([](SharedOverlayState& shared) { shared.detections.clear(); });
  set_shared([](SharedOverlayState& shared) { shared.detections = {{{400, 300, 74, 74}, "BLame"}}; });
  same_as_whole("detections coming and going");

  overlay.send(WM_COMMAND, kCommandCollections);
  ASSERT_TRUE(s.menu_open());
  const CollectionsMenuLayout& layout = *s.menu.layout;
  for (const std::size_t row : {0, 1, 2, 1, 0}) overlay.send(WM_MOUSEMOVE, 0, centre(layout.rows[row]));
  overlay.send(WM_LBUTTONDOWN, MK_LBUTTON, centre(layout.rows[1]));
  overlay.send(WM_MOUSEMOVE, 0, point(2, 2));
  overlay.send(WM_MOUSEMOVE, 0, centre(layout.rows[2]));
  same_as_whole("hover moves and a click on the menu");

  overlay.send(WM_KEYDOWN, VK_ESCAPE);
  same_as_whole("the menu closed");
  set_shared([](SharedOverlayState& shared) { shared.detections.clear(); shared.panel_kinds.clear(); });
}

}  // namespace
}  // namespace pickwise
