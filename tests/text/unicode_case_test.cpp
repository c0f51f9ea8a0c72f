#include "text/unicode_case.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unicode_case_table.h"

namespace pickwise {
namespace {

struct CaseCase {
  const char* text;
  const char* lower;
  const char* upper;
};

TEST(UnicodeCase, FullMappingsBothWays) {
  const CaseCase cases[] = {
      {"Pickwise 2", "pickwise 2", "PICKWISE 2"},
      {"\xC3\x89p\xC3\xA9" "e", "\xC3\xA9p\xC3\xA9" "e", "\xC3\x89P\xC3\x89" "E"},  // Épée
      {"\xC4\xB0", "i\xCC\x87", "\xC4\xB0"},                                        // İ lower-cases to two code points
      {"stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "STRASSE"},                        // ß upper-cases to SS
      {"\xEF\xAC\x81", "\xEF\xAC\x81", "FI"},                                      // the ligature ﬁ
      {"\xC5\x92uf", "\xC5\x93uf", "\xC5\x92UF"},                                  // Œ, œ
      {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x83", "\xCE\xA3\xCE\xA3"},                // final sigma is conditional: not applied
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},                // Deseret, outside the BMP
      {"\xF0\x90\x95\xB0", "\xF0\x90\x96\x97", "\xF0\x90\x95\xB0"},                // Vithkuqi, cased since Unicode 14
      {"\xE2\x80\x99\xE2\x96\x8F", "\xE2\x80\x99\xE2\x96\x8F", "\xE2\x80\x99\xE2\x96\x8F"},  // no case
  };
  for (const CaseCase& c : cases) {
    EXPECT_EQ(to_full_lower(c.text), c.lower) << c.text;
    EXPECT_EQ(to_full_upper(c.text), c.upper) << c.text;
  }
}

TEST(UnicodeCase, DamagedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(to_full_upper("a\xFF" "b\xC3"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
  EXPECT_EQ(to_full_lower(""), "");
}

TEST(UnicodeCase, GeneratedTablesAreSortedForTheLookup) {
  const auto sorted = [](const CaseMapping* table, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
      if (table[i - 1].from >= table[i].from) return false;
    }
    return count > 1000;
  };
  EXPECT_TRUE(sorted(kLowerCaseMappings, kLowerCaseMappingsCount));
  EXPECT_TRUE(sorted(kUpperCaseMappings, kUpperCaseMappingsCount));
}

}  // namespace
}  // namespace pickwise
