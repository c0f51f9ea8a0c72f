#include "overlay/overlay_picture.h"

#include <algorithm>

#include "overlay/status_line.h"

namespace pickwise {

namespace {

std::vector<std::string_view> split_codes(std::string_view codes) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = codes.find(", ");
    out.push_back(codes.substr(0, at));
    if (at == std::string_view::npos) return out;
    codes.remove_prefix(at + 2);
  }
}

}  // namespace

std::vector<ItemFrame> build_item_frames(const std::vector<Detection>& detections,
                                         const std::vector<std::string>& filter) {
  std::vector<ItemFrame> frames;
  for (const Detection& detection : detections) {
    if (filter.empty()) {
      frames.push_back({detection.rect, frame_colour(detection.codes)});
      continue;
    }
    std::string kept;
    for (const std::string_view code : split_codes(detection.codes)) {
      if (std::find(filter.begin(), filter.end(), code) == filter.end()) continue;
      if (!kept.empty()) kept += ", ";
      kept += code;
    }
    if (!kept.empty()) frames.push_back({detection.rect, frame_colour(kept)});
  }
  return frames;
}

FramesAndStatus compose_frames_and_status(SharedOverlayState& shared, const PaintModes& modes,
                                          const std::optional<std::string>& update_status) {
  FramesAndStatus out;
  std::lock_guard lock(shared.mutex);
  std::vector<ItemFrame> frames = build_item_frames(shared.detections, shared.filter);
  StatusLineInputs in;
  in.panel_kinds = shared.panel_kinds;
  in.frame_count = frames.size();
  in.filter = shared.filter;
  in.frames_hidden = shared.frames_hidden;
  in.cpu_percent = shared.cpu_percent;
  in.ram_mib = shared.ram_mib;
  in.update_status = update_status;
  out.status_line = compose_status_line(in);
  if (!modes.menu_open && !modes.info_panel_open && !shared.frames_hidden) out.frames = std::move(frames);
  out.filter = shared.filter;
  return out;
}

void draw_frames(PixelBuffer& pixels, const std::vector<ItemFrame>& frames) {
  fill_rect(pixels, drawable_area(pixels), 0);
  draw_frame_glows(pixels, frames);
}

void make_opaque(PixelBuffer& pixels, const TextBox& box) {
  make_opaque(pixels, Rect{box.left, box.top, box.right - box.left, box.bottom - box.top});
}

}  // namespace pickwise
