#include "analysis/mask_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>

#include "analysis/analysis_scene.h"
#include "detect/match_icon.h"
#include "img/encode_fixtures.h"
#include "img/frame_image.h"
#include "vfs/vfs.h"
#include "analysis/frame_analysis.h"
#include "geometry/capture_crop.h"

namespace pickwise {
namespace {

using testing::draw_scene;
using testing::kSceneHeight;
using testing::kSceneWidth;
using testing::scene_catalog;
using testing::SceneItem;

std::vector<PanelLayout> layout_list() {
  const PanelLayouts layouts = panel_layouts();
  return {layouts.begin(), layouts.end()};
}

// An item of cw x ch cells whose icon is the scene icon `seed` stretched over the cells.
CatalogItem multi_cell_item(std::uint32_t seed, std::uint32_t cw, std::uint32_t ch) {
  const RgbaImage base = testing::upper_icon(seed);
  CatalogItem item;
  item.record.slug = "multi-" + std::to_string(seed);
  item.cells_w = cw;
  item.cells_h = ch;
  item.rarity_rank = 0;
  item.icon.width = 38 * cw;
  item.icon.height = 38 * ch;
  for (std::uint32_t y = 0; y < item.icon.height; ++y) {
    for (std::uint32_t x = 0; x < item.icon.width; ++x) {
      const std::uint8_t* p = &base.pixels[((y / ch) * 38 + x / cw) * 4];
      item.icon.pixels.insert(item.icon.pixels.end(), p, p + 4);
    }
  }
  return item;
}

// A catalog that knows every drawn icon but the last (its item falls back to the items
// matching one side of its square), with items of every footprint.
ItemCatalog mixed_catalog() {
  ItemCatalog catalog = scene_catalog(5);
  catalog[4].icon = testing::upper_icon(40);
  catalog.push_back(multi_cell_item(7, 2, 1));
  catalog.push_back(multi_cell_item(8, 1, 2));
  catalog.push_back(multi_cell_item(9, 2, 2));
  return catalog;
}

const std::vector<SceneItem> kItems = {{0, 0, 0, 1}, {0, 2, 3, 2}, {1, 1, 0, 3}, {1, 4, 2, 4}, {1, 2, 4, 0}};

std::size_t mask_count(const ItemCatalog& catalog) {
  std::size_t n = 0;
  for (const CatalogItem& item : catalog) n += item.masks.size();
  return n;
}

// The two analyses found the same items and recognised them alike.
void expect_same_results(const CompleteAnalysis& got, const CompleteAnalysis& want) {
  ASSERT_EQ(got.items.size(), want.items.size());
  for (std::size_t i = 0; i < want.items.size(); ++i) {
    EXPECT_EQ(got.items[i].item.rect, want.items[i].item.rect) << i;
    ASSERT_EQ(got.items[i].recognition.has_value(), want.items[i].recognition.has_value()) << i;
    if (!want.items[i].recognition) continue;
    EXPECT_EQ(got.items[i].recognition->catalog_index, want.items[i].recognition->catalog_index) << i;
    EXPECT_EQ(got.items[i].recognition->score, want.items[i].recognition->score) << i;
  }
}

bool all_recognised(const CompleteAnalysis& analysis) {
  return std::ranges::all_of(analysis.items, [](const auto& item) { return item.recognition.has_value(); });
}

TEST(ExpectedMaskSizes, CoverEveryMaskTheAnalysisAsksFor) {
  ItemCatalog catalog = mixed_catalog();
  const FrameImage frame = draw_scene(scene_catalog(5), true, true, kItems);
  const std::vector<MaskSizeRequest> expected = expected_mask_sizes(catalog, layout_list(), kSceneHeight);
  analyse_complete(frame, layout_list(), catalog, {});

  for (std::size_t i = 0; i < catalog.size(); ++i) {
    // The one-off fallback ran: the items one cell longer than the squares were tried too
    // (not the 2 x 2 one, which shares no side with a one-cell square).
    EXPECT_EQ(catalog[i].masks.empty(), i == 7) << i;
    for (const auto& [size, mask] : catalog[i].masks) {
      const MaskSizeRequest asked{i, size.first, size.second};
      EXPECT_NE(std::find(expected.begin(), expected.end(), asked), expected.end())
          << "item " << i << " at " << size.first << "x" << size.second;
    }
  }
  EXPECT_TRUE(expected_mask_sizes({}, layout_list(), kSceneHeight).empty());
  // Each (item, size) once.
  for (std::size_t a = 0; a < expected.size(); ++a) {
    EXPECT_EQ(std::count(expected.begin(), expected.end(), expected[a]), 1) << a;
  }
}

TEST(MaskPreparer, PreparedMasksLeaveTheAnalysisNothingToBuildAndTheSameResults) {
  const FrameImage frame = draw_scene(scene_catalog(5), true, true, kItems);
  ItemCatalog cold = mixed_catalog();
  ItemCatalog prepared = mixed_catalog();
  auto hand_over = std::make_shared<MaskHandOver>();
  {
    MaskPreparer preparer(prepared, layout_list(), capture_crop(kSceneWidth, kSceneHeight), kSceneHeight, hand_over);
    preparer.wait();
  }
  EXPECT_GT(hand_over->adopt_into(prepared), 0u);
  const std::size_t before = mask_count(prepared);

  // Their offsets fit the match image of both panels already.
  MatchWorkspace workspace;
  const CompleteAnalysis with = analyse_complete(frame, layout_list(), prepared, {}, workspace);
  const CompleteAnalysis without = analyse_complete(frame, layout_list(), cold, {});
  EXPECT_EQ(mask_count(prepared), before);
  const std::size_t stride = std::size_t{workspace.match.image.width} * 3;
  EXPECT_EQ(expected_match_stride(layout_list(), kSceneHeight), stride);
  for (const CatalogItem& item : prepared) {
    for (const auto& [size, mask] : item.masks) EXPECT_EQ(mask.offsets_stride, stride);
  }
  expect_same_results(with, without);
}

// The scene's icons as the program has them: in a store, 124 pixels a side (38 once loaded).
Vfs scene_store(std::size_t count) {
  std::map<std::string, Bytes> entries;
  std::string items = "[";
  for (std::uint32_t i = 0; i < count; ++i) {
    const RgbaImage icon = testing::upper_icon(i);
    // Appended piece by piece: GCC 12 wrongly warns about "literal" + std::string.
    std::string file = "i";
    file.append(std::to_string(i)).append(".png");
    entries[std::string("icons/").append(file)] =
        test::encode_png(resize_bilinear_rgba(icon.pixels, 38, 38, 124, 124), 124, 124, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    items.append(i ? "," : "").append(R"({"slug": "s)").append(std::to_string(i));
    items.append(R"(", "name": "n", "rarity": "Common", "type": null, "icon": ")").append(file).append(R"("})");
  }
  const std::string json = items + "]";
  entries["items.json"] = Bytes(json.begin(), json.end());
  return Vfs(std::move(entries));
}

// The preparer builds from the icons it takes out of the catalog and lets them go; the
// analysis gets the same results, and icons needed again come back as they were loaded.
TEST(MaskPreparer, LetsGoOfTheIconsItBuiltFrom) {
  const Vfs store = scene_store(5);
  const auto loaded = load_catalog(store, 1);
  ASSERT_TRUE(loaded) << loaded.error();
  const ItemCatalog& cold_source = *loaded;
  ItemCatalog cold = cold_source;
  ItemCatalog prepared = cold_source;
  const FrameImage frame = draw_scene(cold_source, true, true, kItems);
  auto hand_over = std::make_shared<MaskHandOver>();
  {
    MaskPreparer preparer(prepared, layout_list(), capture_crop(kSceneWidth, kSceneHeight), kSceneHeight, hand_over);
    preparer.wait();
  }
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    EXPECT_TRUE(prepared[i].icon.pixels.empty()) << i;
    EXPECT_EQ(prepared[i].icon.width, cold_source[i].icon.width) << i;
    EXPECT_EQ(prepared[i].icon.height, cold_source[i].icon.height) << i;
  }
  EXPECT_GT(hand_over->adopt_into(prepared), 0u);

