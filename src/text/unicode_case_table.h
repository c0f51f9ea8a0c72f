#pragma once
// The generated full case mappings (src/text/unicode_case_table.cpp), sorted by code point;
// code points that map to themselves are absent.
#include <cstddef>
#include <cstdint>

namespace pickwise {

struct CaseMapping {
  char32_t from;
  std::uint8_t count;  // 1 to 3 code points
  char32_t to[3];
};

extern const char kCaseTableUnicodeVersion[];
extern const CaseMapping kLowerCaseMappings[];
extern const std::size_t kLowerCaseMappingsCount;
extern const CaseMapping kUpperCaseMappings[];
extern const std::size_t kUpperCaseMappingsCount;

}  // namespace pickwise
