#include <windows.h>

#include <thread>

#include "process/process_win.h"
#include "text/utf8.h"
#include "update/install_platform_win.h"
#include "update/release_endpoint.h"
#include "update/release_settings.h"
#include "update/update_check.h"
#include "update/update_install.h"
#include "update/updater_win.h"
#include "update/winhttp_client_win.h"

namespace pickwise {

namespace {

std::optional<ReleaseEndpoint> endpoint_in_use() {
  std::optional<std::string> override_value;
  const auto override_variable = endpoint_override_variable();
  if (!override_variable) return choose_release_endpoint(release_endpoint_setting(), std::nullopt);
  const EnvVar variable = read_env(*override_variable);
  if (variable.present && variable.valid_unicode) override_value = path_utf8(variable.value);
  return choose_release_endpoint(release_endpoint_setting(), override_value);
}

}  // namespace

void start_update_check(std::shared_ptr<SharedUpdateState> state, UpdateNotify notify) {
  std::thread([state = std::move(state), notify = std::move(notify)] {
    const auto endpoint = endpoint_in_use();
    if (!endpoint) return;  // no usable endpoint in this build
    WinHttpReleaseClient client(*endpoint);
    const UpdateCheck check{client, *state, notify, std::string(running_version()), built_in_release_trust()};
    // With OVERLAY_DEBUG, each round's outcome: a silent round is otherwise invisible.
    const auto report = [](const std::string& outcome) {
      if (env_present("OVERLAY_DEBUG")) write_std_output("update check: " + outcome + "\n");
    };
    run_update_checks(
        check,
        [](std::uint32_t seconds) {
          Sleep(seconds * 1000);
          return true;
        },
        report);
  }).detach();
}

void start_update_install(std::shared_ptr<SharedUpdateState> state, UpdateNotify notify,
                          std::function<void()> before_exit) {
  SharedUpdateState& shared = *state;
  start_update_install(shared, notify, [state, notify, before_exit](Release release) {
    std::thread([state, notify, before_exit, release = std::move(release)] {
      const auto endpoint = endpoint_in_use();
      std::optional<std::string> failure = "serveur injoignable";
      if (endpoint) {
        WinHttpReleaseClient client(*endpoint);
        WinInstallPlatform platform(before_exit);
        failure = install_release(client, platform, release, built_in_release_trust(), running_version());
      }
      if (failure) set_update_state(*state, UpdateFailed{*failure}, notify);
    }).detach();
  });
}

}  // namespace pickwise
