#include "update/release_identity.h"

#include <optional>

#include "update/release_settings.h"

namespace pickwise {

namespace {

constexpr std::string_view kFormatLine = "Pickwise release identity 1";
constexpr std::string_view kVersionKey = "version";
constexpr std::string_view kContextKey = "signing-context";
constexpr std::string_view kPublicKeyKey = "public-key";
constexpr std::size_t kSigningContextBytes = 20;

}  // namespace

std::string release_identity_text(const ReleaseIdentity& identity) {
  std::string text(kFormatLine);
  text += '\n';
  text += std::string(kVersionKey) + "=" + identity.version + "\n";
  text += std::string(kContextKey) + "=" + identity.signing_context + "\n";
  text += std::string(kPublicKeyKey) + "=" + to_hex(identity.public_key) + "\n";
  return text;
}

Result<ReleaseIdentity> parse_release_identity(std::string_view text) {
  const Failure damaged{"identité de version illisible"};
  if (!text.starts_with(kFormatLine) || text.substr(kFormatLine.size(), 1) != "\n") return damaged;
  text.remove_prefix(kFormatLine.size() + 1);
  std::optional<std::string> version, context, key;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return damaged;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // The context may hold '=' itself: the key ends at the first one.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return damaged;
    const std::string_view name = line.substr(0, equals);
    std::string value(line.substr(equals + 1));
    std::optional<std::string>* slot = name == kVersionKey   ? &version
                                       : name == kContextKey ? &context
                                       : name == kPublicKeyKey ? &key
                                                               : nullptr;
    if (slot == nullptr || *slot) return damaged;
    *slot = std::move(value);
  }
  if (!version || !context || !key || version->empty() || context->size() != kSigningContextBytes) return damaged;
  const auto key_bytes = from_hex(*key);
  if (!key_bytes || key_bytes->size() != kEd25519PublicKeyBytes) return damaged;
  ReleaseIdentity identity{std::move(*version), std::move(*context), {}};
  std::copy(key_bytes->begin(), key_bytes->end(), identity.public_key.begin());
  return identity;
}

ReleaseIdentity built_in_release_identity() {
  const ReleaseTrust& trust = built_in_release_trust();
  return ReleaseIdentity{std::string(running_version()), trust.signing_context, trust.public_key};
}

}  // namespace pickwise
