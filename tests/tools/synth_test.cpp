#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "common/synth_plan.h"
#include "common/synth_readback.h"
#include "common/synth_render.h"
#include "common/synth_source.h"
#include "common/synth_truth.h"
#include "vfs/vfs.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

// A record's member by name (object form) or position (array form); null when absent.
const nlohmann::json& member(const nlohmann::json& record, const char* name, std::size_t position) {
  static const nlohmann::json absent;
  if (record.is_object() && record.contains(name)) return record[name];
  if (record.is_array() && position < record.size()) return record[position];
  return absent;
}

// The sample data cut down to its followed items and every 16th other one, so that
// the tests load it quickly; loaded once for all the tests here.
Result<SynthSource> load_sample() {
  std::optional<Vfs> store = load_directory(PICKWISE_SAMPLE_DIR);
  if (!store) return Failure{"no sample data in " PICKWISE_SAMPLE_DIR};
  auto text = [&](const char* name) {
    const auto bytes = store->read(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  };
  const auto items = nlohmann::json::parse(text("items.json"), nullptr, false);
  const auto sets = nlohmann::json::parse(text("collection-sets.json"), nullptr, false);
  if (!items.is_array() || !sets.is_array()) return Failure{"unexpected sample items.json or collection-sets.json"};
  std::set<std::string> followed;
  for (const auto& set : sets) {
    for (const auto& item : member(set, "items", 2)) followed.insert(member(item, "id", 0).get<std::string>());
  }
  auto kept = nlohmann::json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string stem = member(items[i], "icon", 4).get<std::string>();
    if (stem.size() > 5) stem.resize(stem.size() - 5);
    if (i % 16 == 0 || followed.count(stem)) kept.push_back(items[i]);
  }
  std::map<std::string, Bytes> entries = store->copy_entries();
  const std::string dumped = kept.dump();
  entries["items.json"] = Bytes(dumped.begin(), dumped.end());
  return make_synth_source(Vfs(std::move(entries)), PICKWISE_SAMPLE_DIR);
}

const Result<SynthSource>& sample() {
  static const Result<SynthSource> source = load_sample();
  return source;
}

SynthOptions screen(std::uint32_t w, std::uint32_t h, std::uint64_t seed) {
  SynthOptions o;
  o.width = w;
  o.height = h;
  o.seed = seed;
  o.fill = 1.0;
  o.noise = 1.0;
  return o;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

TEST(SynthReadBack, FullPanelsReadBackExactly) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  // Whole pitch, and a pitch of 53.2 with one-pixel wider gaps; the second screen also
  // has noise and a brightness change, which touch only the world and the icon art.
  SynthOptions bright = screen(1366, 768, 2);
  bright.noise = 2.0;
  bright.brightness = 1.2;
  for (const SynthOptions& o : {screen(1920, 1080, 1), screen(1366, 768, 1), bright}) {
    const SynthPlan plan = plan_screen(*sample(), o);
    ASSERT_EQ(plan.grids.size(), 2u);
    ASSERT_FALSE(plan.items.empty());
    const SynthReadback got = read_back(render_screen(*sample(), plan));
    EXPECT_EQ(readback_mismatches(plan, got), std::vector<std::string>{})
        << o.width << "x" << o.height << " seed " << o.seed << joined(readback_mismatches(plan, got));
  }
}

TEST(SynthReadBack, OnlyDrawnPanelsAreFound) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  struct Case {
    SynthPanels panels;
    bool container;
    bool bag;
  };
  for (const Case& c : {Case{SynthPanels::none, false, false}, Case{SynthPanels::container, true, false},
                        Case{SynthPanels::bag, false, true}}) {
    SynthOptions o = screen(1366, 768, 3);
    o.panels = c.panels;
    o.fill = 0.5;
    const SynthPlan plan = plan_screen(*sample(), o);
    const SynthReadback got = read_back(render_screen(*sample(), plan));
    ASSERT_EQ(got.quick.size(), 2u);
    EXPECT_EQ(got.quick[0].found, c.container);
    EXPECT_EQ(got.quick[1].found, c.bag);
    EXPECT_EQ(readback_mismatches(plan, got), std::vector<std::string>{}) << joined(readback_mismatches(plan, got));
    if (c.panels == SynthPanels::none) {
      EXPECT_TRUE(plan.items.empty());
      EXPECT_TRUE(got.items.empty());
    }
  }
}

