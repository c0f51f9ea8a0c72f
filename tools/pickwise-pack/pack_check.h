#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "vfs/vfs.h"

namespace pickwise {

// A data folder (development form) or a pack file; "données endommagées" for a damaged pack.
Result<Vfs> open_data(const std::filesystem::path& dir_or_pack);

// Loads everything exactly as the program does (catalog, followed items, collection sets,
// information content, and with a data root its settings) and returns a short summary,
// or the program's own message on the first failure.
Result<std::string> check_data(const std::filesystem::path& dir_or_pack, const std::optional<std::filesystem::path>& data_root);

}  // namespace pickwise
