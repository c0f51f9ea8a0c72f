#include "analysis/frame_handler.h"

#include <optional>
#include <string>
#include <utility>

#include "capture/frame_crop.h"
#include "geometry/capture_crop.h"
#include "analysis/frame_analysis.h"
#include "analysis/mask_preparation.h"

namespace pickwise {

namespace {

struct HandlerState {
  AnalysisState analysis;
  std::shared_ptr<SharedOverlayState> shared;
  std::shared_ptr<InputSignals> input;
  AnalysisEnvironment env;
  bool skipping = false;  // frames are too small for the capture crop
  std::optional<MaskPreparer> preparer;  // last: stopped before the catalog it reads goes
};

// A frame too small for the capture crop (the game switched to a lower resolution) is not
// analysed. The frames on screen no longer sit on the items, so they are cleared, once; the
// first frame that holds the crop again gets a whole analysis without waiting for the period.
void skip_frame(HandlerState& state, FrameSize size) {
  if (state.skipping) return;
  state.skipping = true;
  state.analysis.previous_signature.clear();
  state.analysis.previous_status.clear();
  state.analysis.last_analysis_ms = 0;
  bool cleared = false;
  {
    std::lock_guard lock(state.shared->mutex);
    cleared = !state.shared->detections.empty() || !state.shared->panel_kinds.empty();
    state.shared->detections.clear();
    state.shared->panel_kinds.clear();
    state.input->frames_shown.store(false);
  }
  if (state.env.debug_enabled()) {
    const Rect& crop = state.analysis.crop;
    state.env.write_line("frames of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                         " do not hold the capture crop (" + std::to_string(crop.x) + ", " + std::to_string(crop.y) +
                         ", " + std::to_string(crop.w) + "x" + std::to_string(crop.h) + "): not analysed");
  }
  if (cleared) state.env.notify_refresh();
}

}  // namespace

FrameHandler make_frame_handler(AnalysisInputs inputs, std::uint64_t screen_width, std::uint64_t screen_height,
                                std::shared_ptr<SharedOverlayState> shared, std::shared_ptr<InputSignals> input,
                                FrameHandlerHooks hooks) {
  auto state = std::make_shared<HandlerState>();
  state->analysis.crop = capture_crop(inputs.layouts, screen_width, screen_height);
  state->analysis.catalog = std::move(inputs.catalog);
  state->analysis.layouts.assign(inputs.layouts.begin(), inputs.layouts.end());
  state->analysis.tags = std::move(inputs.tags);
  state->analysis.screen_width = screen_width;
  state->analysis.screen_height = screen_height;
  state->shared = std::move(shared);
  state->input = std::move(input);

  AnalysisEnvironment& env = state->env;
  env.now_ms = std::move(hooks.now_ms);
  env.input = state->input.get();
  env.shared = state->shared.get();
  env.notify_refresh = std::move(hooks.notify_refresh);
  auto write_line = std::move(hooks.write_line);
  env.write_line = [write_line](std::string_view line) {
    if (!write_line) return;
    std::string text(line);
    text += '\n';
    write_line(text);
  };
  env.debug_enabled = hooks.debug_enabled ? std::move(hooks.debug_enabled) : [] { return false; };
  if (!env.notify_refresh) env.notify_refresh = [] {};

  state->analysis.prepared_masks = std::make_shared<MaskHandOver>();
  state->preparer.emplace(state->analysis.catalog, state->analysis.layouts, state->analysis.crop, screen_height,
                          state->analysis.prepared_masks, std::move(hooks.lower_thread_priority));

  return [state](CapturedFrame& frame) -> Status {
    const FrameSize size = frame.size();
    if (!check_crop(state->analysis.crop, size.width, size.height)) {
      skip_frame(*state, size);
      return Ok{};
    }
    state->skipping = false;
    const std::uint64_t screen_w = state->analysis.screen_width;
    const std::uint64_t screen_h = state->analysis.screen_height;
    const CropReader read = [&frame, screen_w, screen_h](const Rect& crop, FrameImage& into) -> Status {
      if (Status read = frame.read_crop_into(crop, into); !read) return read;
      into.screen_width = screen_w;
      into.screen_height = screen_h;
      return Ok{};
    };
    return analyse_frame(state->analysis, read, state->env);
  };
}

}  // namespace pickwise
