#include "update/update_install.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_release_client.h"
#include "update_fixtures.h"

namespace pickwise {
namespace {

using testing::bytes_of;
using testing::dev_signed_release;
using testing::development_trust;
using testing::FakeReleaseClient;

using Files = std::map<std::filesystem::path, std::vector<std::uint8_t>>;

const std::filesystem::path kExe = "C:/Games/Pickwise/Pickwise.exe";
const std::filesystem::path kNew = "C:/Games/Pickwise/Pickwise.new.exe";
const std::filesystem::path kOld = "C:/Games/Pickwise/Pickwise.old.exe";
const std::vector<std::uint8_t> kRunning = bytes_of("MZ running 1.0.1");
const std::vector<std::uint8_t> kServed = bytes_of("MZ served 1.0.2!");

// Files in memory; each operation can be made to fail.
struct FakeInstallPlatform final : InstallPlatform {
  Files files{{kExe, kRunning}};
  int path_lookups_that_work = 2;
  bool fail_write = false;
  bool fail_move_aside = false;
  bool fail_move_in = false;
  bool fail_start = false;
  int move_back_failures = 0;  // of the old file to the executable's name
  std::vector<std::pair<std::filesystem::path, std::string>> started;
  bool ended = false;
  std::vector<std::uint32_t> pauses;

  Result<std::filesystem::path> executable_path() override {
    if (path_lookups_that_work-- <= 0) return Failure{"Le fichier spécifié est introuvable."};
    return kExe;
  }
  Status write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override {
    if (fail_write) {
      files[path] = {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)};
      return Failure{"Espace insuffisant sur le disque."};
    }
    files[path] = {bytes.begin(), bytes.end()};
    return Ok{};
  }
  void delete_file(const std::filesystem::path& path) override { files.erase(path); }
  Status move_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if ((fail_move_aside && from == kExe) || (fail_move_in && from == kNew)) return Failure{"Accès refusé."};
    if (from == kOld && to == kExe && move_back_failures > 0) {
      --move_back_failures;
      return Failure{"Le processus ne peut pas accéder au fichier."};
    }
    if (!files.contains(from) || files.contains(to)) return Failure{"Impossible de créer un fichier déjà existant."};
    files[to] = files[from];
    files.erase(from);
    return Ok{};
  }
  Status start_updated(const std::filesystem::path& executable, std::string_view version) override {
    if (fail_start) return Failure{"Accès refusé."};
    started.emplace_back(executable, std::string(version));
    return Ok{};
  }
  void end_process() override { ended = true; }
  void pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
};

struct InstallFixture {
  FakeReleaseClient client;
  FakeInstallPlatform platform;
  Release release = dev_signed_release("1.0.2", kServed);
  std::optional<std::string> run() {
    return install_release(client, platform, release, development_trust(), "1.0.1");
  }
};

