#pragma once
// Reads the case mappings of the Unicode Character Database (UnicodeData.txt and
// SpecialCasing.txt) and writes them as the C++ table the program's case folding uses.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pickwise::casegen {

// Code point to the code points it maps to; identity mappings are left out.
using CaseMap = std::map<char32_t, std::u32string>;

struct CaseMaps {
  CaseMap lower;
  CaseMap upper;
};

// The simple mappings of UnicodeData.txt (fields 12 and 13), overridden by the
// unconditional full mappings of SpecialCasing.txt (entries without a condition list).
Result<CaseMaps> read_case_maps(std::string_view unicode_data, std::string_view special_casing);

// The version in the first line of SpecialCasing.txt ("# SpecialCasing-15.0.0.txt"); empty
// when that line does not have it.
std::string special_casing_version(std::string_view special_casing);

// The C++ source of the tables (src/text/unicode_case_table.cpp).
std::string case_table_source(const CaseMaps& maps, std::string_view unicode_version);

}  // namespace pickwise::casegen
