// The publisher's release tool: keys, signed manifests, and what the program accepts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/pe_builder.h"
#include "support/run_command.h"
#include "support/scratch_folder.h"
#include "update/release_identity.h"
#include "update/release_identity_resource.h"
#include "update/release_manifest.h"
#include "update/release_settings.h"
#include "update/release_signature.h"
#include "update/update_fixtures.h"

namespace pickwise {
namespace {

const std::string kTool = std::string(PICKWISE_BIN_DIR) + "/pickwise-release";

class PickwiseRelease : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  // The file's path quoted for the shell.
  std::string at(const std::string& name) {
    std::string quoted = "'";
    quoted += (scratch.path() / name).string();
    quoted += '\'';
    return quoted;
  }
  testing::CommandResult run(const std::string& args) {
    return testing::run_command(kTool + " " + args, scratch.path());
  }
  // An executable named `name` that carries the identity, beside some other resource.
  std::string write_exe(const std::string& name, const ReleaseIdentity& identity) {
    const std::string file = testing::build_pe(
        {{"KERNEL32.dll"}, {}, {{10, 101, "the data pack"}, {10, PICKWISE_RELEASE_IDENTITY_RESOURCE,
                                                             release_identity_text(identity)}}});
    scratch.write(name, file);
    return file;
  }
};

// The development key's build, as a given version.
ReleaseIdentity development_build(const std::string& version) {
  ReleaseIdentity identity = built_in_release_identity();
  identity.version = version;
  return identity;
}

std::string dev_key_file(const std::string& which) {
  return "'" + testing::update_fixture("development-release-key." + which).string() + "'";
}

TEST_F(PickwiseRelease, KeygenSignVerifyRoundTrip) {
  ASSERT_EQ(run("keygen " + at("pub.secret") + " " + at("pub.public")).exit_code, 0);
  struct stat info {};
  ASSERT_EQ(stat((scratch.path() / "pub.secret").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Existing key files are never overwritten.
  const std::string secret_before = scratch.read("pub.secret");
  EXPECT_EQ(run("keygen " + at("pub.secret") + " " + at("other.public")).exit_code, 1);
  EXPECT_EQ(scratch.read("pub.secret"), secret_before);
  // Nor is a key written through a symbolic link, even one that points nowhere yet.
  std::filesystem::create_directory(scratch.path() / "elsewhere");
  std::filesystem::create_symlink(scratch.path() / "elsewhere" / "stolen", scratch.path() / "linked.secret");
  EXPECT_EQ(run("keygen " + at("linked.secret") + " " + at("linked.public")).exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "elsewhere" / "stolen"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "linked.public"));

  // A build configured with the new key.
  ReleaseIdentity identity = development_build("1.0.2");
  const auto key = from_hex(scratch.read("pub.public").substr(0, 64));
  ASSERT_TRUE(key && key->size() == 32);
  std::copy(key->begin(), key->end(), identity.public_key.begin());
  const std::string build = write_exe("Pickwise.exe", identity);

  const auto signed_out = run("sign --key " + at("pub.secret") + " --version 1.0.2 --notes 'Corrections' --exe " +
                              at("Pickwise.exe"));
  ASSERT_EQ(signed_out.exit_code, 0) << signed_out.err;
  const auto release = read_release(signed_out.out);
  ASSERT_TRUE(release) << release.error() << signed_out.out;
  EXPECT_EQ(release->version, "1.0.2");
  EXPECT_EQ(release->size, build.size());
  EXPECT_EQ(release->notes, "Corrections");
  scratch.write("manifest.json", signed_out.out);

  EXPECT_EQ(run("verify --public-key " + at("pub.public") + " " + at("manifest.json")).exit_code, 0);
  const auto with_file = run("verify --public-key " + at("pub.public") + " " + at("manifest.json") + " " +
                             at("Pickwise.exe"));
  EXPECT_EQ(with_file.exit_code, 0) << with_file.err;
  EXPECT_NE(with_file.out.find("clé publique : Pickwise.exe porte celle de la clé donnée"), std::string::npos)
      << with_file.out;
  EXPECT_NE(with_file.out.find("version : Pickwise.exe est la version 1.0.2"), std::string::npos) << with_file.out;

  // One changed byte outside the identity.
  std::string changed = build;
  changed[0x1F0] ^= 0x01;
  scratch.write("Pickwise.exe", changed);
  EXPECT_EQ(run("verify --public-key " + at("pub.public") + " " + at("manifest.json") + " " + at("Pickwise.exe"))
                .exit_code,
            1);
  ASSERT_EQ(run("keygen " + at("b.secret") + " " + at("b.public")).exit_code, 0);
  EXPECT_EQ(run("verify --public-key " + at("b.public") + " " + at("manifest.json")).exit_code, 1);
  scratch.write("manifest.json", "{}");
  EXPECT_EQ(run("verify --public-key " + at("pub.public") + " " + at("manifest.json")).exit_code, 1);
}

TEST_F(PickwiseRelease, ProgramAcceptsWhatTheDevelopmentKeySigns) {
  const std::string build = write_exe("Pickwise.exe", development_build("1.0.2"));
  const auto signed_out = run("sign --key " + dev_key_file("secret") + " --version 1.0.2 --exe " + at("Pickwise.exe"));
  ASSERT_EQ(signed_out.exit_code, 0) << signed_out.err;
  const auto release = read_release(signed_out.out);
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->notes, "");
  // The program's own check, with the key and context it was built with.
  const std::vector<std::uint8_t> bytes(build.begin(), build.end());
  EXPECT_TRUE(verify_release(*release));
  EXPECT_TRUE(verify_release(*release, std::span<const std::uint8_t>(bytes)));
}

// sign reads the key, context and version the executable was built with and refuses to sign
// a release it would not accept; verify reports the same facts about a manifest and a build.
TEST_F(PickwiseRelease, ReleasesOnlyForTheExecutableThatChecksThem) {
  ReleaseIdentity other_key = development_build("1.0.2");
  other_key.public_key[0] ^= 0x01;
  ReleaseIdentity other_context = development_build("1.0.2");
  other_context.signing_context = "another-context-v2:x";
  struct Case {
    const char* what;
    ReleaseIdentity built;
    const char* refusal;  // null: signed
  };
  const Case cases[] = {
      {"the matching build", development_build("1.0.2"), nullptr},
      {"another public key", other_key, "clé publique : Pickwise.exe porte "},
      {"another signing context", other_context,
       "contexte de signature : Pickwise.exe attend « another-context-v2:x », l'outil signe avec « "
       "pickwise-release-v1: »"},
      {"another version", development_build("1.0.1"),
       "version : Pickwise.exe est la version 1.0.1, la version annoncée est 1.0.2"},
  };
  for (const auto& c : cases) {
    const std::string build = write_exe("Pickwise.exe", c.built);
    const auto signed_out = run("sign --key " + dev_key_file("secret") + " --version 1.0.2 --exe " + at("Pickwise.exe"));
    // verify, of a manifest for these bytes signed with the development key regardless.
    const Release release = testing::dev_signed_release("1.0.2", std::vector<std::uint8_t>(build.begin(), build.end()));
    scratch.write("manifest.json", release_json(release));
    const auto verified =
        run("verify --public-key " + dev_key_file("public") + " " + at("manifest.json") + " " + at("Pickwise.exe"));
    if (c.refusal == nullptr) {
      EXPECT_EQ(signed_out.exit_code, 0) << c.what << ": " << signed_out.err;
      EXPECT_TRUE(read_release(signed_out.out)) << c.what;
      EXPECT_EQ(verified.exit_code, 0) << c.what << ": " << verified.err;
      continue;
    }
    EXPECT_EQ(signed_out.exit_code, 1) << c.what;
    EXPECT_EQ(signed_out.out, "") << c.what;  // no manifest
    EXPECT_NE(signed_out.err.find(std::string("error: refusé : ") + c.refusal), std::string::npos)
        << c.what << ": " << signed_out.err;
    EXPECT_EQ(verified.exit_code, 1) << c.what;
    EXPECT_NE(verified.err.find(std::string("error: ") + c.refusal), std::string::npos) << c.what << ": " << verified.err;
  }
}

TEST_F(PickwiseRelease, RefusesBadArguments) {
  write_exe("Pickwise.exe", development_build("1.0.2"));
  scratch.write("plain.exe", "MZ a build without headers");
  scratch.write("no-identity.exe", testing::build_pe({{"KERNEL32.dll"}, {}, {{10, 101, "the data pack"}}}));
  // The development secret key with its public half damaged.
  std::string secret_hex = testing::update_fixture("development-release-key.secret").string();
  {
    std::ifstream in(secret_hex);
    in >> secret_hex;
  }
  secret_hex[127] = secret_hex[127] == '0' ? '1' : '0';
  scratch.write("damaged.secret", secret_hex + "\n");
  const auto key = dev_key_file("secret");
  const auto exe = " --exe " + at("Pickwise.exe");
  struct Case {
    std::string args;
    int exit_code;
    const char* message;  // a part of the error line, or null
  };
  const Case cases[] = {
      {"", 2, nullptr},
      {"sign --key " + key + exe, 2, nullptr},                                    // no version
      {"sign --key " + key + " --version 1.0.2", 2, nullptr},                     // no file
      {"sign --key " + key + " --version 1.0.2 " + at("Pickwise.exe"), 2, nullptr},  // the file without --exe
      {"sign --key " + key + " --version v1.0.2" + exe, 1, "version invalide"},   // not numbers
      {"sign --key " + key + " --version 1.0.4294967296" + exe, 1, "version invalide"},  // a piece overflows
      {"sign --key " + key + " --version 1..2" + exe, 1, "version invalide"},
      {"sign --key " + at("missing") + " --version 1.0.2" + exe, 1, "introuvable"},
      {"sign --key " + at("Pickwise.exe") + " --version 1.0.2" + exe, 1, "clé invalide"},  // not a key
      {"sign --key " + at("damaged.secret") + " --version 1.0.2" + exe, 1, "clé secrète endommagée"},
      {"sign --key " + key + " --version 1.0.2 --exe " + at("missing.exe"), 1, "illisible"},
      {"sign --key " + key + " --version 1.0.2 --exe " + at("plain.exe"), 1, "pas un exécutable Windows"},
      {"sign --key " + key + " --version 1.0.2 --exe " + at("no-identity.exe"), 1, "ne porte pas d'identité"},
      {"verify " + at("manifest.json"), 2, nullptr},
  };
  for (const auto& c : cases) {
    const auto result = run(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args;
    if (c.message) {
      EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << ": " << result.err;
    }
  }
}

}  // namespace
}  // namespace pickwise
