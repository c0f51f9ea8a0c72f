// start_capture: the replay picture when OVERLAY_REPLAY names one, else Windows.Graphics.Capture.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "capture/capture_session.h"
#include "capture/capture_wgc_win.h"
#include "capture/replay_session.h"
#include "capture/winrt_support_win.h"

namespace pickwise {
namespace {

// The variable's value when it is present (possibly empty), read as UTF-16 so that any path works.
std::optional<std::wstring> environment_value(const wchar_t* name) {
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::wstring();  // changed meanwhile: treat as empty
  value.resize(length);
  return value;
}

}  // namespace

Result<std::unique_ptr<CaptureSession>> start_capture(CaptureRequest request) {
  // One line naming the frame source, so that a run's output tells which one fed it.
  auto source_line = [&request](const std::string& line) {
    if (request.debug_line) request.debug_line(line);
  };
  if (std::optional<std::wstring> replay = environment_value(L"OVERLAY_REPLAY")) {
    if (replay->empty()) return Failure{"Cannot read replay picture: OVERLAY_REPLAY is empty"};
    source_line("capture source: replay " + wgc::to_utf8(*replay));
    return start_replay_capture(std::filesystem::path(*replay), std::move(request));
  }
  source_line("capture source: graphics capture");
  return start_wgc_capture(std::move(request));
}

}  // namespace pickwise
