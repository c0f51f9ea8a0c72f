#pragma once
// What the command-line tools share in their main files: paths from UTF-8 arguments, the
// error line and the usage text.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace pickwise::tools {

// A path from an argument taken as UTF-8 (on Windows too, where the narrow encoding may differ).
inline std::filesystem::path utf8_path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Writes "error: MESSAGE" and gives the exit code of a failed command.
inline int fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
}

// Writes the usage text and gives the exit code of a command line the tool does not take.
inline int usage(const char* text) {
  std::fputs(text, stderr);
  return 2;
}

}  // namespace pickwise::tools
