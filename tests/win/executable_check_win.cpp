// Pickwise.exe as a file: what the loader reads before any of its code runs (the imported
// DLLs), and the release identity the release tool reads back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/pe_image.h"
#include "text/wide_text.h"
#include "update/release_identity.h"
#include "update/release_identity_resource.h"

namespace pickwise {
namespace {

// The program's bytes (PICKWISE_EXE, a path of the build machine).
std::vector<std::uint8_t> program_bytes() {
  const char* exe = std::getenv("PICKWISE_EXE");
  if (exe == nullptr) return {};
  std::filesystem::path path(widen(std::string("Z:") + exe));
  std::ifstream in(path.make_preferred(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Every DLL the loader maps for Pickwise.exe before its code runs is one the system only ever
// takes from its own copy (the KnownDLLs of Windows 10 and 11): none is searched for in the
// program's folder, where anyone may have put a file of that name.
TEST(Executable, ImportsOnlyKnownSystemDlls) {
  const auto bytes = program_bytes();
  if (bytes.empty()) GTEST_SKIP() << "PICKWISE_EXE not set";
  const std::set<std::string> known = {
      "advapi32.dll", "clbcatq.dll", "combase.dll",  "comdlg32.dll", "coml2.dll",    "gdi32.dll",
      "gdiplus.dll",  "imagehlp.dll", "imm32.dll",   "kernel32.dll", "msctf.dll",    "msvcrt.dll",
      "normaliz.dll", "nsi.dll",      "ole32.dll",   "oleaut32.dll", "psapi.dll",    "rpcrt4.dll",
      "sechost.dll",  "setupapi.dll", "shcore.dll",  "shell32.dll",  "shlwapi.dll",  "user32.dll",
      "wldap32.dll",  "ws2_32.dll",
  };
  const auto image = tools::PeImage::parse(bytes);
  ASSERT_TRUE(image) << image.error();
  const auto dlls = image->imported_dlls();
  ASSERT_TRUE(dlls) << dlls.error();
  EXPECT_FALSE(dlls->empty());
  for (const auto& dll : *dlls) EXPECT_TRUE(known.contains(lower(dll))) << dll << " is not a known system DLL";
}

// The identity the release tool reads is the one the program checks releases with.
TEST(Executable, CarriesTheIdentityItChecksReleasesWith) {
  const auto bytes = program_bytes();
  if (bytes.empty()) GTEST_SKIP() << "PICKWISE_EXE not set";
  const auto image = tools::PeImage::parse(bytes);
  ASSERT_TRUE(image) << image.error();
  const auto data = image->resource(tools::kRcDataResource, PICKWISE_RELEASE_IDENTITY_RESOURCE);
  ASSERT_TRUE(data) << data.error();
  const auto identity = parse_release_identity(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  ASSERT_TRUE(identity) << identity.error();
  EXPECT_EQ(*identity, built_in_release_identity());
}

}  // namespace
}  // namespace pickwise
