#include "analysis/frame_analysis.h"

#include <chrono>
#include <cstdlib>

#include "text/join.h"

namespace pickwise {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::uint64_t elapsed(std::uint64_t from, std::uint64_t to) { return to > from ? to - from : 0; }

bool any_found(const std::vector<PanelFit>& fits) {
  for (const PanelFit& fit : fits) {
    if (fit.found) return true;
  }
  return false;
}

// What one pass through the panels gives, before it is published.
struct PanelScan {
  AnalysisOutcome outcome = AnalysisOutcome::no_panel;
  std::vector<PanelFit> quick_fits;
  std::vector<PanelFit> fits;            // the fits passed to the publication
  std::vector<RecognisedItem> items;
  std::vector<Detection> detections;
  std::vector<std::uint8_t> signature;  // of the quick-found panels (empty without any)
};

// Quick fits, change test (unless forced), refinement, slot grids and recognition.
PanelScan scan_panels(const FrameImage& image, const std::vector<PanelLayout>& layouts, ItemCatalog& catalog,
                      const ItemTags& tags, bool force, const std::vector<std::uint8_t>& previous_signature,
                      MatchWorkspace& workspace, AnalysisTimings& timings) {
  PanelScan scan;
  auto start = Clock::now();
  for (const PanelLayout& layout : layouts) scan.quick_fits.push_back(fit_panel(image, layout, 1.0, true));
  timings.quick_fit_ms = ms_since(start);
  if (!any_found(scan.quick_fits)) {
    scan.outcome = AnalysisOutcome::no_panel;
    scan.fits = scan.quick_fits;
    return scan;
  }

  const double s = ui_scale(image.screen_height);
  std::vector<Rect> rects;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (scan.quick_fits[i].found) rects.push_back(layout_rect(layouts[i], s));
  }
  start = Clock::now();
  scan.signature = luma_signature(image, rects);
  timings.signature_ms = ms_since(start);
  if (!force && !scan.signature.empty() && scan.signature.size() == previous_signature.size()) {
    std::uint64_t difference = 0;
    for (std::size_t i = 0; i < scan.signature.size(); ++i) {
      difference += static_cast<std::uint64_t>(std::abs(int{scan.signature[i]} - int{previous_signature[i]}));
    }
    if (static_cast<double>(difference) / static_cast<double>(scan.signature.size()) < kUnchangedSignatureDifference) {
      scan.outcome = AnalysisOutcome::unchanged;
      scan.fits = scan.quick_fits;
      return scan;
    }
  }

  start = Clock::now();
  scan.fits = scan.quick_fits;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (scan.fits[i].found) scan.fits[i] = fit_panel(image, layouts[i], 8.0, false);
  }
  timings.refine_ms = ms_since(start);
  if (!any_found(scan.fits)) {
    scan.outcome = AnalysisOutcome::no_refined_panel;
    return scan;
  }

  start = Clock::now();
  std::vector<GridItem> items;
  for (const PanelFit& fit : scan.fits) {
    if (!fit.found) continue;
    std::vector<GridItem> found = analyse_grid(image, fit);
    items.insert(items.end(), found.begin(), found.end());
  }
  timings.grid_ms = ms_since(start);

  start = Clock::now();
  double pitch = 0.0;
  for (const PanelFit& fit : scan.fits) {
    if (fit.found) {
      pitch = fit.pitch;
      break;
    }
  }
  const MatchImage& match = build_match_image(image, rects, pitch, workspace);
  std::vector<std::optional<Recognition>> recognitions = recognise_items(match, items, catalog, tags);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (recognitions[i] && recognitions[i]->codes) scan.detections.push_back(Detection{items[i].rect, *recognitions[i]->codes});
    scan.items.push_back(RecognisedItem{std::move(items[i]), std::move(recognitions[i])});
  }
  timings.match_ms = ms_since(start);
  scan.outcome = AnalysisOutcome::full;
  return scan;
}

// The frame must hold the pixels it says it holds.
bool consistent(const FrameImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.bytes_per_pixel < 3 || image.bytes_per_pixel > 8) return false;
  const auto w = static_cast<std::uint64_t>(image.width);
  const auto h = static_cast<std::uint64_t>(image.height);
  const std::uint64_t row = w * image.bytes_per_pixel;  // below 2^35
  return image.pixels.size() % row == 0 && image.pixels.size() / row == h;
}

}  // namespace

