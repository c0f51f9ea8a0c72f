#pragma once
// Reading the user's small text files from the data root.
#include <filesystem>
#include <optional>
#include <string>

namespace pickwise {

// The whole file when it is a readable regular file holding valid UTF-8; nothing otherwise.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path);

}  // namespace pickwise
