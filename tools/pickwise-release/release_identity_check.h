#pragma once
// What the release tool checks in the executable it signs or verifies: the release identity
// the build wrote into it, against the signer's key, the tool's signing context and the
// version given.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "update/release_identity.h"

namespace pickwise {

// The identity Pickwise.exe carries as a resource; the error names the file.
Result<ReleaseIdentity> executable_identity(std::span<const std::uint8_t> executable,
                                            const std::filesystem::path& name);

// One of the three facts: which it is, and whether it holds, with the sentence for each case.
struct IdentityFact {
  bool holds = false;
  std::string text;
};

// The public key, the signing context and the version of the executable against the
// signer's (or verifier's) public key, the tool's context and the release's version.
std::vector<IdentityFact> identity_facts(const ReleaseIdentity& identity, const std::filesystem::path& name,
                                         std::span<const std::uint8_t> public_key, std::string_view signing_context,
                                         std::string_view version);

}  // namespace pickwise
