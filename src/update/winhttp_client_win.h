#pragma once
// The release endpoint over WinHTTP (Windows only).
#include <cstdint>
#include <functional>

#include "update/release_client.h"
#include "update/release_endpoint.h"

namespace pickwise {

class WinHttpReleaseClient final : public ReleaseClient {
 public:
  explicit WinHttpReleaseClient(ReleaseEndpoint endpoint) : endpoint_(std::move(endpoint)) {}
  // Asynchronous WinHTTP with one wait per step on what is left of the whole exchange's
  // deadline: no handshake, header or body that trickles in keeps the exchange alive past it.
  // winhttp.dll is loaded from System32; without it every request is unreachable.
  HttpOutcome post(std::string_view service, std::string_view json_body, const HttpLimits& limits) override;

 private:
  ReleaseEndpoint endpoint_;
};

// Restricts a session to TLS 1.2 and 1.3, or to TLS 1.2 alone where the system does not know
// 1.3, through `set_protocols` (WINHTTP_OPTION_SECURE_PROTOCOLS; true when accepted). False
// when neither is accepted: the request must then not go on with the system's defaults.
bool require_modern_tls(const std::function<bool(std::uint32_t protocols)>& set_protocols);

}  // namespace pickwise
