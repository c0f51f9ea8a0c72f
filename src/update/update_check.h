#pragma once
// The update check: one round asks the release endpoint for its manifest and stores a
// newer, correctly signed release; the loop runs a round at once, then one every six hours.
#include <cstdint>
#include <functional>
#include <string>

#include "update/release_client.h"
#include "update/release_signature.h"
#include "update/update_state.h"

namespace pickwise {

inline constexpr std::uint32_t kCheckPeriodSeconds = 21'600;

struct UpdateCheck {
  ReleaseClient& client;
  SharedUpdateState& state;
  UpdateNotify notify;
  std::string running_version;
  ReleaseTrust trust;
};

// One round. Every failure is silent: nothing changes. No request is made while an
// installation runs or after one failed. Returns what the round came to, for a diagnostic
// line ("1.0.2 offered", "status 503", "1.0.0 is not newer than 1.0.1", ...).
std::string run_update_check_round(const UpdateCheck& check);

// A round, then sleep(kCheckPeriodSeconds), for as long as sleep returns true (the program's
// sleep always does). After each round `report`, when set, gets what the round came to.
void run_update_checks(const UpdateCheck& check, const std::function<bool(std::uint32_t seconds)>& sleep,
                       const std::function<void(const std::string& outcome)>& report = {});

}  // namespace pickwise
