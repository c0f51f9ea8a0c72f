/*
 * Runs the detector on a drawn screen and lists where its result departs from the plan. read_back
 * keeps a quick and a full fit per layout, and readback_mismatches relies on that order to pair
 * them with the layouts by index. Panels are compared field by field, items as sorted lines of
 * text.
 */
#include "common/synth_readback.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "common/synth_frame.h"
#include "geometry/capture_crop.h"

namespace pickwise {
namespace {

// Planned and detected items both go through this text, so two items match exactly when their
// lines are equal; a field left out here would never be compared.
std::string describe(const std::string& panel, std::int32_t col, std::int32_t row, std::int32_t w, std::int32_t h,
                     const Rect& r, int band) {
  std::ostringstream out;
  out << panel << " (" << col << "," << row << ") " << w << "x" << h << " rect {" << r.x << "," << r.y << "," << r.w
      << "," << r.h << "} band " << band;
  return out.str();
}

}  // namespace

SynthReadback read_back(const RgbaImage& screen) {
  SynthReadback out;
  const FrameImage frame = frame_from_screen(screen, capture_crop(screen.width, screen.height));
  for (const PanelLayout& layout : panel_layouts()) {
    PanelFit quick = fit_panel(frame, layout, 1.0, true);
    // A panel the quick pass misses gets a copy of that failed fit, so both vectors keep one entry
    // per layout.
    PanelFit full = quick.found ? fit_panel(frame, layout, 8.0, false) : quick;
    if (full.found) {
      std::vector<GridItem> items = analyse_grid(frame, full);
      out.items.insert(out.items.end(), items.begin(), items.end());
    }
    out.quick.push_back(std::move(quick));
    out.full.push_back(std::move(full));
  }
  return out;
}

std::vector<std::string> readback_mismatches(const SynthPlan& plan, const SynthReadback& got) {
  std::vector<std::string> out;
  const PanelLayouts layouts = panel_layouts();
  for (std::size_t k = 0; k < layouts.size() && k < got.full.size(); ++k) {
    const SynthGrid* grid = nullptr;
    for (const SynthGrid& g : plan.grids) {
      if (g.name == layouts[k].name) grid = &g;
    }
    const PanelFit& fit = got.full[k];
    std::ostringstream line;
    if (!grid) {
      if (got.quick[k].found || fit.found) line << layouts[k].name << " found but not drawn";
    } else if (!got.quick[k].found || !fit.found) {
      // Both scores are given, to show which pass lost the panel.
      line << grid->name << " not found (quick " << got.quick[k].score << ", full " << fit.score << ")";
    } else if (fit.x != grid->x0 || fit.y != grid->y0 || std::abs(fit.pitch - grid->pitch) > 1e-9 ||
               fit.rows != grid->rows) {
      line << grid->name << " fitted at (" << fit.x << "," << fit.y << ") pitch " << fit.pitch << " rows " << fit.rows
           << ", drawn at (" << grid->x0 << "," << grid->y0 << ") pitch " << grid->pitch << " rows " << grid->rows;
    }
    if (!line.str().empty()) out.push_back(line.str());
  }

  std::vector<std::string> expected;
  for (const SynthItem& item : plan.items) {
    // at() throws if an item names a panel outside plan.grids.
    expected.push_back(describe(plan.grids.at(item.panel).name, item.col, item.row, item.cells_w, item.cells_h,
                                item.rect, item.band));
  }
  std::vector<std::string> read;
  for (const GridItem& item : got.items) {
    read.push_back(describe(item.panel, item.col, item.row, item.cells_w, item.cells_h, item.rect, item.rarity));
  }
  // std::set_difference needs sorted input, and sorting also makes the detector's item order
  // irrelevant. Duplicates count: an item read twice but planned once is reported once as
  // unexpected. An item read with a wrong rectangle gives two lines, one missing and one
  // unexpected.
  std::sort(expected.begin(), expected.end());
  std::sort(read.begin(), read.end());
  std::vector<std::string> missing;
  std::vector<std::string> unexpected;
  std::set_difference(expected.begin(), expected.end(), read.begin(), read.end(), std::back_inserter(missing));
  std::set_difference(read.begin(), read.end(), expected.begin(), expected.end(), std::back_inserter(unexpected));
  for (const std::string& m : missing) out.push_back("missing: " + m);
  for (const std::string& u : unexpected) out.push_back("unexpected: " + u);
  return out;
}

}  // namespace pickwise
