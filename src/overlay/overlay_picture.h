#pragma once
// The overlay image's shared part, drawn under the shared-state lock: the frames of the
// followed items the filter shows, and the status line.
#include <optional>
#include <string>
#include <vector>

#include "draw/overlay_pixels.h"
#include "analysis/shared_overlay_state.h"
#include "draw/status_badge.h"

namespace pickwise {

// What covers the frames: the collections menu or the information panel.
struct PaintModes {
  bool menu_open = false;
  bool info_panel_open = false;
};

// One frame per detection the filter shows, in detection order. With a filter, only the
// detection's codes in the filter count, for showing and for the colour.
std::vector<ItemFrame> build_item_frames(const std::vector<Detection>& detections,
                                         const std::vector<std::string>& filter);

// What the shared state gives the image, read under its lock at once.
struct FramesAndStatus {
  std::vector<ItemFrame> frames;    // the frames drawn: none while the menu or the panel is open or frames are hidden
  std::string status_line;          // counts the filtered frames whether drawn or not
  std::vector<std::string> filter;  // as the collections menu shows it
};

// Holding the shared lock, builds the frames and composes the status line. The updater's
// status is read by the caller before.
FramesAndStatus compose_frames_and_status(SharedOverlayState& shared, const PaintModes& modes,
                                          const std::optional<std::string>& update_status);

// Clears the buffer's drawable area (its clip) and draws the glows of the frames there.
void draw_frames(PixelBuffer& pixels, const std::vector<ItemFrame>& frames);

// The opaque fix-up of a box GDI drew into.
void make_opaque(PixelBuffer& pixels, const TextBox& box);

}  // namespace pickwise
