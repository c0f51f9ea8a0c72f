#include "update/update_state.h"

#include <utility>

#include "update/version_order.h"

namespace pickwise {

UpdateState SharedUpdateState::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void SharedUpdateState::replace(UpdateState state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

bool SharedUpdateState::offer(const Release& release) {
  std::lock_guard lock(mutex_);
  if (!std::holds_alternative<UpdateIdle>(state_) && !std::holds_alternative<UpdateAvailable>(state_)) return false;
  // An older offer (a server's cache, a mirror behind) never takes the place of a newer one.
  const auto* available = std::get_if<UpdateAvailable>(&state_);
  if (available && is_newer_version(release.version, available->release.version)) return false;
  state_ = UpdateAvailable{release};
  return true;
}

std::optional<Release> SharedUpdateState::begin_install() {
  std::lock_guard lock(mutex_);
  const auto* available = std::get_if<UpdateAvailable>(&state_);
  if (!available) return std::nullopt;
  Release release = available->release;
  state_ = UpdateInstalling{release.version};
  return release;
}

UpdateState update_state_snapshot(const SharedUpdateState& shared) { return shared.snapshot(); }

void set_update_state(SharedUpdateState& shared, UpdateState state, const UpdateNotify& notify) {
  shared.replace(std::move(state));
  if (notify) notify();
}

void offer_update(SharedUpdateState& shared, const Release& release, const UpdateNotify& notify) {
  if (shared.offer(release) && notify) notify();
}

std::optional<std::string> available_update_version(const SharedUpdateState& shared) {
  const UpdateState state = shared.snapshot();
  if (const auto* available = std::get_if<UpdateAvailable>(&state)) return available->release.version;
  return std::nullopt;
}

std::optional<std::string> update_status_text(const UpdateState& state) {
  if (const auto* available = std::get_if<UpdateAvailable>(&state)) {
    return "Mise à jour " + available->release.version + " disponible (clic droit sur l'icône)";
  }
  if (const auto* installing = std::get_if<UpdateInstalling>(&state)) {
    return "Installation de la mise à jour " + installing->version + "…";
  }
  if (const auto* failed = std::get_if<UpdateFailed>(&state)) return "Mise à jour échouée : " + failed->message;
  return std::nullopt;
}

std::optional<std::string> update_status_text(const SharedUpdateState& shared) {
  return update_status_text(shared.snapshot());
}

}  // namespace pickwise
