#include <windows.h>

#include <gtest/gtest.h>

#include "app/startup_platform_win.h"

namespace pickwise {
namespace {

TEST(StartupPlatformWin, SingleInstanceMutex) {
  WinStartupPlatform platform;
  // The first handle stays open; the second attempt finds the mutex taken.
  EXPECT_EQ(platform.try_single_instance(), MutexAttempt::acquired);
  EXPECT_EQ(platform.try_single_instance(), MutexAttempt::already_running);
  EXPECT_EQ(platform.try_single_instance(), MutexAttempt::already_running);
}

TEST(StartupPlatformWin, EnvironmentPresenceEmptyAndUnicode) {
  WinStartupPlatform platform;
  SetEnvironmentVariableW(L"PICKWISE_TEST_ABSENT", nullptr);
  EXPECT_FALSE(platform.env("PICKWISE_TEST_ABSENT").present);
  EXPECT_FALSE(env_present("PICKWISE_TEST_ABSENT"));

  SetEnvironmentVariableW(L"PICKWISE_TEST_EMPTY", L"");
  const EnvVar empty = platform.env("PICKWISE_TEST_EMPTY");
  EXPECT_TRUE(empty.present);
  EXPECT_TRUE(empty.valid_unicode);
  EXPECT_TRUE(empty.value.empty());
  EXPECT_TRUE(env_present("PICKWISE_TEST_EMPTY"));

  const std::wstring long_value = L"C:\\Données\\" + std::wstring(600, L'x');
  SetEnvironmentVariableW(L"PICKWISE_TEST_LONG", long_value.c_str());
  const EnvVar long_var = platform.env("PICKWISE_TEST_LONG");
  EXPECT_TRUE(long_var.present);
  EXPECT_EQ(long_var.value.wstring(), long_value);

  const wchar_t lone_surrogate[] = {L'C', L':', 0xD800, L'x', 0};
  SetEnvironmentVariableW(L"PICKWISE_TEST_BROKEN", lone_surrogate);
  const EnvVar broken = platform.env("PICKWISE_TEST_BROKEN");
  EXPECT_TRUE(broken.present);
  EXPECT_FALSE(broken.valid_unicode);
}

TEST(StartupPlatformWin, ExecutableAndFolders) {
  WinStartupPlatform platform;
  const auto exe = platform.executable_path();
  ASSERT_TRUE(exe);
  EXPECT_EQ(exe->filename(), std::filesystem::path(L"pickwise_win_checks.exe"));
  EXPECT_TRUE(platform.exists(*exe));
  EXPECT_TRUE(platform.exists(exe->parent_path()));

  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const auto root = std::filesystem::path(temp) / L"pickwise-test-é" / L"a" / L"b";
  std::error_code error;
  std::filesystem::remove_all(root.parent_path().parent_path(), error);
  EXPECT_TRUE(platform.create_directories(root));
  EXPECT_TRUE(platform.create_directories(root));  // already there
  EXPECT_FALSE(platform.create_directories(*exe / L"sub"));  // below a file
  std::filesystem::remove_all(root.parent_path().parent_path(), error);
}

TEST(StartupPlatformWin, NoPackWithoutTheResource) { EXPECT_TRUE(carried_pack().empty()); }

}  // namespace
}  // namespace pickwise