// Large items over the bag's first two rows hide the lines its layout is measured on:
// the quick pass still sees the bag, the full pass loses it (seen at 3840x2160).
TEST(SynthReadBack, CoveredBagLinesLoseTheBagInTheFullPass) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  SynthOptions o = screen(3840, 2160, 1);
  o.panels = SynthPanels::bag;
  o.cover_bag_lines = true;
  const SynthReadback got = read_back(render_screen(*sample(), plan_screen(*sample(), o)));
  EXPECT_TRUE(got.quick[1].found) << got.quick[1].score;
  EXPECT_FALSE(got.full[1].found) << got.full[1].score;
  EXPECT_TRUE(got.items.empty());
}

TEST(SynthPlan, SameSeedSameScreenOtherSeedOtherScreen) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  SynthOptions o = screen(640, 360, 7);
  o.noise = 1.5;
  const SynthPlan a = plan_screen(*sample(), o);
  const SynthPlan b = plan_screen(*sample(), o);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (std::size_t k = 0; k < a.items.size(); ++k) {
    EXPECT_EQ(a.items[k].catalog_index, b.items[k].catalog_index);
    EXPECT_EQ(a.items[k].rect, b.items[k].rect);
  }
  EXPECT_EQ(render_screen(*sample(), a).pixels, render_screen(*sample(), b).pixels);
  o.seed = 8;
  EXPECT_NE(render_screen(*sample(), plan_screen(*sample(), o)).pixels, render_screen(*sample(), a).pixels);
}

TEST(SynthPlan, ItemsCoverFootprintsRaritiesAndAFamilyWithoutOverlap) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  const SynthSource& source = *sample();
  const SynthPlan plan = plan_screen(source, screen(1920, 1080, 4));
  std::set<std::pair<std::int32_t, std::int32_t>> footprints;
  std::set<int> rarities;
  std::set<std::size_t> families;
  std::set<std::tuple<std::size_t, std::int32_t, std::int32_t>> cells;
  std::map<std::size_t, int> family_count;
  for (const SynthItem& item : plan.items) {
    const CatalogItem& entry = source.catalog.at(item.catalog_index);
    EXPECT_EQ(item.cells_w, static_cast<std::int32_t>(entry.cells_w));
    EXPECT_EQ(item.cells_h, static_cast<std::int32_t>(entry.cells_h));
    EXPECT_LT(item.band, 5);
    if (entry.rarity_rank < kNoRarity) {
      EXPECT_EQ(item.band, entry.rarity_rank);
    }
    footprints.emplace(item.cells_w, item.cells_h);
    rarities.insert(entry.rarity_rank);
    ++family_count[source.family.at(item.catalog_index)];
    for (std::int32_t i = item.row; i < item.row + item.cells_h; ++i) {
      for (std::int32_t j = item.col; j < item.col + item.cells_w; ++j) {
        EXPECT_TRUE(cells.emplace(item.panel, i, j).second) << "overlap at " << i << "," << j;
      }
    }
    EXPECT_EQ(item.rect, plan.grids[item.panel].item_rect(item.col, item.row, item.cells_w, item.cells_h));
  }
  EXPECT_EQ(cells.size(), 2u * 6 * 9) << "fill 1 covers every cell";

  std::set<std::pair<std::int32_t, std::int32_t>> catalog_footprints;
  std::set<int> catalog_rarities;
  for (const CatalogItem& entry : source.catalog) {
    catalog_footprints.emplace(entry.cells_w, entry.cells_h);
    catalog_rarities.insert(entry.rarity_rank);
  }
  EXPECT_EQ(footprints, catalog_footprints);
  EXPECT_EQ(rarities, catalog_rarities);
  std::map<std::size_t, int> catalog_family_size;
  for (std::size_t f : source.family) ++catalog_family_size[f];
  bool whole_family = false;
  for (const auto& [f, n] : family_count) whole_family |= catalog_family_size[f] >= 2 && n >= 2;
  EXPECT_TRUE(whole_family) << "two members of a confusable family";
}

TEST(SynthPlan, BagKeepsMostLinesOfItsFirstTwoRows) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SynthOptions o = screen(1920, 1080, seed);
    o.panels = SynthPanels::bag;
    const SynthPlan plan = plan_screen(*sample(), o);
    int vertical = 0;
    for (const SynthItem& item : plan.items) {
      if (item.cells_w == 2) vertical += (item.row == 0 ? std::min(item.cells_h, 2) : item.row == 1 ? 1 : 0);
    }
    EXPECT_LE(vertical, 2) << "seed " << seed << ": of the 10 segments the bag is measured on";
  }
}

