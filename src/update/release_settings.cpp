#include "update/release_settings.h"

#include "pickwise_release_settings_values.h"
#include "update/release_endpoint.h"

namespace pickwise {

static_assert(sizeof(PICKWISE_SIGNING_CONTEXT_TEXT) - 1 == 20, "the signing context is 20 bytes");

std::string_view running_version() { return PICKWISE_VERSION_TEXT; }

std::string_view release_endpoint_setting() { return PICKWISE_UPDATE_ENDPOINT_TEXT; }

std::optional<std::string_view> endpoint_override_variable() {
#if PICKWISE_ENDPOINT_OVERRIDE
  return kEndpointOverrideVariable;
#else
  return std::nullopt;
#endif
}

const ReleaseTrust& built_in_release_trust() {
  static const ReleaseTrust trust{{PICKWISE_RELEASE_PUBLIC_KEY_BYTES}, PICKWISE_SIGNING_CONTEXT_TEXT};
  return trust;
}

}  // namespace pickwise
