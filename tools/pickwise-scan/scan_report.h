#pragma once
// The scanner's one-line JSON reports.
#include <string>
#include <vector>

#include "data/catalog.h"
#include "analysis/frame_analysis.h"

namespace pickwise {

// file, screen size, ui_scale, every fit, every grid item with its recognition, detections.
std::string scan_report_line(const std::string& file, std::uint64_t screen_width, std::uint64_t screen_height,
                             const CompleteAnalysis& analysis, const ItemCatalog& catalog);

// The first analysis of the screen apart (first_ms: total, fit, grid, matching), then the
// median and worst of N later complete analyses, split the same way (ms).
std::string bench_report_line(const std::string& file, const AnalysisTimings& first,
                              const std::vector<AnalysisTimings>& runs);

}  // namespace pickwise
