#include "update/update_check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fake_release_client.h"
#include "update/release_manifest.h"
#include "update_fixtures.h"

namespace pickwise {
namespace {

using testing::bytes_of;
using testing::dev_signed_release;
using testing::development_trust;
using testing::FakeReleaseClient;

const std::vector<std::uint8_t> kBuild = bytes_of("MZ build 1.0.2");

struct CheckFixture {
  FakeReleaseClient client;
  SharedUpdateState state;
  int notified = 0;
  UpdateCheck check{client, state, [this] { ++notified; }, "1.0.1", development_trust()};
};

TEST(UpdateCheck, NewerSignedOfferIsStoredAndNotified) {
  CheckFixture f;
  const Release offer = dev_signed_release("1.0.2", kBuild);
  f.client.answer_ok(release_json(offer));
  EXPECT_EQ(run_update_check_round(f.check), "1.0.2 offered");
  EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateAvailable{offer}));
  EXPECT_EQ(f.notified, 1);
  ASSERT_EQ(f.client.requests.size(), 1u);
  const auto& request = f.client.requests[0];
  EXPECT_EQ(request.service, "/update");
  EXPECT_EQ(request.limits.deadline_ms, 10'000u);
  EXPECT_EQ(request.limits.max_body, 10u * 1024 * 1024);
  const auto body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body, nlohmann::json({{"product", "Pickwise"}, {"version", "1.0.1"}, {"platform", "windows-x86_64"}}));

  // The same offer again: stored and notified again.
  run_update_check_round(f.check);
  EXPECT_EQ(f.notified, 2);
  EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateAvailable{offer}));
}

TEST(UpdateCheck, OffersThatChangeNothing) {
  const Release signed_offer = dev_signed_release("1.0.2", kBuild);
  Release altered_size = signed_offer;
  altered_size.size += 1;
  Release bad_signature = signed_offer;
  bad_signature.sig = dev_signed_release("1.0.3", kBuild).sig;
  const auto ok = [](const std::string& body) { return HttpOutcome(HttpResponse{200, bytes_of(body)}); };
  // Each refused for its own reason: the round's outcome begins with `outcome`.
  struct Case {
    const char* what;
    HttpOutcome answer;
    std::string outcome;
  };
  const Case cases[] = {
      {"older", ok(release_json(dev_signed_release("1.0.0", kBuild))), "1.0.0 is not newer than 1.0.1"},
      {"equal", ok(release_json(dev_signed_release("1.0.1", kBuild))), "1.0.1 is not newer than 1.0.1"},
      {"v-prefixed", ok(release_json(dev_signed_release("v1.0.2", kBuild))), "v1.0.2 is not newer than 1.0.1"},
      {"bad signature", ok(release_json(bad_signature)), "1.0.2 has no valid signature"},
      {"altered size", ok(release_json(altered_size)), "1.0.2 has no valid signature"},
      {"no sig", ok(R"({"version": "1.0.2", "sha256": "aa", "size": 1})"), "unreadable manifest: "},
      {"not JSON", ok("<html>maintenance</html>"), "unreadable manifest: "},
      {"not UTF-8", ok("{\"version\": \"\xc3\x28\"}"), "unreadable manifest: "},
      {"status 503", HttpResponse{503, {}}, "status 503"},
      {"status 404", HttpResponse{404, bytes_of(release_json(signed_offer))}, "status 404"},
      {"status 204", HttpResponse{204, {}}, "status 204"},
      {"unreachable", HttpUnreachable{}, "no answer (unreachable)"},
      {"interrupted", HttpInterrupted{}, "no answer (interrupted)"},
  };
  for (const auto& c : cases) {
    CheckFixture f;
    f.client.answer = c.answer;
    EXPECT_EQ(run_update_check_round(f.check).substr(0, c.outcome.size()), c.outcome) << c.what;
    EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateIdle{})) << c.what;
    EXPECT_EQ(f.notified, 0) << c.what;

    // An earlier offer stays.
    const Release earlier = dev_signed_release("1.0.2", kBuild);
    f.state.replace(UpdateAvailable{earlier});
    run_update_check_round(f.check);
    EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateAvailable{earlier})) << c.what;
  }
}

