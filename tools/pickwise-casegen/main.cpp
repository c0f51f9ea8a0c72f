// pickwise-casegen UCD_DIR OUT.cpp
// Writes the full lower- and upper-case tables of the program's text folding from the
// Unicode Character Database in UCD_DIR (UnicodeData.txt, SpecialCasing.txt).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "pickwise-casegen/unicode_case_source.h"

namespace {

std::optional<std::string> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int fail(const std::string& message) {
  std::fprintf(stderr, "pickwise-casegen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: pickwise-casegen UCD_DIR OUT.cpp");
  const std::filesystem::path ucd = argv[1];
  const auto unicode_data = read_all(ucd / "UnicodeData.txt");
  const auto special_casing = read_all(ucd / "SpecialCasing.txt");
  if (!unicode_data || !special_casing) return fail("UnicodeData.txt or SpecialCasing.txt not found in " + ucd.string());
  const std::string version = pickwise::casegen::special_casing_version(*special_casing);
  if (version.empty()) return fail("no version on the first line of SpecialCasing.txt");
  const auto maps = pickwise::casegen::read_case_maps(*unicode_data, *special_casing);
  if (!maps) return fail(maps.error());
  std::ofstream out(argv[2], std::ios::binary);
  out << pickwise::casegen::case_table_source(*maps, version);
  out.close();
  if (!out) return fail(std::string("cannot write ") + argv[2]);
  std::printf("Unicode %s: %zu lower-case and %zu upper-case mappings\n", version.c_str(), maps->lower.size(),
              maps->upper.size());
  return 0;
}
