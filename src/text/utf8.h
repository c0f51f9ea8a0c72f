#pragma once
// UTF-8 helpers shared by the data readers.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pickwise {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);
// Length in bytes of the longest valid prefix: where the first bad sequence starts.
std::size_t valid_utf8_prefix(std::string_view text);

// The code points of any bytes: valid UTF-8 decodes as it stands, and each byte that starts
// no valid sequence becomes U+FFFD (decoding goes on at the next byte).
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

// A path's text in UTF-8, as messages and the standard streams carry it.
std::string path_utf8(const std::filesystem::path& path);

// Unicode White_Space property.
bool is_unicode_space(char32_t c);
// Valid UTF-8 text without its leading and trailing Unicode white space.
std::string trim_unicode_space(std::string_view text);

}  // namespace pickwise
