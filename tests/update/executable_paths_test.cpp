#include "update/executable_paths.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(ExecutablePaths, OldFileReplacesTheExtension) {
  EXPECT_EQ(old_executable_path("/games/Pickwise.exe"), std::filesystem::path("/games/Pickwise.old.exe"));
  EXPECT_EQ(old_executable_path("/games/pickwise"), std::filesystem::path("/games/pickwise.old.exe"));
}

}  // namespace
}  // namespace pickwise
