#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <system_error>

#include "pack_resource.h"
#include "startup_platform_win.h"
#include "text/wide_text.h"
#include "vfs/vfs.h"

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

bool WinStartupPlatform::has_arguments() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args) LocalFree(args);
  return count > 1;
}

EnvVar WinStartupPlatform::env(std::string_view name) {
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

std::optional<std::filesystem::path> WinStartupPlatform::executable_path() {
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

MutexAttempt WinStartupPlatform::try_single_instance() {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Pickwise.SingleInstance");
  if (!mutex) return MutexAttempt::failed;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return MutexAttempt::already_running;
  }
  // The winning handle stays open until the process ends.
  return MutexAttempt::acquired;
}

void WinStartupPlatform::message_box(std::string_view text, std::string_view caption, MessageBoxKind kind) {
  const UINT style = kind == MessageBoxKind::error ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style | MB_OK);
}

void WinStartupPlatform::sleep_ms(std::uint32_t ms) { Sleep(ms); }

bool WinStartupPlatform::exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool WinStartupPlatform::create_directories(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

void WinStartupPlatform::write_stderr(std::string_view text) { write_std_error(text); }

const Vfs& WinStartupPlatform::install_store(Vfs store) {
  install_vfs(std::move(store));
  return *installed_vfs();
}

std::span<const std::uint8_t> carried_pack() {
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(PICKWISE_PACK_RESOURCE), RT_RCDATA);
  if (!info) return {};
  HGLOBAL loaded = LoadResource(nullptr, info);
  const DWORD size = SizeofResource(nullptr, info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const std::uint8_t*>(data), size};
}

void write_std_output(std::string_view text) { write_handle(STD_OUTPUT_HANDLE, text); }
void write_std_error(std::string_view text) { write_handle(STD_ERROR_HANDLE, text); }

bool env_present(std::string_view name) {
  SetLastError(ERROR_SUCCESS);
  wchar_t probe[1];
  const DWORD n = GetEnvironmentVariableW(widen(name).c_str(), probe, 1);
  return n != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

}  // namespace pickwise