  const CompleteAnalysis with = analyse_complete(frame, layout_list(), prepared, {});
  const CompleteAnalysis without = analyse_complete(frame, layout_list(), cold, {});
  EXPECT_TRUE(all_recognised(without));
  expect_same_results(with, without);
  // A size nobody prepared: built from the icon decoded again.
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const IconMask& again = mask_for_size(prepared[i], 17, 19);
    const IconMask& first = mask_for_size(cold[i], 17, 19);
    EXPECT_TRUE(std::ranges::equal(again.data.weights(), first.data.weights())) << i;
    EXPECT_EQ(prepared[i].icon.pixels, cold_source[i].icon.pixels) << i;
  }
}

TEST(MaskPreparer, StopsAtTheBudgetAndOnRequest) {
  ItemCatalog catalog = mixed_catalog();
  const std::vector<MaskSizeRequest> requests = expected_mask_sizes(catalog, layout_list(), kSceneHeight);
  ASSERT_GT(requests.size(), 2u);
  const IconMask first = icon_mask_for_size(catalog[requests[0].item].icon, requests[0].tw, requests[0].th);
  const std::size_t one = mask_footprint_bytes(first);

  std::atomic<bool> stop{false};
  MaskHandOver small;
  EXPECT_EQ(build_masks_ahead(catalog, requests, 0, small, stop, one), 1u);
  EXPECT_EQ(build_masks_ahead(catalog, requests, 0, small, stop, one - 1), 0u);
  stop = true;
  EXPECT_EQ(build_masks_ahead(catalog, requests, 0, small, stop), 0u);
}

