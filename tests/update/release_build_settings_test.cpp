// The configure-time checks of the release build settings (cmake/ReleaseSettingsChecks.cmake),
// run on their own: which key may go with which endpoint, what a build for players refuses to
// ship (no publisher's key, the development key, a placeholder left in place), and which builds
// read the endpoint override.
#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

constexpr const char* kDevelopmentKey = "20c0f44ccf982ce868a8b6676fbd9cd728dd86449ac25130c494e5ca56c8b9cc";
constexpr const char* kPublisherKey = "3b6a27bcceb6a42d62a3a8d02a6f0d73653215771de243a63ac048a18b59da29";
constexpr const char* kPlaceholder = "https://updates.pickwise.invalid";
constexpr const char* kRealEndpoint = "https://updates.example.org";
constexpr const char* kRealSite = "wiki.example.org";
constexpr const char* kSitePlaceholder = "keldar.example";

TEST(ReleaseBuildSettings, TheDevelopmentKeyOnlyGoesWithThePlaceholderEndpoint) {
  struct Case {
    const char* what;
    bool release;
    std::string key;  // empty: none given
    std::string endpoint;
    const char* expected;  // a line of the output: the error, or how the override is built
    std::string site = kRealSite;
  };
  const std::string development_upper = "20C0F44CCF982CE868A8B6676FBD9CD728DD86449AC25130C494E5CA56C8B9CC";
  const Case cases[] = {
      {"the default: development key, placeholder", false, "", kPlaceholder,
       "Endpoint override: PICKWISE_UPDATE_ENDPOINT may name a loopback server"},
      {"default key, real endpoint", false, "", kRealEndpoint, "only goes with the placeholder"},
      {"development key given, real endpoint", false, kDevelopmentKey, kRealEndpoint,
       "only goes with the placeholder"},
      {"development key in capitals, real endpoint", false, development_upper, kRealEndpoint,
       "only goes with the placeholder"},
      {"development key, another unresolvable name", false, kDevelopmentKey, "https://other.invalid",
       "only goes with the placeholder"},
      {"development key, loopback endpoint", false, kDevelopmentKey, "https://127.0.0.1:8443",
       "only goes with the placeholder"},
      {"publisher key, real endpoint, not for players", false, kPublisherKey, kRealEndpoint,
       "Endpoint override: PICKWISE_UPDATE_ENDPOINT may name a loopback server"},
      {"a build for players", true, kPublisherKey, kRealEndpoint, "Endpoint override: none (a build for players)"},
      {"for players without a key", true, "", kRealEndpoint, "needs the publisher's public key"},
      {"for players with the development key", true, kDevelopmentKey, kRealEndpoint,
       "cannot carry the development key"},
      {"for players with the placeholder", true, kPublisherKey, kPlaceholder, "needs the release endpoint"},
      {"for players with the site's placeholder", true, kPublisherKey, kRealEndpoint,
       "needs the game information site's name", kSitePlaceholder},
      {"for players with a site under .example", true, kPublisherKey, kRealEndpoint,
       "needs the game information site's name", "infos.keldar.example"},
      {"for players with no site", true, kPublisherKey, kRealEndpoint, "needs the game information site's name", ""},
      {"the site's placeholder, not for players", false, kPublisherKey, kRealEndpoint,
       "Endpoint override: PICKWISE_UPDATE_ENDPOINT may name a loopback server", kSitePlaceholder},
  };
  testing::ScratchFolder scratch;
  for (const auto& c : cases) {
    const std::string command = std::string(PICKWISE_CMAKE) + " -DPICKWISE_RELEASE=" + (c.release ? "ON" : "OFF") +
                                " -DPICKWISE_RELEASE_PUBLIC_KEY=" + c.key + " -DPICKWISE_UPDATE_ENDPOINT=" + c.endpoint +
                                " '-DPICKWISE_INFO_SITE=" + c.site + "'" +
                                " -DPICKWISE_SIGNING_CONTEXT=pickwise-release-v1: -DPICKWISE_VERSION=1.0.1"
                                " -P " PICKWISE_SOURCE_DIR "/cmake/ReleaseSettingsChecks.cmake";
    const auto result = testing::run_command(command, scratch.path());
    const bool refused = std::string(c.expected).find("Endpoint override") == std::string::npos;
    EXPECT_EQ(result.exit_code != 0, refused) << c.what << "\n" << result.out << result.err;
    // CMake wraps the error's lines: compare without line breaks and indentation.
    std::string output = result.out + result.err;
    std::string flat;
    for (std::size_t i = 0; i < output.size(); ++i) {
      if (output[i] != '\n') {
        flat += output[i];
        continue;
      }
      while (i + 1 < output.size() && output[i + 1] == ' ') ++i;
      flat += ' ';
    }
    EXPECT_NE(flat.find(c.expected), std::string::npos) << c.what << "\n" << output;
  }
}

}  // namespace
}  // namespace pickwise
