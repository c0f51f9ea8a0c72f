#include <windows.h>

#include "overlay/input_events.h"
#include "overlay/input_hooks.h"
#include "overlay/overlay_messages.h"

namespace pickwise {

namespace {

struct HookContext {
  std::shared_ptr<InputSignals> signals;
  std::shared_ptr<const ProcessClock> clock;
  HWND window = nullptr;
  bool button_held = false;  // touched only by the mouse hook, on the installing thread
};

// The system calls low-level hooks without a context argument, so the hooks find theirs
// here. Set once before the hooks are installed and kept for the life of the process.
HookContext* hook_context = nullptr;

void on_input(HookContext& context) {
  if (record_input(*context.signals, context.clock->now_ms())) PostMessageW(context.window, WM_APP_INPUT, 0, 0);
}

LRESULT CALLBACK keyboard_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code >= 0 && hook_context) on_input(*hook_context);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK mouse_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code >= 0 && hook_context && mouse_event_is_input(static_cast<std::uint32_t>(wparam), hook_context->button_held)) {
    on_input(*hook_context);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

int install_input_hooks(std::shared_ptr<InputSignals> signals, std::shared_ptr<const ProcessClock> clock,
                        HWND window) {
  if (!hook_context) hook_context = new HookContext{};
  hook_context->signals = std::move(signals);
  hook_context->clock = std::move(clock);
  hook_context->window = window;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  int installed = 0;
  if (SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook, instance, 0)) ++installed;
  if (SetWindowsHookExW(WH_MOUSE_LL, mouse_hook, instance, 0)) ++installed;
  return installed;
}

}  // namespace pickwise
