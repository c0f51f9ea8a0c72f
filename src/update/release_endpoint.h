#pragma once
// Where the updater asks: the endpoint's address split for the HTTP client, and the
// development override that may only name this machine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pickwise {

struct ReleaseEndpoint {
  bool secure = true;  // https
  std::string host;    // a name, an IPv4 address, or an IPv6 address without brackets
  std::uint16_t port = 443;
  std::string base_path;  // "" or "/a/b", without a trailing slash
  bool operator==(const ReleaseEndpoint&) const = default;
};

// "https://host[:port][/path]" or "http://..."; nothing for user info, queries, fragments,
// white space or a bad port.
std::optional<ReleaseEndpoint> parse_release_endpoint(std::string_view url);

// Whether the host is this machine's loopback: 127.0.0.1, ::1 or localhost.
bool is_loopback_host(std::string_view host);

// The environment variable that may point the updater at a local test server (read only by
// builds that are not for players: release_settings.h).
inline constexpr std::string_view kEndpointOverrideVariable = "PICKWISE_UPDATE_ENDPOINT";

// The endpoint to use: the override when it parses and names a loopback host (plain http
// is then allowed); otherwise the built-in setting, which must be https. Nothing when the
// setting is unusable.
std::optional<ReleaseEndpoint> choose_release_endpoint(std::string_view setting,
                                                       const std::optional<std::string>& override_value);

// The request path for one of the endpoint's services ("/update", "/download").
std::string endpoint_path(const ReleaseEndpoint& endpoint, std::string_view service);

}  // namespace pickwise
