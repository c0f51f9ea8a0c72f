#pragma once
// Installing an offered release: download, proof that it is the signed build, the swap of
// the executable, and the restart. The file and process work goes through InstallPlatform
// so that every step and failure runs the same under test fakes.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "update/release_client.h"
#include "update/release_signature.h"
#include "update/update_state.h"

namespace pickwise {

class InstallPlatform {
 public:
  virtual ~InstallPlatform() = default;
  // The running executable's path; the error is the system's description.
  virtual Result<std::filesystem::path> executable_path() = 0;
  // Creates or truncates the file and writes the bytes, flushed to the disk before it
  // returns.
  virtual Status write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
  // Failures are ignored.
  virtual void delete_file(const std::filesystem::path& path) = 0;
  // A rename that is on the disk when it returns.
  virtual Status move_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Starts the executable without arguments, with the current environment plus
  // PICKWISE_UPDATED set to the version.
  virtual Status start_updated(const std::filesystem::path& executable, std::string_view version) = 0;
  // Removes the tray icon and ends the process with exit code 0; returns only in tests.
  virtual void end_process() = 0;
  // Waits a moment before a file operation is tried again.
  virtual void pause(std::uint32_t milliseconds) = 0;
};

// How often moving the old executable back is tried after the new one could not take its
// name (something may hold the file for a moment), and the pause between the tries.
inline constexpr int kRestoreAttempts = 5;
inline constexpr std::uint32_t kRestorePauseMs = 200;

// Runs the installation. On success the process ends (end_process) and nothing is
// returned; otherwise the failure message for the Failed state.
std::optional<std::string> install_release(ReleaseClient& client, InstallPlatform& platform, const Release& release,
                                           const ReleaseTrust& trust, std::string_view running_version);

// The tray command: when an update is available, Installing is stored, notify is called and
// the installer is started with the release; otherwise nothing happens (a second click while
// installing does nothing).
void start_update_install(SharedUpdateState& state, const UpdateNotify& notify,
                          const std::function<void(Release)>& start_installer);

}  // namespace pickwise
