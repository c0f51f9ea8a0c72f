#include <windows.h>

#include <algorithm>

#include "process/process_win.h"
#include "text/wide_text.h"
#include "update/install_platform_win.h"

namespace pickwise {

namespace {

Failure last_error() { return Failure{last_os_error_text()}; }

// The environment variable the restarted process sees, set only around its creation.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    const DWORD needed = GetEnvironmentVariableW(name_, nullptr, 0);
    if (needed > 0) {
      previous_.resize(needed);
      const DWORD n = GetEnvironmentVariableW(name_, previous_.data(), needed);
      previous_.resize(n);
      had_value_ = true;
    }
    SetEnvironmentVariableW(name_, value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, had_value_ ? previous_.c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::wstring previous_;
  bool had_value_ = false;
};

}  // namespace

std::wstring quoted_command_line(const std::filesystem::path& executable) {
  // Windows paths cannot hold a quote, so the quotes cannot be closed early.
  return L"\"" + executable.wstring() + L"\"";
}

Result<std::filesystem::path> WinInstallPlatform::executable_path() {
  // The lookup leaves the thread's last error set when it fails.
  auto path = running_executable_path();
  if (!path) return last_error();
  return std::move(*path);
}

Status WinInstallPlatform::write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      const Failure failure = last_error();
      CloseHandle(file);
      return failure;
    }
    bytes = bytes.subspan(written);
  }
  // On the disk before any rename: a power cut must not leave a truncated executable.
  if (!FlushFileBuffers(file)) {
    const Failure failure = last_error();
    CloseHandle(file);
    return failure;
  }
  if (!CloseHandle(file)) return last_error();
  return Ok{};
}

void WinInstallPlatform::delete_file(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

Status WinInstallPlatform::move_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return last_error();
  return Ok{};
}

Status WinInstallPlatform::start_updated(const std::filesystem::path& executable, std::string_view version) {
  const ScopedVariable marker(L"PICKWISE_UPDATED", widen(version));
  std::wstring command_line = quoted_command_line(executable);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return last_error();
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return Ok{};
}

void WinInstallPlatform::pause(std::uint32_t milliseconds) { Sleep(milliseconds); }

void WinInstallPlatform::end_process() {
  if (before_exit_) before_exit_();
  ExitProcess(0);
}

}  // namespace pickwise
