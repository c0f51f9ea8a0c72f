#include "update/release_signature.h"

#include <gtest/gtest.h>

#include "update/release_settings.h"
#include "update_fixtures.h"

namespace pickwise {
namespace {

using testing::bytes_of;
using testing::dev_signed_release;
using testing::development_trust;

const std::vector<std::uint8_t> kFile = bytes_of("MZ the new build");

TEST(ReleaseSignature, SignedMessageJoinsContextAndFields) {
  const Release release{"1.0.2", "ab12", 1024, "not signed", "sig"};
  EXPECT_EQ(signed_release_message("pickwise-release-v1:", release), "pickwise-release-v1:1.0.2|ab12|1024");
  EXPECT_EQ(signed_release_message("C", Release{"", "", 0, "", ""}), "C||0");
}

TEST(ReleaseSignature, SignedReleaseWithAndWithoutTheFile) {
  const Release release = dev_signed_release("1.0.2", kFile);
  EXPECT_TRUE(verify_release_with(development_trust(), release, std::nullopt));
  EXPECT_TRUE(verify_release_with(development_trust(), release, std::span<const std::uint8_t>(kFile)));
  Release with_notes = release;
  with_notes.notes = "changed after signing";  // the notes are not signed
  EXPECT_TRUE(verify_release_with(development_trust(), with_notes, std::nullopt));
}

TEST(ReleaseSignature, AlteredManifestsFail) {
  const Release good = dev_signed_release("1.0.2", kFile);
  const std::vector<std::pair<const char*, void (*)(Release&)>> alterations = {
      {"version", [](Release& r) { r.version = "1.0.3"; }},
      {"sha256", [](Release& r) { r.sha256[0] = r.sha256[0] == '0' ? '1' : '0'; }},
      {"size", [](Release& r) { r.size += 1; }},
      {"sig bit", [](Release& r) { r.sig[5] = r.sig[5] == 'A' ? 'B' : 'A'; }},
      {"sig not Base64", [](Release& r) { r.sig[0] = '*'; }},
      {"sig padding dropped", [](Release& r) { r.sig.pop_back(); }},
      {"sig 63 bytes", [](Release& r) { r.sig = encode_base64(std::vector<std::uint8_t>(63, 1)); }},
      {"sig 65 bytes", [](Release& r) {
         auto bytes = decode_base64(r.sig).value();
         bytes.push_back(0);
         r.sig = encode_base64(bytes);
       }},
      {"sig empty", [](Release& r) { r.sig.clear(); }},
  };
  for (const auto& [what, alter] : alterations) {
    Release release = good;
    alter(release);
    EXPECT_FALSE(verify_release_with(development_trust(), release, std::nullopt)) << what;
  }
}

TEST(ReleaseSignature, OtherContextOrKeyFails) {
  const Release release = dev_signed_release("1.0.2", kFile, "another-context-20b:");
  EXPECT_FALSE(verify_release_with(development_trust(), release, std::nullopt));
  ReleaseTrust other = development_trust();
  other.public_key[3] ^= 1;
  EXPECT_FALSE(verify_release_with(other, dev_signed_release("1.0.2", kFile), std::nullopt));
  other.public_key.fill(0);  // not a usable key
  EXPECT_FALSE(verify_release_with(other, dev_signed_release("1.0.2", kFile), std::nullopt));
}

TEST(ReleaseSignature, DownloadedFileMustMatchSizeAndDigest) {
  const Release release = dev_signed_release("1.0.2", kFile);
  auto changed = kFile;
  changed[4] ^= 1;
  const std::vector<std::uint8_t> short_by_one(kFile.begin(), kFile.begin() + 15);
  auto long_by_one = kFile;
  long_by_one.push_back(0);
  for (const auto& file : {changed, short_by_one, long_by_one, std::vector<std::uint8_t>{}}) {
    EXPECT_FALSE(verify_release_with(development_trust(), release, std::span<const std::uint8_t>(file)));
  }
}

TEST(ReleaseSignature, UpperCaseDigestNeverMatches) {
  // Signed as written, so the signature holds; the file's digest is compared in lower case.
  const Release release = testing::with_upper_case_digest(dev_signed_release("1.0.2", kFile));
  ASSERT_NE(release.sha256, dev_signed_release("1.0.2", kFile).sha256);
  EXPECT_TRUE(verify_release_with(development_trust(), release, std::nullopt));
  EXPECT_FALSE(verify_release_with(development_trust(), release, std::span<const std::uint8_t>(kFile)));
}

TEST(ReleaseSignature, TestBuildsTrustTheDevelopmentKey) {
  // The native and windows presets carry the development key and the shared context.
  EXPECT_EQ(built_in_release_trust().public_key, development_trust().public_key);
  EXPECT_EQ(built_in_release_trust().signing_context.size(), 20u);
  EXPECT_TRUE(verify_release(dev_signed_release("1.0.2", kFile), std::span<const std::uint8_t>(kFile)));
}

}  // namespace
}  // namespace pickwise
