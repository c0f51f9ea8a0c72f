#pragma once
// Writing the sample folder: clearing what an earlier run left, writing files, and
// drawing and encoding the icons on a few threads.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace pickwise::sample {

// Creates dir if needed and removes only what this tool writes there; an error message
// on failure.
std::optional<std::string> clear_outputs(const std::filesystem::path& dir);

std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes);

struct IconJob {
  std::filesystem::path path;
  Drawing drawing;
  double px_per_unit = 124;
};

// Renders and writes every icon; the files do not depend on the thread count.
std::optional<std::string> write_icons(const std::vector<IconJob>& jobs, unsigned threads);

}  // namespace pickwise::sample
