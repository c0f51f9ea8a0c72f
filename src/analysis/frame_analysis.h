#pragma once
// From one captured frame to the items to frame: time gates, panel fits, the change
// test, slot grids, icon recognition and the publication to the overlay.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/mask_preparation.h"
#include "data/catalog.h"
#include "data/collections.h"
#include "detect/match_icon.h"
#include "detect/match_image.h"
#include "geometry/panel_fit.h"
#include "geometry/panel_layout.h"
#include "geometry/slot_grid.h"
#include "img/frame_image.h"
#include "analysis/detection.h"
#include "analysis/input_signals.h"
#include "analysis/shared_overlay_state.h"
#include "base/result.h"

namespace pickwise {

// Input quiet time before a frame is analysed, and the idle analysis period.
inline constexpr std::uint64_t kInputQuietMs = 400;
inline constexpr std::uint64_t kAnalysisPeriodMs = 3000;
// Mean luma difference below which the panels count as unchanged.
inline constexpr double kUnchangedSignatureDifference = 3.0;

// What the analysis keeps across frames (owned by the capture session).
struct AnalysisState {
  ItemCatalog catalog;                            // with the mask caches
  std::vector<PanelLayout> layouts;               // "container", "bag"
  ItemTags tags;                                  // slug -> collection codes
  std::vector<std::uint8_t> previous_signature;  // of the last full analysis
  std::string previous_status;                   // status key last printed
  std::uint64_t screen_width = 0;
  std::uint64_t screen_height = 0;
  Rect crop;                                      // the capture crop
  std::uint64_t last_analysis_ms = 0;

  // Buffers kept from one analysis to the next, so that an analysis allocates no large
  // block.
  AnalysisBuffers buffers;

  // Masks and buffers built ahead of need on another thread, adopted before each analysis
  // (none when nothing prepares them).
  std::shared_ptr<MaskHandOver> prepared_masks;
};

// Reads the capture crop of the current frame into `into` (B, G, R, A rows of the crop,
// screen size of the state), reusing its pixel buffer; or the capture layer's failure text.
using CropReader = std::function<Status(const Rect& crop, FrameImage& into)>;

// What the analysis needs from around it.
struct AnalysisEnvironment {
  std::function<std::uint64_t()> now_ms;  // ms since the process base instant
  InputSignals* input = nullptr;
  SharedOverlayState* shared = nullptr;
  std::function<void()> notify_refresh;               // wakes the overlay (WM_APP_REFRESH)
  std::function<void(std::string_view)> write_line;  // one line to standard output, without its line break
  std::function<bool()> debug_enabled;               // OVERLAY_DEBUG is present
};

enum class AnalysisOutcome {
  input_not_quiet,  // returned at the input gate
  too_soon,         // returned at the rate gate
  no_panel,         // no quick fit found
  unchanged,        // panels found, signature close to the last one
  no_refined_panel, // the refinement lost every panel
  full,             // items found and recognised
};

// Where the time of one analysis went (wall time, ms).
struct AnalysisTimings {
  AnalysisOutcome outcome = AnalysisOutcome::input_not_quiet;
  double read_ms = 0;       // crop read
  double quick_fit_ms = 0;  // quick fits
  double signature_ms = 0;  // change signature
  double refine_ms = 0;     // full fits
  double grid_ms = 0;       // slot grids
  double match_ms = 0;      // match image and recognition
  double total_ms = 0;      // from the gates to the publication
};

// One call per captured frame. Fails only when the crop cannot be read.
Status analyse_frame(AnalysisState& state, const CropReader& read_crop, const AnalysisEnvironment& env,
                     AnalysisTimings* timings = nullptr);

// A grid item with what it was recognised as.
struct RecognisedItem {
  GridItem item;
  std::optional<Recognition> recognition;
};

// Everything one complete analysis of a frame finds.
struct CompleteAnalysis {
  std::vector<PanelFit> quick_fits;  // in layout order
  std::vector<PanelFit> fits;        // refined (quick fits not found stay as they were)
  std::vector<RecognisedItem> items;
  std::vector<Detection> detections;
  AnalysisTimings timings;
};

// The analysis a forced frame gets, without the gates, the change test or publication:
// for tools and benchmarks.
CompleteAnalysis analyse_complete(const FrameImage& image, const std::vector<PanelLayout>& layouts,
                                  ItemCatalog& catalog, const ItemTags& tags);
// The same, reusing the buffers of `workspace` from call to call.
CompleteAnalysis analyse_complete(const FrameImage& image, const std::vector<PanelLayout>& layouts,
                                  ItemCatalog& catalog, const ItemTags& tags, MatchWorkspace& workspace);

// The status line: "panels: {kinds}, collection items: {n} (capture {c} ms, scan {s} ms)".
std::string analysis_status_line(const std::vector<std::string>& panel_kinds, std::size_t detections,
                                 std::uint64_t capture_ms, std::uint64_t scan_ms);

}  // namespace pickwise
