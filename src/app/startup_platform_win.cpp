/*
 * Implements the start-up platform interface with Win32 and standard library calls, and finds the
 * data pack embedded in the executable. Failures come back as plain values such as false, an empty
 * span or MutexAttempt::failed, which leaves the reaction to the start-up sequence.
 */
#include <windows.h>
#include <shellapi.h>

#include <system_error>

#include "app/pack_resource.h"
#include "app/startup_platform_win.h"
#include "text/wide_text.h"
#include "vfs/vfs.h"

namespace pickwise {

bool WinStartupPlatform::has_arguments() {
  int count = 0;
  // The program name counts as one, hence the test above 1. If parsing fails, count stays 0 and
  // the answer is false.
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args) LocalFree(args);
  return count > 1;
}

EnvVar WinStartupPlatform::env(std::string_view name) { return read_env(name); }

std::optional<std::filesystem::path> WinStartupPlatform::executable_path() { return running_executable_path(); }

MutexAttempt WinStartupPlatform::try_single_instance() {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Pickwise.SingleInstance");
  if (!mutex) return MutexAttempt::failed;
  // CreateMutexW also succeeds on an existing mutex; only the last error tells the cases apart, so
  // it is read before any other call.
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
  // With an error code, a path that cannot be queried gives false instead of an exception.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool WinStartupPlatform::create_directories(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories returns false for a folder that was already there, so the outcome is judged
  // by looking at the path afterwards.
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
  // The bytes belong to the loaded module and need no release; they stay readable until the
  // process ends, as a store viewing them in place requires.
  return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace pickwise