// An offer replaces the one on offer unless it is older (a server's cache, a mirror behind):
// the newer stays.
TEST(UpdateCheck, NewerOfferReplacesAnEarlierOne) {
  const Release on_offer = dev_signed_release("1.0.3", kBuild);
  struct Case {
    const char* version;
    bool replaces;
  };
  const Case cases[] = {{"1.0.4", true}, {"1.1", true}, {"1.0.3", true}, {"1.0.2", false}, {"1.0.2.9", false}};
  for (const auto& c : cases) {
    CheckFixture f;
    f.state.replace(UpdateAvailable{on_offer});
    const Release offer = dev_signed_release(c.version, bytes_of("MZ another build"));
    f.client.answer_ok(release_json(offer));
    run_update_check_round(f.check);
    EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateAvailable{c.replaces ? offer : on_offer})) << c.version;
    EXPECT_EQ(f.notified, c.replaces ? 1 : 0) << c.version;
  }
}

TEST(UpdateCheck, NoRequestWhileInstallingOrAfterAFailure) {
  const std::pair<UpdateState, std::string> cases[] = {
      {UpdateInstalling{"1.0.2"}, "skipped while an installation runs"},
      {UpdateFailed{"x"}, "skipped after a failed installation"},
  };
  for (const auto& [state, outcome] : cases) {
    CheckFixture f;
    f.state.replace(state);
    f.client.answer_ok(release_json(dev_signed_release("1.0.2", kBuild)));
    EXPECT_EQ(run_update_check_round(f.check), outcome);
    EXPECT_TRUE(f.client.requests.empty());
    EXPECT_EQ(update_state_snapshot(f.state), state);
  }
}

TEST(UpdateCheck, InstallationStartedDuringTheRequestIsKept) {
  // The tray command may start an installation while a round waits for the endpoint.
  CheckFixture f;
  f.state.replace(UpdateAvailable{dev_signed_release("1.0.2", kBuild)});
  struct StartsInstallDuringRequest final : ReleaseClient {
    SharedUpdateState& state;
    std::string manifest;
    StartsInstallDuringRequest(SharedUpdateState& s, std::string m) : state(s), manifest(std::move(m)) {}
    HttpOutcome post(std::string_view, std::string_view, const HttpLimits&) override {
      (void)state.begin_install();
      return HttpResponse{200, bytes_of(manifest)};
    }
  } client(f.state, release_json(dev_signed_release("1.0.3", kBuild)));
  const UpdateCheck check{client, f.state, [&] { ++f.notified; }, "1.0.1", development_trust()};
  run_update_check_round(check);
  EXPECT_EQ(update_state_snapshot(f.state), UpdateState(UpdateInstalling{"1.0.2"}));
  EXPECT_EQ(f.notified, 0);
}

TEST(UpdateCheck, FirstRoundAtOnceThenEverySixHours) {
  CheckFixture f;
  std::vector<std::uint32_t> sleeps;
  std::vector<std::string> reports;
  run_update_checks(
      f.check,
      [&](std::uint32_t seconds) {
        EXPECT_EQ(f.client.requests.size(), sleeps.size() + 1);  // each round before its sleep
        EXPECT_EQ(reports.size(), sleeps.size() + 1);            // and reported before it
        sleeps.push_back(seconds);
        return sleeps.size() < 3;
      },
      [&](const std::string& outcome) { reports.push_back(outcome); });
  EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{21'600, 21'600, 21'600}));
  EXPECT_EQ(f.client.requests.size(), 3u);
  EXPECT_EQ(reports, std::vector<std::string>(3, "no answer (unreachable)"));
}

}  // namespace
}  // namespace pickwise
