/*
 * Reads the release identity stored in an executable and compares it with what a release is about
 * to claim. executable_identity works on the file's bytes without running it: it parses the image,
 * finds the resource and parses its text, and each failure carries the file name. identity_facts
 * takes that identity and returns one entry for the key, one for the context and one for the
 * version, in that order. It decides nothing itself: the caller prints the texts and acts on
 * holds.
 */
#include "release_identity_check.h"

#include <algorithm>

#include "common/pe_image.h"
#include "update/release_crypto.h"
#include "update/release_identity_resource.h"

namespace pickwise {

Result<ReleaseIdentity> executable_identity(std::span<const std::uint8_t> executable,
                                            const std::filesystem::path& name) {
  const auto image = tools::PeImage::parse(executable);
  if (!image) return Failure{name.string() + " : " + image.error()};
  // A file can be a valid image and still lack this resource, so that case gets its own message,
  // with the lookup's error inside it.
  const auto data = image->resource(tools::kRcDataResource, PICKWISE_RELEASE_IDENTITY_RESOURCE);
  if (!data) {
    return Failure{name.string() + " ne porte pas d'identité de version (" + data.error() +
                   ") : un Pickwise.exe de cette version du projet est attendu"};
  }
  auto identity = parse_release_identity(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  if (!identity) return Failure{name.string() + " : " + identity.error()};
  return identity;
}

std::vector<IdentityFact> identity_facts(const ReleaseIdentity& identity, const std::filesystem::path& name,
                                         std::span<const std::uint8_t> public_key, std::string_view signing_context,
                                         std::string_view version) {
  // Only the file name goes into the sentences, not the whole path.
  const std::string exe = name.filename().string();
  // The keys are compared as hexadecimal text, and the same strings then serve in the message.
  // Keys of different lengths simply come out as different.
  const std::string exe_key = to_hex(identity.public_key);
  const std::string given_key = to_hex(public_key);
  std::vector<IdentityFact> facts;
  facts.push_back(exe_key == given_key
                      ? IdentityFact{true, "clé publique : " + exe + " porte celle de la clé donnée (" + exe_key + ")"}
                      : IdentityFact{false, "clé publique : " + exe + " porte " + exe_key + ", la clé donnée est " +
                                                given_key + " ; il refuserait cette signature"});
  facts.push_back(identity.signing_context == signing_context
                      ? IdentityFact{true, "contexte de signature : celui de l'outil (« " + identity.signing_context + " »)"}
                      : IdentityFact{false, "contexte de signature : " + exe + " attend « " + identity.signing_context +
                                                " », l'outil signe avec « " + std::string(signing_context) + " »"});
  // Versions are compared as text, not as numbers: 1.0 and 1.0.0 don't match here.
  facts.push_back(identity.version == version
                      ? IdentityFact{true, "version : " + exe + " est la version " + identity.version}
                      : IdentityFact{false, "version : " + exe + " est la version " + identity.version +
                                                ", la version annoncée est " + std::string(version)});
  return facts;
}

}  // namespace pickwise
