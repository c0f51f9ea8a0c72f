#pragma once
// What makes a build a release: its version and what it checks releases against (the public
// key and the signing context). Pickwise.exe carries it as a resource of text lines, written
// by the build from the same settings it is compiled with, so that the release tool can read
// back which key, context and version the executable it signs was built with.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "update/release_crypto.h"

namespace pickwise {

struct ReleaseIdentity {
  std::string version;
  std::string signing_context;
  std::array<std::uint8_t, kEd25519PublicKeyBytes> public_key{};
  bool operator==(const ReleaseIdentity&) const = default;
};

// The resource's text: a first line naming the format, then "version=", "signing-context="
// and "public-key=" (64 lower-case hexadecimal digits) lines, each ending with a line feed.
std::string release_identity_text(const ReleaseIdentity& identity);

// The identity in that text; every line once, nothing else, a 20-byte context.
Result<ReleaseIdentity> parse_release_identity(std::string_view text);

// This build's own identity (release_settings.h).
ReleaseIdentity built_in_release_identity();

}  // namespace pickwise
