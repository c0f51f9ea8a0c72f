#pragma once
// Full Unicode case mappings (the generated tables of unicode_case_table.cpp): the same on
// every platform, unlike the C library's or the system's case functions, and with the
// mappings to several code points ("İ" lower-cases to "i̇", "ß" upper-cases to "SS").
#include <string>
#include <string_view>

namespace pickwise {

// UTF-8 text mapped code point by code point; a byte that starts no valid UTF-8 sequence
// becomes U+FFFD.
std::string to_full_lower(std::string_view utf8);
std::string to_full_upper(std::string_view utf8);

// The lower-case mapping before it is encoded, for callers that go on working on the code
// points.
std::u32string to_full_lower_code_points(std::string_view utf8);

}  // namespace pickwise
