#pragma once
// The updater's build settings: the running version, the release endpoint and what releases
// are checked against. Fixed when the program is configured (cmake/ReleaseSettings.cmake).
#include <optional>
#include <string_view>

#include "update/release_signature.h"

namespace pickwise {

// This build's own version, e.g. "1.0.1".
std::string_view running_version();

// The release endpoint's https base address.
std::string_view release_endpoint_setting();

// The environment variable that may point the updater at a loopback test server, or nothing
// in builds for players, which read no such variable.
std::optional<std::string_view> endpoint_override_variable();

// The publisher's public key and the signing context.
const ReleaseTrust& built_in_release_trust();

}  // namespace pickwise
