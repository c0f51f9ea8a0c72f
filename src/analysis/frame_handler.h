#pragma once
// The capture session's frame handler: each delivered frame goes through the frame
// analysis, which publishes into the overlay's shared state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "data/catalog.h"
#include "data/collections.h"
#include "geometry/panel_layout.h"
#include "capture/capture_session.h"
#include "analysis/input_signals.h"
#include "analysis/shared_overlay_state.h"

namespace pickwise {

// The analysis inputs start-up hands over, passed on unchanged.
struct AnalysisInputs {
  ItemCatalog catalog;
  PanelLayouts layouts;
  ItemTags tags;
};

// What the analysis reaches outside the process's shared state.
struct FrameHandlerHooks {
  std::function<std::uint64_t()> now_ms;             // ms since the process base instant
  std::function<void()> notify_refresh;              // posts WM_APP_REFRESH
  std::function<void(std::string_view)> write_line;  // a line to standard output, line feed added here
  std::function<bool()> debug_enabled;               // OVERLAY_DEBUG is present
  std::function<void()> lower_thread_priority;       // called on the thread preparing icon masks
};

// A handler owning the AnalysisState built from the inputs and the screen size (capture
// crop included). The capture session calls it one frame at a time. From the start, a
// background thread builds the icon masks the analysis will need at this screen size.
FrameHandler make_frame_handler(AnalysisInputs inputs, std::uint64_t screen_width, std::uint64_t screen_height,
                                std::shared_ptr<SharedOverlayState> shared, std::shared_ptr<InputSignals> input,
                                FrameHandlerHooks hooks);

}  // namespace pickwise
