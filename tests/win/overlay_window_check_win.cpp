// The overlay window, its DIB and UpdateLayeredWindow, the window procedure's messages, the
// GDI badge and the input hooks, on Windows or under Wine.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "info/info_overlay_win.h"
#include "draw/gdi_text.h"
#include "overlay/input_hooks.h"
#include "overlay/overlay_messages.h"
#include "app/overlay_state.h"
#include "overlay/status_line.h"
#include "overlay/tray_menu.h"
#include "overlay/hotkeys.h"
#include "ui/hotkey_dialog.h"
#include "win/hotkey_taken.h"

namespace pickwise {
namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 360;

struct Overlay {
  OverlayState state;
  Overlay() {
    state.shared = std::make_shared<SharedOverlayState>();
    state.input = std::make_shared<InputSignals>();
    state.clock = std::make_shared<ProcessClock>();
    state.updates = std::make_shared<SharedUpdateState>();
    state.pending_hotkeys = std::make_shared<PendingHotkeys>();
    state.window = create_overlay_window(state, kWidth, kHeight);
    state.bitmap = create_overlay_bitmap(kWidth, kHeight);
  }
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
    return state.bitmap->pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }
};

// One window for all cases, left to the end of the process as the program leaves it
// (destroying a layered window takes seconds under Wine).
class OverlayWindowWin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!shared_overlay) shared_overlay = new Overlay;
  }
  void SetUp() override {
    OverlayState& s = shared_overlay->state;
    s.shared->detections.clear();
    s.shared->filter.clear();
    s.shared->panel_kinds.clear();
    s.shared->frames_hidden = false;
    s.menu.layout.reset();
    s.info_panel.open = false;
    s.hotkeys = {};
    s.updates->replace(UpdateIdle{});
    s.input->frames_shown = false;
    s.input->force_analysis = false;
  }
  static Overlay* shared_overlay;
  Overlay& overlay = *shared_overlay;
};

Overlay* OverlayWindowWin::shared_overlay = nullptr;

TEST_F(OverlayWindowWin, WindowClassStylesAndTopDownBitmap) {
  HWND window = overlay.state.window;
  ASSERT_NE(window, nullptr);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  EXPECT_STREQ(name, L"PickwiseOverlay");
  GetWindowTextW(window, name, 64);
  EXPECT_STREQ(name, L"Pickwise");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & 0x080800A8u, 0x080800A8u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0x90000000u, 0x90000000u);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, kWidth);
  EXPECT_EQ(r.bottom - r.top, kHeight);

  ASSERT_TRUE(overlay.state.bitmap);
  DIBSECTION dib{};
  ASSERT_EQ(GetObjectW(overlay.state.bitmap->dib, sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, kWidth);
  EXPECT_EQ(dib.dsBm.bmHeight, kHeight);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(dib.dsBm.bmBits, overlay.state.bitmap->pixels);
  // Top-down: what GDI draws on the first row is the first word of the buffer.
  const RECT top_row{0, 0, 1, 1};
  HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  FillRect(overlay.state.bitmap->dc, &top_row, brush);
  DeleteObject(brush);
  GdiFlush();
  EXPECT_EQ(overlay.pixel(0, 0) & 0xFFFFFF, 0x123456u);
}

TEST_F(OverlayWindowWin, PaintDrawsFramesAndTheBadgeThenPresents) {
  ASSERT_TRUE(overlay.state.bitmap);
  overlay.state.shared->detections = {{{100, 120, 74, 74}, "B3, U1"}};
  overlay.state.shared->panel_kinds = {"container"};
  paint_overlay(overlay.state);
  EXPECT_EQ(overlay.pixel(100, 120), 0xFFFFD500u);  // the frame's crisp line
  EXPECT_EQ(overlay.pixel(10, 300), 0u);            // transparent elsewhere
  // The badge: its dark box from the top-right corner, opaque after the fix-up.
  EXPECT_EQ(overlay.pixel(kWidth - 39, 44), 0xFF202020u);
  std::int32_t left = kWidth - 39;
  while (left > 0 && overlay.pixel(left - 1, 44) == 0xFF202020u) --left;
  std::int32_t bottom = 44;
  while (bottom + 1 < kHeight && overlay.pixel(kWidth - 39, bottom + 1) == 0xFF202020u) ++bottom;
  EXPECT_GE(bottom - 44 + 1, 14);  // the text's height plus 6
  std::size_t white = 0, green = 0;
  for (std::int32_t y = 44; y <= bottom; ++y) {
    for (std::int32_t x = std::max(left, 0); x < kWidth - 38; ++x) {
      const std::uint32_t p = overlay.pixel(x, y);
      EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
      const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      white += r > 230 && g > 230 && b > 230;
      green += g > 200 && r + 80 < g && b + 80 < g;
    }
  }
  EXPECT_LT(left, kWidth - 200);
  EXPECT_GT(white, 50u);
  EXPECT_GT(green, 3u);
  EXPECT_TRUE(present_overlay(overlay.state.window, *overlay.state.bitmap));
}

