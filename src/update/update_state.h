#pragma once
// What the updater knows: nothing, an offered release, an installation in progress, or a
// failed installation. One shared instance per process, behind its own mutex; the overlay
// reads it for the tray, the status line and the information panel.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace pickwise {

// The release manifest returned by the release endpoint.
struct Release {
  std::string version;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::uint64_t size = 0;
  std::string notes;
  std::string sig;  // Base64 of the 64-byte Ed25519 signature
  bool operator==(const Release&) const = default;
};

struct UpdateIdle {
  bool operator==(const UpdateIdle&) const = default;
};
struct UpdateAvailable {
  Release release;
  bool operator==(const UpdateAvailable&) const = default;
};
struct UpdateInstalling {
  std::string version;
  bool operator==(const UpdateInstalling&) const = default;
};
struct UpdateFailed {
  std::string message;
  bool operator==(const UpdateFailed&) const = default;
};

using UpdateState = std::variant<UpdateIdle, UpdateAvailable, UpdateInstalling, UpdateFailed>;

using UpdateNotify = std::function<void()>;

// The process's update state and its mutex. Every access is a short copy or replacement.
class SharedUpdateState {
 public:
  UpdateState snapshot() const;
  void replace(UpdateState state);
  // Stores an offered release unless an installation started or failed meanwhile, or a newer
  // release is on offer; whether it was stored.
  bool offer(const Release& release);
  // Available becomes Installing in one step; the release to install, or nothing when no
  // update was available.
  std::optional<Release> begin_install();

 private:
  mutable std::mutex mutex_;
  UpdateState state_;
};

// A copy of the state taken under its mutex.
UpdateState update_state_snapshot(const SharedUpdateState& shared);
// Replaces the state under its mutex, releases it, then calls notify (when set).
void set_update_state(SharedUpdateState& shared, UpdateState state, const UpdateNotify& notify);
// A newer offer from the update check, then notify when it was stored (see offer).
void offer_update(SharedUpdateState& shared, const Release& release, const UpdateNotify& notify);
// The offered version while an update is available.
std::optional<std::string> available_update_version(const SharedUpdateState& shared);
// The one-line status of the updater shown to the user; nothing while idle.
std::optional<std::string> update_status_text(const UpdateState& state);
std::optional<std::string> update_status_text(const SharedUpdateState& shared);

}  // namespace pickwise