// A preparer dropped at once ends its thread wherever it had got to; what it handed over
// and the icons it took out leave the analysis the results of a catalog never prepared.
TEST(MaskPreparer, DroppedAtOnceLeavesTheCatalogWhole) {
  const Vfs store = scene_store(5);
  const auto loaded = load_catalog(store, 1);
  ASSERT_TRUE(loaded) << loaded.error();
  ItemCatalog cold = *loaded;
  ItemCatalog dropped = *loaded;
  auto hand_over = std::make_shared<MaskHandOver>();
  { MaskPreparer preparer(dropped, layout_list(), capture_crop(kSceneWidth, kSceneHeight), kSceneHeight, hand_over); }
  hand_over->adopt_into(dropped);
  const FrameImage frame = draw_scene(*loaded, true, true, kItems);
  const CompleteAnalysis with = analyse_complete(frame, layout_list(), dropped, {});
  const CompleteAnalysis without = analyse_complete(frame, layout_list(), cold, {});
  EXPECT_TRUE(all_recognised(without));
  expect_same_results(with, without);
}

TEST(MaskHandOver, KeepsTheMaskAlreadyCached) {
  ItemCatalog catalog = mixed_catalog();
  IconMask own = icon_mask_for_size(catalog[0].icon, 30, 30);
  own.mean = -5.0f;  // marks the cached one
  catalog[0].masks.emplace(std::make_pair(30u, 30u), own);

  MaskHandOver hand_over;
  std::vector<PreparedMask> batch;
  batch.push_back(prepared_mask(0, {30, 30}, icon_mask_for_size(catalog[0].icon, 30, 30)));
  batch.push_back(prepared_mask(0, {32, 32}, icon_mask_for_size(catalog[0].icon, 32, 32)));
  batch.push_back(prepared_mask(99, {32, 32}, {}));  // no such item
  hand_over.deliver(std::move(batch));
  EXPECT_EQ(hand_over.adopt_into(catalog), 1u);
  EXPECT_EQ(catalog[0].masks.at({30, 30}).mean, -5.0f);
  EXPECT_EQ(catalog[0].masks.count({32, 32}), 1u);
  EXPECT_EQ(hand_over.adopt_into(catalog), 0u);
}