TEST_F(OverlayWindowWin, BadgeTextMeasuredWithGdi) {
  ASSERT_TRUE(overlay.state.bitmap);
  const auto text = open_badge_text(overlay.state.bitmap->dc);
  const TextSize short_line = text->measure_line("●  Overlay actif");
  const TextSize long_line = text->measure_line(compose_status_line({}));
  EXPECT_GT(short_line.width, 40);
  EXPECT_GE(short_line.height, 10);
  EXPECT_LE(short_line.height, 30);
  EXPECT_GT(long_line.width, short_line.width * 3);
  EXPECT_EQ(long_line.height, short_line.height);
}

TEST_F(OverlayWindowWin, BadgeWiderThanTheScreenIsClipped) {
  overlay.state.shared->filter = std::vector<std::string>(40, "BCollection");
  paint_overlay(overlay.state);
  EXPECT_EQ(overlay.pixel(0, 44), 0xFF202020u);
  EXPECT_EQ(overlay.pixel(kWidth - 39, 44), 0xFF202020u);
  EXPECT_EQ(overlay.pixel(kWidth - 38, 44), 0u);
}

TEST_F(OverlayWindowWin, MessagesReachTheOverlay) {
  HWND window = overlay.state.window;
  auto& shared = *overlay.state.shared;
  shared.detections = {{{100, 120, 74, 74}, "B1"}};

  SendMessageW(window, WM_APP_INPUT, 0, 0);
  EXPECT_TRUE(shared.detections.empty());

  SendMessageW(window, WM_HOTKEY, kHotkeyToggle, 0);
  EXPECT_TRUE(shared.frames_hidden);
  SendMessageW(window, WM_COMMAND, kCommandToggleFrames, 0);
  EXPECT_FALSE(shared.frames_hidden);

  // An offered update changes the version the tray shows, once.
  set_update_state(*overlay.state.updates, UpdateAvailable{Release{"1.0.2", "", 1, "", ""}}, nullptr);
  SendMessageW(window, WM_APP_REFRESH, 0, 0);
  EXPECT_FALSE(overlay.state.tray_version.refresh(std::string("1.0.2"), nullptr));

  // Hotkeys saved by the dialog are adopted and written to the settings file.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const auto root = std::filesystem::path(temp) / L"pickwise-adopt";
  std::filesystem::create_directories(root);
  overlay.state.data_dir = root / L"data";
  const Hotkeys keys{{2, 'K'}, {2, 'L'}, {2, 'M'}, {2, 'N'}};
  overlay.state.pending_hotkeys->put(keys);
  SendMessageW(window, WM_APP_HOTKEYS, 0, 0);
  EXPECT_EQ(overlay.state.hotkeys, keys);
  EXPECT_FALSE(overlay.state.pending_hotkeys->take());
  EXPECT_TRUE(std::filesystem::exists(root / L"settings.json"));
  EXPECT_FALSE(RegisterHotKey(nullptr, 0x7001, MOD_CONTROL, 'K'));  // now held by the overlay
  std::error_code error;
  std::filesystem::remove_all(root, error);

  // The quit hotkey ends the message loop.
  SendMessageW(window, WM_HOTKEY, kHotkeyQuit, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(OverlayWindowWin, HotkeySettingsCommandOpensOneDialogOnTheCurrentHotkeys) {
  HotkeyDialog& dialog = overlay.state.hotkey_dialog;
  dialog.pending = overlay.state.pending_hotkeys;
  overlay.state.hotkeys = {{2, 'K'}, {4, 'L'}, {0, 0}, {1, 0x71}};
  register_hotkeys(overlay.state.window, overlay.state.hotkeys);
  const auto held = [] {
    return std::vector<bool>{testing::hotkey_taken(MOD_CONTROL, 'K'), testing::hotkey_taken(MOD_SHIFT, 'L'),
                             testing::hotkey_taken(MOD_ALT, 0x71)};
  };
  ASSERT_EQ(held(), std::vector<bool>(3, true));
  SendMessageW(overlay.state.window, WM_COMMAND, kCommandHotkeySettings, 0);
  HWND window = dialog.window;
  ASSERT_NE(window, nullptr);
  // The dialog's controls can take every combination: the overlay holds none of them now.
  EXPECT_EQ(held(), std::vector<bool>(3, false));
  EXPECT_EQ(SendDlgItemMessageW(window, 300, HKM_GETHOTKEY, 0, 0), 0x024B);
  EXPECT_EQ(SendDlgItemMessageW(window, 301, HKM_GETHOTKEY, 0, 0), 0x014C);
  EXPECT_EQ(SendDlgItemMessageW(window, 303, HKM_GETHOTKEY, 0, 0), 0x0471);
  SendDlgItemMessageW(window, 300, HKM_SETHOTKEY, 0x0250, 0);
  SendMessageW(overlay.state.window, WM_COMMAND, kCommandHotkeySettings, 0);
  EXPECT_EQ(dialog.window, window);
  EXPECT_EQ(SendDlgItemMessageW(window, 300, HKM_GETHOTKEY, 0, 0), 0x0250);
  EXPECT_EQ(held(), std::vector<bool>(3, false));
  close_hotkey_dialog(dialog);
  EXPECT_EQ(dialog.window, nullptr);
  EXPECT_FALSE(overlay.state.pending_hotkeys->take());
  EXPECT_EQ(held(), std::vector<bool>(3, true));  // closed without saving: the same four again
  register_hotkeys(overlay.state.window, Hotkeys{});
}

// Pumps this thread's messages, counting WM_APP_INPUT, until `done` holds; the guard only
// stops a hang.
template <class Done>
int pump_until(HWND window, Done done) {
  int inputs = 0;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.hwnd == window && m.message == WM_APP_INPUT) ++inputs;
    }
    if (done() || std::chrono::steady_clock::now() > guard) return inputs;
    Sleep(5);
  }
}

