#pragma once
// Start-up on Windows: process command line, environment, the named mutex, message boxes
// and the pack carried as a resource of the executable.
#include <cstdint>
#include <span>

#include "app/startup.h"
#include "process/process_win.h"

namespace pickwise {

class WinStartupPlatform final : public StartupPlatform {
 public:
  bool has_arguments() override;
  EnvVar env(std::string_view name) override;
  std::optional<std::filesystem::path> executable_path() override;
  MutexAttempt try_single_instance() override;
  void message_box(std::string_view text, std::string_view caption, MessageBoxKind kind) override;
  void sleep_ms(std::uint32_t ms) override;
  bool exists(const std::filesystem::path& path) override;
  bool create_directories(const std::filesystem::path& path) override;
  void write_stderr(std::string_view text) override;
  const Vfs& install_store(Vfs store) override;
};

// The data pack carried by the executable (its RCDATA resource); empty when absent.
std::span<const std::uint8_t> carried_pack();

}  // namespace pickwise
