#include "update/update_check.h"

#include <string>
#include <string_view>

#include "update/release_manifest.h"
#include "update/version_order.h"

namespace pickwise {

std::string run_update_check_round(const UpdateCheck& check) {
  const UpdateState state = update_state_snapshot(check.state);
  if (std::holds_alternative<UpdateInstalling>(state)) return "skipped while an installation runs";
  if (std::holds_alternative<UpdateFailed>(state)) return "skipped after a failed installation";

  const HttpOutcome outcome =
      check.client.post(kCheckService, release_request_body(check.running_version), kCheckLimits);
  if (std::holds_alternative<HttpUnreachable>(outcome)) return "no answer (unreachable)";
  if (std::holds_alternative<HttpInterrupted>(outcome)) return "no answer (interrupted)";
  const auto& response = std::get<HttpResponse>(outcome);
  if (response.status != 200) return "status " + std::to_string(response.status);
  const std::string_view text(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  const auto release = read_release(text);
  if (!release) return "unreadable manifest: " + release.error();
  if (!is_newer_version(check.running_version, release->version)) {
    return release->version + " is not newer than " + check.running_version;
  }
  if (!verify_release_with(check.trust, *release, std::nullopt)) return release->version + " has no valid signature";
  // Stored and notified every round, even when it is the release already offered.
  offer_update(check.state, *release, check.notify);
  return release->version + " offered";
}

void run_update_checks(const UpdateCheck& check, const std::function<bool(std::uint32_t seconds)>& sleep,
                       const std::function<void(const std::string& outcome)>& report) {
  do {
    const std::string outcome = run_update_check_round(check);
    if (report) report(outcome);
  } while (sleep(kCheckPeriodSeconds));
}

}  // namespace pickwise
