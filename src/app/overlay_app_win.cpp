#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <thread>

#include "analysis/frame_handler.h"
#include "app/overlay_state.h"
#include "app/run_overlay.h"
#include "app/startup_platform_win.h"
#include "capture/capture_session.h"
#include "overlay/hotkeys.h"
#include "overlay/input_hooks.h"
#include "overlay/overlay_messages.h"
#include "overlay/ready_line.h"
#include "overlay/tray.h"
#include "text/wide_text.h"
#include "update/executable_paths.h"
#include "update/updater_win.h"
#include "vfs/vfs.h"

namespace pickwise {

namespace {

std::uint64_t filetime_100ns(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::uint64_t process_busy_100ns() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return filetime_100ns(kernel) + filetime_100ns(user);
}

double working_set_mib() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<double>(counters.WorkingSetSize) / 1048576.0;
}

// Every 2 s: the process's CPU use and working set into the shared state, then a repaint.
void resource_monitor(std::shared_ptr<SharedOverlayState> shared, HWND window) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::uint32_t processors = system.dwNumberOfProcessors == 0 ? 1 : system.dwNumberOfProcessors;
  std::uint64_t busy = process_busy_100ns();
  auto instant = std::chrono::steady_clock::now();
  for (;;) {
    Sleep(2000);
    const std::uint64_t busy_now = process_busy_100ns();
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - instant).count();
    const double cpu = cpu_percent(busy_now >= busy ? busy_now - busy : 0, elapsed, processors);
    const double ram = working_set_mib();
    {
      std::lock_guard lock(shared->mutex);
      shared->cpu_percent = cpu;
      shared->ram_mib = ram;
    }
    if (env_present("OVERLAY_DEBUG")) write_std_output(resource_line(cpu, ram));
    PostMessageW(window, WM_APP_REFRESH, 0, 0);
    busy = busy_now;
    instant = now;
  }
}

// A diagnostic line, with OVERLAY_DEBUG only.
void debug_line(std::string_view line) {
  if (!env_present("OVERLAY_DEBUG")) return;
  std::string text(line);
  text += '\n';
  write_std_output(text);
}

void delete_old_executable() {
  const auto path = WinStartupPlatform().executable_path();
  if (path) DeleteFileW(old_executable_path(*path).c_str());
}

// The window outlives run_overlay (it is left to the end of the process): on every way out
// its procedure is cut off from the state that goes away.
struct DetachWindowState {
  const OverlayState& overlay;
  ~DetachWindowState() {
    if (overlay.window) SetWindowLongPtrW(overlay.window, GWLP_USERDATA, 0);
  }
};

}  // namespace

std::optional<std::string> run_overlay(StartupHandover handover) {
  // 1 to 5: the user's settings, collections and information content.
  const AppSettings settings = load_settings(handover.data_dir);
  const Vfs* store = installed_vfs();
  OverlayState overlay;
  overlay.data_dir = handover.data_dir;
  overlay.saved_filter = settings.filter;
  overlay.hotkeys = settings.hotkeys;
  if (store) {
    overlay.collections = load_collection_sets(*store);
    overlay.menu_icons = build_menu_icon_cache(overlay.collections, *store);
    overlay.info = load_info_content(*store);
    if (overlay.info) overlay.info_index = InfoSearchIndex(*overlay.info);
  }
  overlay.shared = std::make_shared<SharedOverlayState>();
  overlay.shared->filter = settings.filter;
  overlay.input = std::make_shared<InputSignals>();
  overlay.updates = std::make_shared<SharedUpdateState>();
  overlay.pending_hotkeys = std::make_shared<PendingHotkeys>();
  overlay.hotkey_dialog.pending = overlay.pending_hotkeys;
  overlay.hotkey_dialog.saved_message = WM_APP_HOTKEYS;
  const DetachWindowState detach{overlay};

  // 6 to 11: the window over the primary screen and its bitmap.
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  overlay.window = create_overlay_window(overlay, width, height);
  if (!overlay.window) return last_os_error_text();
  overlay.bitmap = create_overlay_bitmap(width, height);
  if (!overlay.bitmap) return last_os_error_text();
  paint_overlay(overlay);
  if (!env_present("OVERLAY_VISIBLE_IN_CAPTURE") &&
      !SetWindowDisplayAffinity(overlay.window, WDA_EXCLUDEFROMCAPTURE)) {
    // Not fatal, but the frames drawn would then be captured and fed back into the analysis.
    debug_line("SetWindowDisplayAffinity failed (" + last_os_error_text() +
               "): the overlay is not excluded from screen capture");
  }

  // 12 to 17: hotkeys, tray icon (removed again on every way out), the old executable, the
  // update check.
  register_hotkeys(overlay.window, overlay.hotkeys);
  overlay.tray.add(overlay.window, make_tray_icon(false), "Pickwise");
  delete_old_executable();
  start_update_check(overlay.updates, [window = overlay.window] { PostMessageW(window, WM_APP_REFRESH, 0, 0); });
  overlay.clock = std::make_shared<ProcessClock>();

  // 18 and 19: capture of the primary monitor, feeding the frame analysis.
  HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  if (!monitor) return std::string("Failed to find the specified monitor.");
  CaptureRequest request;
  request.screen_width = static_cast<std::uint64_t>(width);
  request.screen_height = static_cast<std::uint64_t>(height);
  request.monitor = monitor;
  FrameHandlerHooks hooks;
  hooks.now_ms = [clock = overlay.clock] { return clock->now_ms(); };
  hooks.notify_refresh = [window = overlay.window] { PostMessageW(window, WM_APP_REFRESH, 0, 0); };
  hooks.write_line = [](std::string_view line) { write_std_output(line); };
  hooks.debug_enabled = [] { return env_present("OVERLAY_DEBUG"); };
  request.debug_line = debug_line;
  // Masks are prepared in the background: never at the game's expense.
  hooks.lower_thread_priority = [] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE); };
  request.on_frame = make_frame_handler(
      AnalysisInputs{std::move(handover.catalog), handover.layouts, std::move(handover.tags)}, request.screen_width,
      request.screen_height, overlay.shared, overlay.input, std::move(hooks));
  auto session = start_capture(std::move(request));
  if (!session) return session.error();

  // 17: the input hooks, only now: a low-level hook runs in this thread's message loop, and
  // while the thread was blocked on the capture start every key and mouse move would have
  // waited on it (Windows drops a hook that keeps input waiting).
  const int hooks_installed = install_input_hooks(overlay.input, overlay.clock, overlay.window);
  debug_line("input hooks installed: " + std::to_string(hooks_installed) + " of 2");

  // 20 and 21: the resource monitor, then the ready line.
  std::thread(resource_monitor, overlay.shared, overlay.window).detach();
  write_std_output(ready_line(width, height, overlay.hotkeys));

  // 22: the message loop; the hotkey dialog, once open, takes its own keyboard messages.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND dialog = overlay.hotkey_dialog.window;
    if (dialog && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // 23: shut down. The hooks go first: stopping the capture waits for its thread, and no input
  // may wait on this thread meanwhile.
  remove_input_hooks();
  close_hotkey_dialog(overlay.hotkey_dialog);
  overlay.tray.remove();
  (void)(*session)->stop();
  return std::nullopt;
}

}  // namespace pickwise
