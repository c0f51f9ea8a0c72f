#pragma once
// The installer's file and process work on Windows.
#include <functional>

#include "update/update_install.h"

namespace pickwise {

class WinInstallPlatform final : public InstallPlatform {
 public:
  // before_exit runs just before the process ends itself (the overlay removes its tray icon).
  explicit WinInstallPlatform(std::function<void()> before_exit) : before_exit_(std::move(before_exit)) {}
  Result<std::filesystem::path> executable_path() override;
  Status write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
  void delete_file(const std::filesystem::path& path) override;
  Status move_file(const std::filesystem::path& from, const std::filesystem::path& to) override;
  Status start_updated(const std::filesystem::path& executable, std::string_view version) override;
  void end_process() override;
  void pause(std::uint32_t milliseconds) override;

 private:
  std::function<void()> before_exit_;
};

// The command line that starts a program without arguments: its path in quotes, so that a
// path with spaces reaches the new process whole rather than as arguments.
std::wstring quoted_command_line(const std::filesystem::path& executable);

}  // namespace pickwise
