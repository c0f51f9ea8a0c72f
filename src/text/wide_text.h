#pragma once
// UTF-8 and the UTF-16 of the Windows API. Implemented for Windows only.
#include <cstdint>
#include <string>
#include <string_view>

namespace pickwise {

// Invalid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);
// Whether the UTF-16 text has no unpaired surrogate.
bool is_valid_utf16(std::wstring_view utf16);
// The system's message for an error code, without its trailing line break.
std::string os_error_text(std::uint32_t code);
// The same for the calling thread's last error.
std::string last_os_error_text();

}  // namespace pickwise
