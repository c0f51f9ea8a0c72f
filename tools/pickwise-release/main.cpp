// pickwise-release: the publisher's side of the self-update.
//   pickwise-release keygen SECRET_FILE PUBLIC_FILE
//   pickwise-release sign --key SECRET_FILE --version V --exe EXE [--notes TEXT]
//   pickwise-release verify --public-key PUBLIC_FILE MANIFEST [EXE]
// Keys are hexadecimal text files: the 64-byte Ed25519 secret key, the 32-byte public key.
// The signing context is the one this build carries, shared with Pickwise.exe. sign refuses
// an executable that would not accept the release (another key, another context, another
// version than --version), as read from the release identity the executable carries; verify
// reports the same three facts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/png_write.h"
#include "common/tool_main.h"
#include "release_identity_check.h"
#include "release_keys.h"
#include "text/utf8.h"
#include "update/release_manifest.h"
#include "update/release_settings.h"

namespace fs = std::filesystem;
using namespace pickwise;

namespace {

using tools::fail;
using tools::usage;
using tools::utf8_path;

constexpr const char* kUsage =
    "usage: pickwise-release keygen SECRET_FILE PUBLIC_FILE\n"
    "       pickwise-release sign --key SECRET_FILE --version V --exe EXE [--notes TEXT]\n"
    "       pickwise-release verify --public-key PUBLIC_FILE MANIFEST [EXE]\n";

int keygen(const fs::path& secret_file, const fs::path& public_file) {
  // Anything at either path, a dangling symbolic link too, stops it before a key is made.
  const auto taken = [](const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
  };
  if (taken(secret_file) || taken(public_file)) {
    return fail("un fichier de clé existe déjà, rien n'est écrasé");
  }
  const KeyPair pair = generate_key_pair();
  if (Status s = write_key_file(secret_file, pair.secret_key, /*secret=*/true); !s) return fail(s.error());
  if (Status s = write_key_file(public_file, pair.public_key, /*secret=*/false); !s) return fail(s.error());
  std::printf("clé publique : %s\n", to_hex(pair.public_key).c_str());
  return 0;
}

int sign(const fs::path& key_file, std::string_view version, std::string_view notes, const fs::path& exe) {
  if (!is_release_version(version)) return fail("version invalide (des nombres séparés par des points) : " +
                                                std::string(version));
  if (!is_valid_utf8(notes)) return fail("notes : UTF-8 invalide");
  const auto secret = read_key_file(key_file, kSecretKeyBytes);
  if (!secret) return fail(secret.error());
  const auto public_key = public_half(*secret);
  if (!public_key) return fail(key_file.string() + " : " + public_key.error());
  const auto bytes = read_file(exe);
  if (!bytes) return fail(exe.string() + " illisible");
  const auto identity = executable_identity(*bytes, exe);
  if (!identity) return fail(identity.error());
  const std::string& context = built_in_release_trust().signing_context;
  bool refused = false;
  for (const IdentityFact& fact : identity_facts(*identity, exe, *public_key, context, version)) {
    if (fact.holds) continue;
    tools::fail("refusé : " + fact.text);
    refused = true;
  }
  if (refused) return 1;
  const Release release = sign_release(*secret, context, std::string(version), std::string(notes), *bytes);
  // What the executable itself will check, with its own key and context.
  const ReleaseTrust exe_trust{identity->public_key, identity->signing_context};
  if (!verify_release_with(exe_trust, release, std::span<const std::uint8_t>(*bytes))) {
    return fail("la signature ne se vérifie pas avec la clé de " + exe.string());
  }
  std::fputs(release_json(release).c_str(), stdout);
  return 0;
}

int verify(const fs::path& public_file, const fs::path& manifest_file, const std::optional<fs::path>& exe) {
  const auto key = read_key_file(public_file, kEd25519PublicKeyBytes);
  if (!key) return fail(key.error());
  const auto manifest_bytes = read_file(manifest_file);
  if (!manifest_bytes) return fail(manifest_file.string() + " illisible");
  const auto release = read_release(
      std::string_view(reinterpret_cast<const char*>(manifest_bytes->data()), manifest_bytes->size()));
  if (!release) return fail(manifest_file.string() + " : " + release.error());
  ReleaseTrust trust;
  std::copy(key->begin(), key->end(), trust.public_key.begin());
  trust.signing_context = built_in_release_trust().signing_context;
  std::optional<std::vector<std::uint8_t>> file;
  bool identity_holds = true;
  if (exe) {
    file = read_file(*exe);
    if (!file) return fail(exe->string() + " illisible");
    const auto identity = executable_identity(*file, *exe);
    if (!identity) return fail(identity.error());
    for (const IdentityFact& fact :
         identity_facts(*identity, *exe, *key, trust.signing_context, release->version)) {
      if (fact.holds) {
        std::printf("%s\n", fact.text.c_str());
      } else {
        tools::fail(fact.text);
        identity_holds = false;
      }
    }
  }
  const bool accepted = file ? verify_release_with(trust, *release, std::span<const std::uint8_t>(*file))
                             : verify_release_with(trust, *release, std::nullopt);
  if (!accepted) return fail("refusé : signature, taille ou SHA-256 ne correspondent pas");
  if (!identity_holds) return fail("refusé : l'exécutable n'accepterait pas cette version (voir ci-dessus)");
  std::printf("accepté : %s\n", release->version.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usage(kUsage);
  if (args[0] == "keygen" && args.size() == 3) return keygen(utf8_path(args[1]), utf8_path(args[2]));
  if (args[0] == "sign") {
    std::optional<std::string_view> key, version, notes, exe;
    for (std::size_t i = 1; i < args.size(); ++i) {
      const bool has_value = i + 1 < args.size();
      if (args[i] == "--key" && has_value && !key) {
        key = args[++i];
      } else if (args[i] == "--version" && has_value && !version) {
        version = args[++i];
      } else if (args[i] == "--notes" && has_value && !notes) {
        notes = args[++i];
      } else if (args[i] == "--exe" && has_value && !exe) {
        exe = args[++i];
      } else {
        return usage(kUsage);
      }
    }
    if (!key || !version || !exe) return usage(kUsage);
    return sign(utf8_path(*key), *version, notes.value_or(""), utf8_path(*exe));
  }
  if (args[0] == "verify" && (args.size() == 4 || args.size() == 5) && args[1] == "--public-key") {
    std::optional<fs::path> exe;
    if (args.size() == 5) exe = utf8_path(args[4]);
    return verify(utf8_path(args[2]), utf8_path(args[3]), exe);
  }
  return usage(kUsage);
}
