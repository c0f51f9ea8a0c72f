// A build for players refuses to configure with any setting that would ship what players
// must never get: no publisher's key, the development key, or a placeholder left in place.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_command.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

std::string development_key() {
  std::ifstream file(PICKWISE_TEST_FIXTURES "/update/development-release-key.public");
  std::string key;
  std::getline(file, key);
  return key;
}

TEST(ReleaseConfigure, RefusesMissingKeysAndPlaceholders) {
  const std::string publisher_key(64, 'a');
  const std::string endpoint = "-DPICKWISE_UPDATE_ENDPOINT=https://updates.example.org";
  struct Case {
    std::string settings;
    const char* refusal;
  };
  const Case cases[] = {
      {"", "needs the publisher's public key"},
      {"-DPICKWISE_RELEASE_PUBLIC_KEY=" + development_key(), "cannot carry the development key"},
      {"-DPICKWISE_RELEASE_PUBLIC_KEY=" + publisher_key + " " + endpoint, "needs the game information site's name"},
      {"-DPICKWISE_RELEASE_PUBLIC_KEY=" + publisher_key + " " + endpoint + " -DPICKWISE_INFO_SITE=infos.keldar.example",
       "needs the game information site's name"},
      {"-DPICKWISE_RELEASE_PUBLIC_KEY=" + publisher_key + " " + endpoint + " -DPICKWISE_INFO_SITE=",
       "needs the game information site's name"},
      // A real site's name passes; the endpoint's placeholder is still refused.
      {"-DPICKWISE_RELEASE_PUBLIC_KEY=" + publisher_key + " -DPICKWISE_INFO_SITE=wiki.example.org",
       "needs the release endpoint"},
  };
  for (const Case& c : cases) {
    testing::ScratchFolder scratch;
    const auto result = testing::run_command(std::string(PICKWISE_CMAKE) + " -S " PICKWISE_SOURCE_DIR " -B '" +
                                                 (scratch.path() / "build").string() +
                                                 "' -G Ninja -DPICKWISE_RELEASE=ON " + c.settings + " >/dev/null",
                                             scratch.path());
    EXPECT_NE(result.exit_code, 0) << c.settings;
    // CMake wraps and indents its messages: compare with each run of blanks made one space.
    std::string message;
    for (const char ch : result.err) {
      const bool blank = ch == ' ' || ch == '\n';
      if (!blank || message.empty() || message.back() != ' ') message += blank ? ' ' : ch;
    }
    EXPECT_NE(message.find(c.refusal), std::string::npos) << c.settings << ": " << result.err;
  }
}

}  // namespace
}  // namespace pickwise
