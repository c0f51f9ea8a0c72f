// overlay_window_baseline_bench [SECONDS]: the overlay's screen-sized layered window and
// bitmap, painted and presented once a second as the running program does, with no
// catalog, masks, capture or analysis. Its working set is what Windows (or Wine) itself
// costs for such a window; scripts/bench-windows reads its peak from outside and prints it
// beside the program's. Prints "ready" once the window is up, and ends after SECONDS
// (default 8).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>

#include "app/overlay_state.h"
#include "text/wide_text.h"

int main() {
  using namespace pickwise;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const long seconds = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 8;
  LocalFree(argv);

  OverlayState overlay;
  overlay.shared = std::make_shared<SharedOverlayState>();
  overlay.input = std::make_shared<InputSignals>();
  overlay.updates = std::make_shared<SharedUpdateState>();
  overlay.pending_hotkeys = std::make_shared<PendingHotkeys>();
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  overlay.window = create_overlay_window(overlay, width, height);
  overlay.bitmap = create_overlay_bitmap(width, height);
  if (!overlay.window || !overlay.bitmap) {
    std::fprintf(stderr, "overlay_window_baseline_bench: no %dx%d layered window: %s\n", width, height,
                 last_os_error_text().c_str());
    return 1;
  }
  paint_overlay(overlay);
  std::printf("ready\n");
  std::fflush(stdout);

  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  SetTimer(nullptr, 0, 1000, nullptr);
  MSG message;
  while (GetTickCount64() < end && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr) paint_overlay(overlay);
    DispatchMessageW(&message);
  }
  SetWindowLongPtrW(overlay.window, GWLP_USERDATA, 0);
  return 0;
}