TEST(SynthTruth, ListsItemsAndTheFollowedOnesAsDetections) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  const SynthSource& source = *sample();
  const SynthPlan plan = plan_screen(source, screen(1366, 768, 5));
  const auto truth = nlohmann::json::parse(synth_truth_json(source, plan));
  EXPECT_EQ(truth["screen"]["width"], 1366);
  EXPECT_DOUBLE_EQ(truth["ui_scale"].get<double>(), 0.7);
  ASSERT_EQ(truth["panels"].size(), 2u);
  EXPECT_EQ(truth["panels"][0]["name"], "container");
  EXPECT_EQ(truth["panels"][1]["x"], 781);
  ASSERT_EQ(truth["items"].size(), plan.items.size());
  std::size_t followed = 0;
  for (std::size_t k = 0; k < plan.items.size(); ++k) {
    const auto& item = truth["items"][k];
    const std::string slug = source.catalog[plan.items[k].catalog_index].record.slug;
    EXPECT_EQ(item["slug"], slug);
    EXPECT_EQ(item["rect"]["w"], plan.items[k].rect.w);
    const auto tag = source.tags.find(slug);
    if (tag == source.tags.end()) {
      EXPECT_TRUE(item["codes"].is_null());
      continue;
    }
    ASSERT_LT(followed, truth["detections"].size());
    const auto& detection = truth["detections"][followed++];
    EXPECT_EQ(detection["slug"], slug);
    EXPECT_EQ(detection["codes"], tag->second);
    EXPECT_EQ(detection["rect"], item["rect"]);
  }
  EXPECT_EQ(followed, truth["detections"].size());
  EXPECT_GT(followed, 0u) << "the sample follows some of the drawn items";
}

// The command line on a small data folder of its own, with a data root whose
// collections.json follows two items.
TEST(SynthTool, WritesScreenAndTruthOrRefusesBadArguments) {
  ASSERT_TRUE(sample().ok()) << sample().error();
  testing::ScratchFolder folder;
  auto items = nlohmann::json::array();
  std::vector<std::string> slugs;
  for (std::size_t k = 0; k < 24 && k < sample()->catalog.size(); ++k) {
    const ItemRecord& record = sample()->catalog[k].record;
    nlohmann::json item = {{"slug", record.slug}, {"name", record.name}, {"icon", record.icon}};
    if (record.rarity) item["rarity"] = *record.rarity;
    items.push_back(item);
    const auto icon = sample()->store.read("icons/" + record.icon);
    ASSERT_TRUE(icon);
    folder.write("data/icons/" + record.icon, std::string(icon->begin(), icon->end()));
    slugs.push_back(record.slug);
  }
  folder.write("data/items.json", items.dump());
  folder.write("root/collections.json", nlohmann::json{{"items", {slugs[0], slugs[1]}}}.dump());

  const std::string tool = std::string(PICKWISE_BIN_DIR) + "/pickwise-synth";
  const std::string paths = " --data '" + (folder.path() / "data").string() + "' --data-root '" +
                            (folder.path() / "root").string() + "' --out '" + (folder.path() / "s.png").string() +
                            "' --truth '" + (folder.path() / "s.json").string() + "'";
  const std::string quiet = " > '" + (folder.path() / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system((tool + " --width 800 --height 450 --panels bag --fill 1 --seed 3" + paths + quiet).c_str()), 0)
      << folder.read("log");
  EXPECT_EQ(folder.read("s.png").substr(1, 3), "PNG");
  const auto truth = nlohmann::json::parse(folder.read("s.json"), nullptr, false);
  ASSERT_FALSE(truth.is_discarded());
  EXPECT_EQ(truth["screen"]["height"], 450);
  ASSERT_EQ(truth["panels"].size(), 1u);
  EXPECT_EQ(truth["panels"][0]["name"], "bag");
  EXPECT_FALSE(truth["detections"].empty());
  for (const auto& detection : truth["detections"]) {
    EXPECT_TRUE(detection["slug"] == slugs[0] || detection["slug"] == slugs[1]) << detection;
    EXPECT_EQ(detection["codes"], "");
  }

  for (const char* bad : {" --fill 2", " --panels chest", " --seed -1", " --frobnicate 1", " --out"}) {
    EXPECT_NE(std::system((tool + paths + bad + quiet).c_str()), 0) << "arguments:" << bad;
  }
  EXPECT_NE(std::system((tool + quiet).c_str()), 0) << "no --out";
}

}  // namespace
}  // namespace pickwise
