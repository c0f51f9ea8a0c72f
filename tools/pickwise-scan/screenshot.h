#pragma once
// A screenshot as the capture would deliver it: the capture crop of the picture, in the
// capture's B, G, R, A byte order, with the picture's size as the screen size.
#include <filesystem>
#include <string>

#include "img/frame_image.h"
#include "img/rgba_image.h"
#include "base/result.h"

namespace pickwise {

struct Screenshot {
  RgbaImage picture;  // the whole screen
  FrameImage crop;    // what the analysis reads
};

// Reads a PNG screenshot. Errors name the file: unreadable, not a PNG, damaged, or too
// small to hold the panels' capture crop.
Result<Screenshot> load_screenshot(const std::filesystem::path& path);

}  // namespace pickwise
