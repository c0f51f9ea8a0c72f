#pragma once
// The release manifest as the release endpoint sends it and the release tool writes it.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "update/update_state.h"

namespace pickwise {

// The largest manifest body read from the endpoint.
inline constexpr std::uint64_t kMaxManifestBytes = 10u * 1024 * 1024;

// Reads a manifest: strict JSON, one record with `version`, `sha256`, `size` (unsigned
// 64-bit), optional `notes` and `sig`; other members are ignored.
Result<Release> read_release(std::string_view text);

// The manifest as pretty JSON with its five members, ending with a line feed.
std::string release_json(const Release& release);

}  // namespace pickwise
