#pragma once
// Key files and signing for the release tool.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "update/release_signature.h"

namespace pickwise {

inline constexpr std::size_t kSecretKeyBytes = 64;

struct KeyPair {
  std::vector<std::uint8_t> secret_key;  // libsodium's form: seed then public key
  std::vector<std::uint8_t> public_key;
};

KeyPair generate_key_pair();

// A key file is one line of hexadecimal digits, written only as a new file (not over an
// existing one, not through a symbolic link). Secret key files are readable by their owner
// only, from their creation on.
Status write_key_file(const std::filesystem::path& path, std::span<const std::uint8_t> key, bool secret);
Result<std::vector<std::uint8_t>> read_key_file(const std::filesystem::path& path, std::size_t bytes);

// The public half of a secret key, once it is shown to belong to the key's seed (a damaged
// key file would sign what its own public key refuses).
Result<std::vector<std::uint8_t>> public_half(std::span<const std::uint8_t> secret_key);

// Dotted decimal numbers, as the program compares them: "1.0.2".
bool is_release_version(std::string_view version);

// The manifest of the executable's bytes, signed with the secret key.
Release sign_release(std::span<const std::uint8_t> secret_key, std::string_view signing_context,
                     std::string version, std::string notes, std::span<const std::uint8_t> executable);

}  // namespace pickwise