std::string analysis_status_line(const std::vector<std::string>& panel_kinds, std::size_t detections,
                                 std::uint64_t capture_ms, std::uint64_t scan_ms) {
  std::string kinds = join(panel_kinds, ", ");
  if (kinds.empty()) kinds = "none";
  return "panels: " + kinds + ", collection items: " + std::to_string(detections) + " (capture " +
         std::to_string(capture_ms) + " ms, scan " + std::to_string(scan_ms) + " ms)";
}

Status analyse_frame(AnalysisState& state, const CropReader& read_crop, const AnalysisEnvironment& env,
                     AnalysisTimings* timings) {
  AnalysisTimings local;
  AnalysisTimings& times = timings ? *timings : local;
  times = AnalysisTimings{};
  const auto started = Clock::now();

  // Gates: input quiet for 400 ms, then 3 s since the last analysis unless input forced one.
  const std::uint64_t now = env.now_ms();
  if (elapsed(env.input->last_input_ms.load(), now) < kInputQuietMs) {
    times.outcome = AnalysisOutcome::input_not_quiet;
    return Ok{};
  }
  const bool force = env.input->force_analysis.exchange(false);
  if (!force && elapsed(state.last_analysis_ms, now) < kAnalysisPeriodMs) {
    times.outcome = AnalysisOutcome::too_soon;
    return Ok{};
  }
  state.last_analysis_ms = now;
  const std::uint64_t t0 = now;

  if (state.crop.w <= 0 || state.crop.h <= 0) return Failure{"The capture crop is empty"};
  auto read_start = Clock::now();
  if (state.prepared_masks) state.prepared_masks->adopt_buffers_into(state.buffers);
  if (Status read = read_crop(state.crop, state.buffers.capture); !read) return Failure{read.error()};
  const FrameImage& image = state.buffers.capture;
  if (!consistent(image)) return Failure{"The captured crop does not hold the pixels of the capture crop"};
  times.read_ms = ms_since(read_start);
  const std::uint64_t t1 = env.now_ms();

  if (state.prepared_masks) state.prepared_masks->adopt_into(state.catalog);
  PanelScan scan = scan_panels(image, state.layouts, state.catalog, state.tags, force, state.previous_signature,
                               state.buffers.matching, times);
  times.outcome = scan.outcome;
  const bool unchanged = scan.outcome == AnalysisOutcome::unchanged;
  if (!unchanged) state.previous_signature = std::move(scan.signature);

  std::vector<std::string> kinds;
  for (const PanelFit& fit : scan.fits) {
    if (fit.found) kinds.push_back(fit.name);
  }
  std::size_t published = 0;
  {
    std::lock_guard lock(env.shared->mutex);
    env.shared->panel_kinds = kinds;
    if (!unchanged) {
      env.shared->detections = std::move(scan.detections);
      env.input->frames_shown.store(!env.shared->detections.empty());
    }
    published = env.shared->detections.size();
  }

  // The status key: the panel kinds and the number of detections now published.
  std::string key;
  for (const std::string& kind : kinds) key += kind + ";";
  key += std::to_string(published);
  const bool notify = !unchanged || key != state.previous_status;
  if (key != state.previous_status || env.debug_enabled()) {
    const std::uint64_t printed = env.now_ms();
    // Written after the mutex is released: a slow standard output never holds up the overlay.
    env.write_line(analysis_status_line(kinds, published, elapsed(t0, t1), elapsed(t1, printed)));
    state.previous_status = key;
  }
  times.total_ms = ms_since(started);
  if (notify) env.notify_refresh();
  return Ok{};
}

CompleteAnalysis analyse_complete(const FrameImage& image, const std::vector<PanelLayout>& layouts,
                                  ItemCatalog& catalog, const ItemTags& tags) {
  MatchWorkspace workspace;
  return analyse_complete(image, layouts, catalog, tags, workspace);
}

CompleteAnalysis analyse_complete(const FrameImage& image, const std::vector<PanelLayout>& layouts,
                                  ItemCatalog& catalog, const ItemTags& tags, MatchWorkspace& workspace) {
  CompleteAnalysis result;
  const auto started = Clock::now();
  PanelScan scan = scan_panels(image, layouts, catalog, tags, true, {}, workspace, result.timings);
  result.timings.outcome = scan.outcome;
  result.timings.total_ms = ms_since(started);
  result.quick_fits = std::move(scan.quick_fits);
  result.fits = std::move(scan.fits);
  result.items = std::move(scan.items);
  result.detections = std::move(scan.detections);
  return result;
}

}  // namespace pickwise