// The capacities of the large buffers, which an analysis must not have to grow.
std::vector<std::size_t> capacities(AnalysisBuffers& buffers) {
  const MatchWorkspace& m = buffers.matching;
  return {buffers.capture.pixels.capacity(), m.crop.pixels.capacity(), m.match.image.pixels.capacity(),
          m.match.row_sums.capacity()};
}

TEST(SizedAnalysisBuffers, HoldEveryPitchTheFitMaySettleOnWithTheSameResults) {
  const Rect crop = capture_crop(kSceneWidth, kSceneHeight);
  const FrameImage frame = draw_scene(scene_catalog(5), true, true, kItems);
  ItemCatalog catalog = mixed_catalog();
  const CompleteAnalysis fresh = analyse_complete(frame, layout_list(), catalog, {});
  ASSERT_FALSE(fresh.items.empty());

  AnalysisBuffers buffers = sized_analysis_buffers(crop, layout_list(), kSceneHeight);
  const std::vector<std::size_t> sized = capacities(buffers);
  for (const std::size_t capacity : sized) EXPECT_GT(capacity, 0u);
  EXPECT_EQ(buffers.capture.pixels.size(), static_cast<std::size_t>(crop.w) * crop.h * 4);

  // The scene's frame is the capture crop: written over the sized capture buffer, then
  // analysed in the sized workspace, nothing grows, and the results are those of fresh
  // buffers.
  ASSERT_EQ(buffers.capture.pixels.size(), frame.pixels.size());
  EXPECT_EQ(buffers.capture.origin_x, frame.origin_x);
  EXPECT_EQ(buffers.capture.origin_y, frame.origin_y);
  EXPECT_EQ(buffers.capture.width, frame.width);
  EXPECT_EQ(buffers.capture.height, frame.height);
  std::copy(frame.pixels.begin(), frame.pixels.end(), buffers.capture.pixels.begin());
  buffers.capture.screen_width = frame.screen_width;
  buffers.capture.screen_height = frame.screen_height;
  const CompleteAnalysis reused = analyse_complete(buffers.capture, layout_list(), catalog, {}, buffers.matching);
  EXPECT_EQ(capacities(buffers), sized);
  expect_same_results(reused, fresh);

  // Every smaller pitch of the fit fits the same buffers.
  const std::vector<Rect> rects = {layout_rect(layout_list()[0], ui_scale(kSceneHeight)),
                                   layout_rect(layout_list()[1], ui_scale(kSceneHeight))};
  for (const PanelLayout& layout : layout_list()) {
    for (const double pitch : pitch_candidates(kSceneHeight, layout.pitch, 8.0)) {
      build_match_image(buffers.capture, rects, pitch, buffers.matching);
      EXPECT_EQ(capacities(buffers), sized) << pitch;
    }
  }
  EXPECT_TRUE(sized_analysis_buffers(Rect{}, layout_list(), kSceneHeight).capture.pixels.empty());
}

TEST(MaskHandOver, HandsBuffersOnlyToAnAnalysisWithoutItsOwn) {
  const Rect crop = capture_crop(kSceneWidth, kSceneHeight);
  MaskHandOver hand_over;
  AnalysisBuffers analysis;
  EXPECT_FALSE(hand_over.adopt_buffers_into(analysis));  // nothing delivered yet
  hand_over.deliver(sized_analysis_buffers(crop, layout_list(), kSceneHeight));
  EXPECT_TRUE(hand_over.adopt_buffers_into(analysis));
  EXPECT_EQ(analysis.capture.pixels.size(), static_cast<std::size_t>(crop.w) * crop.h * 4);
  EXPECT_FALSE(hand_over.adopt_buffers_into(analysis));  // handed over once

  // Buffers arriving after the analysis made its own are dropped; its own stay.
  AnalysisBuffers own;
  own.capture.pixels.assign(16, 7);
  hand_over.deliver(sized_analysis_buffers(crop, layout_list(), kSceneHeight));
  EXPECT_FALSE(hand_over.adopt_buffers_into(own));
  EXPECT_EQ(own.capture.pixels, std::vector<std::uint8_t>(16, 7));
  EXPECT_FALSE(hand_over.adopt_buffers_into(analysis));
}

}  // namespace
}  // namespace pickwise
