#pragma once
// The update tests' fixtures: the development key pair and signing with it.
#include <sodium.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "update/release_crypto.h"
#include "update/release_signature.h"

namespace pickwise::testing {

inline std::filesystem::path update_fixture(const std::string& name) {
  return std::filesystem::path(PICKWISE_TEST_FIXTURES) / "update" / name;
}

inline std::vector<std::uint8_t> development_key(const std::string& which) {
  std::ifstream in(update_fixture("development-release-key." + which));
  std::string hex;
  in >> hex;
  return from_hex(hex).value_or(std::vector<std::uint8_t>{});
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The release with `sig` made again with the development secret key over `context`, so that
// a manifest altered on purpose still carries a valid signature.
inline Release signed_again(Release release, const std::string& context = "pickwise-release-v1:") {
  const std::string message = signed_release_message(context, release);
  const auto secret = development_key("secret");
  std::uint8_t signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret.data());
  release.sig = encode_base64(signature);
  return release;
}

// A release of the file signed with the development secret key over `context`.
inline Release dev_signed_release(const std::string& version, const std::vector<std::uint8_t>& file,
                                  const std::string& context = "pickwise-release-v1:") {
  return signed_again(Release{version, sha256_hex(file), file.size(), "", ""}, context);
}

// The release with its digest in upper case, signed as it then stands.
inline Release with_upper_case_digest(Release release) {
  for (char& c : release.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return signed_again(std::move(release));
}

inline ReleaseTrust development_trust() {
  ReleaseTrust trust;
  const auto key = development_key("public");
  std::copy(key.begin(), key.end(), trust.public_key.begin());
  trust.signing_context = "pickwise-release-v1:";
  return trust;
}

}  // namespace pickwise::testing
