#pragma once
// The user's files sit in the data root, the parent of the data directory.
#include <filesystem>
#include <string_view>

namespace pickwise {

// data_dir/../name, with ".." resolved on the path's text as Windows does, so that the
// data directory itself need not exist.
inline std::filesystem::path data_root_file(const std::filesystem::path& data_dir, std::string_view name) {
  return (data_dir / ".." / std::filesystem::path(name)).lexically_normal();
}

}  // namespace pickwise
