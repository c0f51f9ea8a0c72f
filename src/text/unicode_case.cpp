#include "text/unicode_case.h"

#include <algorithm>

#include "text/unicode_case_table.h"
#include "text/utf8.h"

namespace pickwise {
namespace {

const CaseMapping* find_mapping(const CaseMapping* table, std::size_t count, char32_t c) {
  const CaseMapping* end = table + count;
  const CaseMapping* it =
      std::lower_bound(table, end, c, [](const CaseMapping& m, char32_t value) { return m.from < value; });
  return it != end && it->from == c ? it : nullptr;
}

void append_mapped(const CaseMapping* table, std::size_t count, char32_t c, std::u32string& out) {
  if (const CaseMapping* m = find_mapping(table, count, c)) {
    out.append(m->to, m->count);
  } else {
    out += c;
  }
}

void append_full_lower(char32_t c, std::u32string& out) {
  if (c < 0x80) {
    out += c >= U'A' && c <= U'Z' ? c + 32 : c;
    return;
  }
  append_mapped(kLowerCaseMappings, kLowerCaseMappingsCount, c, out);
}

void append_full_upper(char32_t c, std::u32string& out) {
  if (c < 0x80) {
    out += c >= U'a' && c <= U'z' ? c - 32 : c;
    return;
  }
  append_mapped(kUpperCaseMappings, kUpperCaseMappingsCount, c, out);
}

template <class Append>
std::u32string map_code_points(std::string_view utf8, Append append) {
  std::u32string mapped;
  mapped.reserve(utf8.size());
  for (char32_t c : decode_utf8(utf8)) append(c, mapped);
  return mapped;
}

}  // namespace

std::u32string to_full_lower_code_points(std::string_view utf8) { return map_code_points(utf8, append_full_lower); }

std::string to_full_lower(std::string_view utf8) { return encode_utf8(to_full_lower_code_points(utf8)); }
std::string to_full_upper(std::string_view utf8) { return encode_utf8(map_code_points(utf8, append_full_upper)); }

}  // namespace pickwise