TEST_F(OverlayWindowWin, InputHooksSeeInjectedInput) {
  auto& input = *overlay.state.input;
  if (install_input_hooks(overlay.state.input, overlay.state.clock, overlay.state.window) != 2) {
    GTEST_SKIP() << "low-level hooks unavailable";
  }
  input.frames_shown = true;
  const DWORD events[][2] = {{MOUSEEVENTF_LEFTDOWN, 0}, {MOUSEEVENTF_LEFTUP, 0}, {MOUSEEVENTF_WHEEL, WHEEL_DELTA}};
  int inputs = 0;
  for (const auto& [flags, data] : events) {
    input.force_analysis = false;
    INPUT event{};
    event.type = INPUT_MOUSE;
    event.mi.dwFlags = flags;
    event.mi.mouseData = data;
    ASSERT_EQ(SendInput(1, &event, sizeof event), 1u);
    inputs += pump_until(overlay.state.window, [&] { return input.force_analysis.load(); });
    ASSERT_TRUE(input.force_analysis.load()) << "event " << flags;
  }
  // Three inputs, one message: frames were shown once.
  EXPECT_EQ(inputs, 1);
  EXPECT_FALSE(input.frames_shown.load());
}

TEST_F(OverlayWindowWin, InformationPanelTakesInputWhileOpenAndGivesItBackWhenClosed) {
  OverlayState& s = overlay.state;
  HWND window = s.window;
  const auto click_through = [&] {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE)) ==
           (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
  };
  s.info = InfoData{{Section{"Objets", {Page{"Arc", "", std::nullopt, {}, std::nullopt}}}}, {}};
  s.info_index = InfoSearchIndex(*s.info);
  s.info_panel = {};

  toggle_info_panel(s.info_panel, info_panel_host(s));
  EXPECT_TRUE(s.info_panel.open);
  EXPECT_FALSE(click_through());
  EXPECT_EQ(s.info_panel.panel.w, std::min(GetSystemMetrics(SM_CXSCREEN) - 40, 1480));
  SendMessageW(window, WM_CHAR, 0xE9, 0);  // é
  EXPECT_EQ(s.info_panel.query, "\xC3\xA9");
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(s.info_panel.query, "");
  EXPECT_TRUE(s.info_panel.open);
  SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(s.info_panel.open);
  EXPECT_TRUE(click_through());

  // Closed, the panel leaves the messages alone; without content it does not open.
  EXPECT_FALSE(handle_info_panel_message(s.info_panel, info_panel_host(s), WM_CHAR, 'a', 0));
  s.info.reset();
  toggle_info_panel(s.info_panel, info_panel_host(s));
  EXPECT_FALSE(s.info_panel.open);
  EXPECT_TRUE(click_through());
}

}  // namespace
}  // namespace pickwise
