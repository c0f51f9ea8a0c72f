#include "pickwise-casegen/unicode_case_source.h"

#include <gtest/gtest.h>

namespace pickwise::casegen {
namespace {

constexpr std::string_view kUnicodeData =
    "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
    "0061;LATIN SMALL LETTER A;Ll;0;L;;;;;N;;;0041;;0041\n"
    "00DF;LATIN SMALL LETTER SHARP S;Ll;0;L;;;;;N;;;;;\n"
    "0130;LATIN CAPITAL LETTER I WITH DOT ABOVE;Lu;0;L;0049 0307;;;;N;;;;0069;\n"
    "01C5;LATIN CAPITAL LETTER D WITH SMALL LETTER Z WITH CARON;Lt;0;L;<compat> 0044 017E;;;;N;;;01C4;01C6;01C5\n"
    "03A3;GREEK CAPITAL LETTER SIGMA;Lu;0;L;;;;;N;;;;03C3;\n";

constexpr std::string_view kSpecialCasing =
    "# SpecialCasing-15.0.0.txt\n"
    "# comment\n"
    "00DF; 00DF; 0053 0073; 0053 0053; # LATIN SMALL LETTER SHARP S\n"
    "0130; 0069 0307; 0130; 0130; # LATIN CAPITAL LETTER I WITH DOT ABOVE\n"
    "03A3; 03C2; 03A3; 03A3; Final_Sigma; # GREEK CAPITAL LETTER SIGMA\n"
    "0069; 0069; 0130; 0130; tr; # LATIN SMALL LETTER I\n";

TEST(UnicodeCaseSource, SimpleMappingsWithTheUnconditionalSpecialOnesOnTop) {
  const auto maps = read_case_maps(kUnicodeData, kSpecialCasing);
  ASSERT_TRUE(maps) << maps.error();
  const CaseMap lower = {{0x41, U"a"}, {0x130, U"i\u0307"}, {0x1C5, U"\u01C6"}, {0x3A3, U"\u03C3"}};
  const CaseMap upper = {{0x61, U"A"}, {0xDF, U"SS"}, {0x1C5, U"\u01C4"}};
  EXPECT_EQ(maps->lower, lower);  // final sigma and Turkish i are conditional: left out
  EXPECT_EQ(maps->upper, upper);
  EXPECT_EQ(special_casing_version(kSpecialCasing), "15.0.0");
}

TEST(UnicodeCaseSource, DamagedLinesAreReportedWithTheirNumber) {
  const auto bad_data = read_case_maps("0041;A;Lu;0;L;;;;;N;;;;zz61;\n", kSpecialCasing);
  ASSERT_FALSE(bad_data);
  EXPECT_EQ(bad_data.error(), "UnicodeData.txt line 1: unreadable");
  const auto bad_special = read_case_maps(kUnicodeData, "# x\n0130; 0069 0307;\n");
  ASSERT_FALSE(bad_special);
  EXPECT_EQ(bad_special.error(), "SpecialCasing.txt line 2: unreadable");
  EXPECT_EQ(special_casing_version("# Something else\n"), "");
}

TEST(UnicodeCaseSource, WritesSortedTablesWithTheVersion) {
  const auto maps = read_case_maps(kUnicodeData, kSpecialCasing);
  ASSERT_TRUE(maps);
  const std::string source = case_table_source(*maps, "15.0.0");
  EXPECT_NE(source.find("Unicode Character Database 15.0.0"), std::string::npos);
  EXPECT_NE(source.find("kCaseTableUnicodeVersion[] = \"15.0.0\""), std::string::npos);
  EXPECT_NE(source.find("    {0x0130, 2, {0x0069, 0x0307}},\n    {0x01C5, 1, {0x01C6}},"), std::string::npos);
  EXPECT_NE(source.find("{0x00DF, 2, {0x0053, 0x0053}}"), std::string::npos);
  EXPECT_NE(source.find("kUpperCaseMappingsCount = 3;"), std::string::npos);
}

}  // namespace
}  // namespace pickwise::casegen
