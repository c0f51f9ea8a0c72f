#include "pickwise-casegen/unicode_case_source.h"

#include <charconv>
#include <cstdio>

namespace pickwise::casegen {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t at = line.find(separator);
    fields.push_back(trim(line.substr(0, at)));
    if (at == std::string_view::npos) return fields;
    line.remove_prefix(at + 1);
  }
}

bool parse_code_point(std::string_view hex, char32_t& out) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (error != std::errc() || end != hex.data() + hex.size() || hex.empty() || value > 0x10FFFF) return false;
  out = value;
  return true;
}

// Code points separated by spaces; false on anything else.
bool parse_sequence(std::string_view text, std::u32string& out) {
  out.clear();
  for (std::string_view part : split(text, ' ')) {
    if (part.empty()) continue;
    char32_t c = 0;
    if (!parse_code_point(part, c)) return false;
    out += c;
  }
  return true;
}

// Calls each(line number, line) for the lines with content, comments cut off.
template <class Each>
Status each_line(std::string_view text, std::string_view file, Each each) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (!each(line)) return Failure{std::string(file) + " line " + std::to_string(number) + ": unreadable"};
  }
  return Ok{};
}

void set_mapping(CaseMap& map, char32_t from, const std::u32string& to) {
  if (to.size() == 1 && to[0] == from) {
    map.erase(from);
  } else {
    map[from] = to;
  }
}

void write_table(std::string& out, const char* name, const CaseMap& map) {
  out += "const CaseMapping ";
  out += name;
  out += "[] = {\n";
  char buffer[96];
  for (const auto& [from, to] : map) {
    std::snprintf(buffer, sizeof buffer, "    {0x%04X, %zu, {", static_cast<unsigned>(from), to.size());
    out += buffer;
    for (std::size_t i = 0; i < to.size(); ++i) {
      std::snprintf(buffer, sizeof buffer, "%s0x%04X", i ? ", " : "", static_cast<unsigned>(to[i]));
      out += buffer;
    }
    out += "}},\n";
  }
  out += "};\n";
  std::snprintf(buffer, sizeof buffer, "const std::size_t %sCount = %zu;\n\n", name, map.size());
  out += buffer;
}

}  // namespace

Result<CaseMaps> read_case_maps(std::string_view unicode_data, std::string_view special_casing) {
  CaseMaps maps;
  // UnicodeData.txt: 15 fields; 12 is the simple upper-case mapping, 13 the lower-case one.
  Status read = each_line(unicode_data, "UnicodeData.txt", [&](std::string_view line) {
    const auto fields = split(line, ';');
    char32_t c = 0;
    if (fields.size() != 15 || !parse_code_point(fields[0], c)) return false;
    std::u32string to;
    if (!fields[12].empty()) {
      if (!parse_sequence(fields[12], to) || to.size() != 1) return false;
      set_mapping(maps.upper, c, to);
    }
    if (!fields[13].empty()) {
      if (!parse_sequence(fields[13], to) || to.size() != 1) return false;
      set_mapping(maps.lower, c, to);
    }
    return true;
  });
  if (!read) return Failure{read.error()};
  // SpecialCasing.txt: code; lower; title; upper; (condition list;) — only entries without
  // conditions apply everywhere.
  read = each_line(special_casing, "SpecialCasing.txt", [&](std::string_view line) {
    auto fields = split(line, ';');
    if (!fields.empty() && fields.back().empty()) fields.pop_back();
    char32_t c = 0;
    if (fields.size() < 4 || fields.size() > 5 || !parse_code_point(fields[0], c)) return false;
    if (fields.size() == 5) return true;  // language or context dependent
    std::u32string lower, upper;
    if (!parse_sequence(fields[1], lower) || !parse_sequence(fields[3], upper) || lower.empty() || upper.empty() ||
        lower.size() > 3 || upper.size() > 3)
      return false;
    set_mapping(maps.lower, c, lower);
    set_mapping(maps.upper, c, upper);
    return true;
  });
  if (!read) return Failure{read.error()};
  return maps;
}

std::string special_casing_version(std::string_view special_casing) {
  constexpr std::string_view kPrefix = "# SpecialCasing-";
  const std::string_view first = special_casing.substr(0, special_casing.find('\n'));
  if (!first.starts_with(kPrefix)) return {};
  std::string_view rest = first.substr(kPrefix.size());
  const std::size_t end = rest.find(".txt");
  if (end == std::string_view::npos || end == 0) return {};
  return std::string(rest.substr(0, end));
}

std::string case_table_source(const CaseMaps& maps, std::string_view unicode_version) {
  std::string out;
  out += "// Generated by pickwise-casegen from the Unicode Character Database ";
  out += unicode_version;
  out +=
      " (UnicodeData.txt and the\n"
      "// unconditional mappings of SpecialCasing.txt, from Debian's unicode-data package):\n"
      "// scripts/generate-case-tables. Do not edit.\n"
      "#include \"info/unicode_case_table.h\"\n\n"
      "namespace pickwise {\n\n";
  out += "const char kCaseTableUnicodeVersion[] = \"";
  out += unicode_version;
  out += "\";\n\n";
  write_table(out, "kLowerCaseMappings", maps.lower);
  write_table(out, "kUpperCaseMappings", maps.upper);
  out += "}  // namespace pickwise\n";
  return out;
}

}  // namespace pickwise::casegen
