#include "common/synth_truth.h"

#include <nlohmann/json.hpp>

#include "geometry/capture_crop.h"

namespace pickwise {
namespace {

using nlohmann::ordered_json;

ordered_json rect_json(const Rect& r) { return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}; }

const char* panels_word(SynthPanels panels) {
  switch (panels) {
    case SynthPanels::none: return "none";
    case SynthPanels::container: return "container";
    case SynthPanels::bag: return "bag";
    case SynthPanels::both: return "both";
  }
  return "none";
}

}  // namespace

std::string synth_truth_json(const SynthSource& source, const SynthPlan& plan) {
  const SynthOptions& o = plan.options;
  ordered_json truth;
  truth["screen"] = {{"width", o.width}, {"height", o.height}};
  truth["ui_scale"] = plan.ui_scale;
  truth["capture_crop"] = rect_json(capture_crop(o.width, o.height));
  truth["options"] = {{"panels", panels_word(o.panels)}, {"fill", o.fill},           {"noise", o.noise},
                      {"brightness", o.brightness},     {"seed", o.seed},             {"cover_bag_lines", o.cover_bag_lines}};

  ordered_json panels = ordered_json::array();
  for (const SynthGrid& g : plan.grids) {
    panels.push_back({{"name", g.name},
                      {"x", g.x0},
                      {"y", g.y0},
                      {"pitch", g.pitch},
                      {"line", g.line},
                      {"inner", g.inner},
                      {"cols", g.cols},
                      {"rows", g.rows}});
  }
  truth["panels"] = panels;

  ordered_json items = ordered_json::array();
  ordered_json detections = ordered_json::array();
  for (const SynthItem& item : plan.items) {
    const CatalogItem& entry = source.catalog.at(item.catalog_index);
    const auto tag = source.tags.find(entry.record.slug);
    ordered_json j = {{"panel", plan.grids.at(item.panel).name},
                      {"col", item.col},
                      {"row", item.row},
                      {"cells_w", item.cells_w},
                      {"cells_h", item.cells_h},
                      {"slug", entry.record.slug},
                      {"catalog_index", item.catalog_index},
                      {"rarity_rank", entry.rarity_rank},
                      {"band_rank", item.band},
                      {"rect", rect_json(item.rect)}};
    j["codes"] = tag == source.tags.end() ? ordered_json(nullptr) : ordered_json(tag->second);
    items.push_back(j);
    if (tag != source.tags.end()) {
      detections.push_back({{"rect", rect_json(item.rect)}, {"slug", entry.record.slug}, {"codes", tag->second}});
    }
  }
  truth["items"] = items;
  truth["detections"] = detections;
  return truth.dump(2) + "\n";
}

}  // namespace pickwise
