#pragma once
// PNG encoding for the tools' pictures (synthetic screens, annotated scans).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "img/rgba_image.h"

namespace pickwise {

// 8-bit RGBA PNG bytes; nothing when encoding fails.
std::optional<std::vector<std::uint8_t>> encode_png(const RgbaImage& image);

// Writes bytes to a file; false on any failure.
bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The whole file, or nothing.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path);

}  // namespace pickwise