TEST(UpdateInstall, SwapsStartsTheNewBuildAndEnds) {
  InstallFixture f;
  f.platform.files[kOld] = bytes_of("left by an earlier update");
  f.client.answer_ok(kServed);
  EXPECT_EQ(f.run(), std::nullopt);
  EXPECT_EQ(f.platform.files, (Files{{kExe, kServed}, {kOld, kRunning}}));
  ASSERT_EQ(f.platform.started.size(), 1u);
  EXPECT_EQ(f.platform.started[0], std::make_pair(kExe, std::string("1.0.2")));
  EXPECT_TRUE(f.platform.ended);
  ASSERT_EQ(f.client.requests.size(), 1u);
  EXPECT_EQ(f.client.requests[0].service, "/download");
  EXPECT_EQ(f.client.requests[0].limits.deadline_ms, 300'000u);
  EXPECT_EQ(f.client.requests[0].limits.max_body, 64u * 1024 * 1024);
}

TEST(UpdateInstall, FailuresBeforeAnyFileIsTouched) {
  auto changed = kServed;
  changed[5] ^= 1;
  auto short_by_one = kServed;
  short_by_one.pop_back();
  struct Case {
    HttpOutcome answer;
    std::string message;
  };
  const Case cases[] = {
      {HttpUnreachable{}, "serveur injoignable"},
      {HttpResponse{404, {}}, "téléchargement refusé (404)"},
      {HttpResponse{503, kServed}, "téléchargement refusé (503)"},
      {HttpInterrupted{}, "téléchargement interrompu"},
      {HttpResponse{200, changed}, "fichier non authentique, mise à jour annulée"},
      {HttpResponse{200, short_by_one}, "fichier non authentique, mise à jour annulée"},
      {HttpResponse{200, {}}, "fichier non authentique, mise à jour annulée"},
  };
  for (const auto& c : cases) {
    InstallFixture f;
    f.client.answer = c.answer;
    EXPECT_EQ(f.run(), c.message);
    EXPECT_EQ(f.platform.files, (Files{{kExe, kRunning}})) << c.message;
    EXPECT_TRUE(f.platform.started.empty());
    EXPECT_FALSE(f.platform.ended);
  }
}

TEST(UpdateInstall, UpperCaseDigestInTheManifestIsNeverAuthentic) {
  // Signed as it stands: the signature holds, and only the digest comparison can refuse it.
  InstallFixture f;
  f.release = testing::with_upper_case_digest(f.release);
  ASSERT_TRUE(verify_release_with(development_trust(), f.release, std::nullopt));
  f.client.answer_ok(kServed);
  EXPECT_EQ(f.run(), "fichier non authentique, mise à jour annulée");
  EXPECT_EQ(f.platform.files, (Files{{kExe, kRunning}}));
  EXPECT_TRUE(f.platform.started.empty());
}

TEST(UpdateInstall, FailuresOnTheWayAndTheFilesTheyLeave) {
  struct Case {
    const char* what;
    void (*arrange)(FakeInstallPlatform&);
    std::string message;
    Files files;
    bool started;
    std::size_t pauses;  // before tries of the move back
  };
  const Case cases[] = {
      {"executable path", [](FakeInstallPlatform& p) { p.path_lookups_that_work = 0; },
       "Le fichier spécifié est introuvable.", {{kExe, kRunning}}, false, 0},
      {"old-file path", [](FakeInstallPlatform& p) { p.path_lookups_that_work = 1; }, "chemin introuvable",
       {{kExe, kRunning}}, false, 0},
      {"write", [](FakeInstallPlatform& p) { p.fail_write = true; },
       "écriture impossible : Espace insuffisant sur le disque.",
       {{kExe, kRunning}, {kNew, std::vector<std::uint8_t>(kServed.begin(), kServed.begin() + 8)}}, false, 0},
      {"move aside", [](FakeInstallPlatform& p) { p.fail_move_aside = true; }, "remplacement impossible : Accès refusé.",
       {{kExe, kRunning}, {kNew, kServed}}, false, 0},
      {"move in", [](FakeInstallPlatform& p) { p.fail_move_in = true; }, "remplacement impossible : Accès refusé.",
       {{kExe, kRunning}, {kNew, kServed}}, false, 0},
      // The old file is held for a moment: tried again until it is back.
      {"move in, then the old file back at the last try",
       [](FakeInstallPlatform& p) {
         p.fail_move_in = true;
         p.move_back_failures = kRestoreAttempts - 1;
       },
       "remplacement impossible : Accès refusé.", {{kExe, kRunning}, {kNew, kServed}}, false, kRestoreAttempts - 1},
      // Never back: both builds stay, and the message says where.
      {"move in, and the old file never back",
       [](FakeInstallPlatform& p) {
         p.fail_move_in = true;
         p.move_back_failures = kRestoreAttempts;
       },
       "remplacement impossible : Accès refusé. Le programme n'a pas pu être remis en place : l'ancien est « "
       "C:/Games/Pickwise/Pickwise.old.exe », le nouveau « C:/Games/Pickwise/Pickwise.new.exe ».",
       {{kOld, kRunning}, {kNew, kServed}}, false, kRestoreAttempts - 1},
      {"restart", [](FakeInstallPlatform& p) { p.fail_start = true; }, "redémarrage impossible : Accès refusé.",
       {{kExe, kServed}, {kOld, kRunning}}, false, 0},
  };
  for (const auto& c : cases) {
    InstallFixture f;
    f.client.answer_ok(kServed);
    c.arrange(f.platform);
    EXPECT_EQ(f.run(), c.message) << c.what;
    EXPECT_EQ(f.platform.files, c.files) << c.what;
    EXPECT_EQ(!f.platform.started.empty(), c.started) << c.what;
    EXPECT_FALSE(f.platform.ended) << c.what;
    EXPECT_EQ(f.platform.pauses, std::vector<std::uint32_t>(c.pauses, kRestorePauseMs)) << c.what;
  }
}

TEST(UpdateInstall, TrayCommandStartsOneInstallationOnly) {
  SharedUpdateState state;
  int notified = 0;
  std::vector<Release> started;
  const auto notify = [&] { ++notified; };
  const auto start = [&](Release r) { started.push_back(std::move(r)); };

  start_update_install(state, notify, start);  // nothing offered
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(notified, 0);

  const Release offer = dev_signed_release("1.0.2", kServed);
  state.replace(UpdateAvailable{offer});
  start_update_install(state, notify, start);
  start_update_install(state, notify, start);  // a second click while installing
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], offer);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(update_state_snapshot(state), UpdateState(UpdateInstalling{"1.0.2"}));
  EXPECT_EQ(update_status_text(state), "Installation de la mise à jour 1.0.2…");
}

}  // namespace
}  // namespace pickwise
