#include <windows.h>

#include <algorithm>
#include <string>

#include "process/process_win.h"
#include "text/wide_text.h"

namespace pickwise {

namespace {

void write_handle(DWORD which, std::string_view text) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
    if (!WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

}  // namespace

EnvVar read_env(std::string_view name) {
  const std::wstring wname = widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      // An empty value also gives 0; only the error tells it from an absent variable.
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return {};
      return EnvVar{true, true, {}};
    }
    if (n < value.size()) {
      value.resize(n);
      break;
    }
    value.resize(n);  // n is the size needed, terminator included
  }
  EnvVar var;
  var.present = true;
  var.valid_unicode = is_valid_utf16(value);
  if (var.valid_unicode) var.value = std::filesystem::path(value);
  return var;
}

bool env_present(std::string_view name) {
  SetLastError(ERROR_SUCCESS);
  wchar_t probe[1];
  const DWORD n = GetEnvironmentVariableW(widen(name).c_str(), probe, 1);
  return n != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::optional<std::filesystem::path> running_executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int i = 0; i < 8; ++i) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::nullopt;
}

void write_std_output(std::string_view text) { write_handle(STD_OUTPUT_HANDLE, text); }
void write_std_error(std::string_view text) { write_handle(STD_ERROR_HANDLE, text); }

}  // namespace pickwise
