#include "analysis/mask_preparation.h"

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "capture/frame_crop.h"
#include "detect/icon_placements.h"
#include "detect/match_icon.h"
#include "detect/match_image.h"
#include "geometry/panel_fit.h"
#include "geometry/slot_grid.h"

namespace pickwise {
namespace {

// Masks handed over at once: few enough that the analysis soon sees the first ones.
constexpr std::size_t kBatch = 64;

// Refinement pitches of the layouts, the nominal pitches (the middle candidates) first;
// `nominal_count` receives how many of them lead the list.
std::vector<double> refined_pitches(const std::vector<PanelLayout>& layouts, std::uint64_t screen_height,
                                    std::size_t* nominal_count = nullptr) {
  std::vector<double> nominal;
  std::vector<double> others;
  for (const PanelLayout& layout : layouts) {
    const std::vector<double> candidates = pitch_candidates(screen_height, layout.pitch, 8.0);
    const double middle = candidates[candidates.size() / 2];
    for (const double p : candidates) {
      std::vector<double>& list = p == middle ? nominal : others;
      if (p > 0.0 && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    }
  }
  if (nominal_count) *nominal_count = nominal.size();
  for (const double p : others) {
    if (std::find(nominal.begin(), nominal.end(), p) == nominal.end()) nominal.push_back(p);
  }
  return nominal;
}

}  // namespace

std::vector<MaskSizeRequest> expected_mask_sizes(const ItemCatalog& catalog, const std::vector<PanelLayout>& layouts,
                                                 std::uint64_t screen_height) {
  std::vector<MaskSizeRequest> requests;
  std::size_t nominal_count = 0;
  std::vector<double> pitches = refined_pitches(layouts, screen_height, &nominal_count);
  // Only the nominal pitches: the game draws its panels at them, and the masks of every
  // other pitch would add half again (twice at some screen heights) to the memory held for
  // good. A fit settling elsewhere has its masks built when first needed.
  pitches.resize(nominal_count);
  if (pitches.empty()) return requests;

  // The match image is scaled by the first found panel's pitch; an item's square comes
  // from the pitch of its own panel.
  std::vector<std::pair<double, double>> pairs;
  for (const double scale_pitch : pitches) {
    for (const double panel_pitch : pitches) pairs.emplace_back(scale_pitch, panel_pitch);
  }
  std::vector<std::set<std::pair<std::uint32_t, std::uint32_t>>> seen(catalog.size());
  for (const auto& [scale_pitch, panel_pitch] : pairs) {
    const double f = kMatchCellPixels / scale_pitch;
    // A square of cw x ch cells in match-image pixels.
    const auto square = [f, pitch = panel_pitch](std::int32_t cells) {
      return static_cast<double>(item_side(cells, pitch)) * f;
    };
    // Same-size squares first; then those sharing one side (tried when no same-size
    // candidate is good enough).
    for (const bool one_off : {false, true}) {
      for (std::size_t i = 0; i < catalog.size(); ++i) {
        const CatalogItem& item = catalog[i];
        const auto cw = static_cast<std::int32_t>(item.cells_w);
        const auto ch = static_cast<std::int32_t>(item.cells_h);
        std::vector<std::pair<std::int32_t, std::int32_t>> squares;
        if (one_off) {
          squares = {{cw, 3 - ch}, {3 - cw, ch}};
        } else {
          squares = {{cw, ch}};
        }
        for (const auto& [sw, sh] : squares) {
          for (const double k : kScaleSteps) {
            const auto size = scaled_icon_size(item.icon.width, item.icon.height, square(sw), square(sh), k);
            if (seen[i].insert(size).second) requests.push_back(MaskSizeRequest{i, size.first, size.second});
          }
        }
      }
    }
  }
  return requests;
}

std::size_t expected_match_stride(const std::vector<PanelLayout>& layouts, std::uint64_t screen_height) {
  const std::vector<double> pitches = refined_pitches(layouts, screen_height);
  if (pitches.empty()) return 0;
  const double s = ui_scale(screen_height);
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  for (const PanelLayout& layout : layouts) {
    const Rect r = layout_rect(layout, s);
    left = std::min<std::int64_t>(left, r.x);
    right = std::max<std::int64_t>(right, std::int64_t{r.x} + r.w);
  }
  // The box grown by 8 pixels, as the match image crops it (the capture crop holds it).
  const std::int64_t width = right + 8 - std::max<std::int64_t>(0, left - 8);
  return std::size_t{match_image_width(width, pitches.front())} * 3;
}

std::size_t mask_footprint_bytes(const IconMask& mask) {
  // The mask and the cache's node around it.
  return mask_memory_bytes(mask) + 64;
}

PreparedMask prepared_mask(std::size_t item, std::pair<std::uint32_t, std::uint32_t> size, IconMask mask) {
  IconMaskCache holder;
  return PreparedMask{item, holder.extract(holder.emplace(size, std::move(mask)).first)};
}

AnalysisBuffers sized_analysis_buffers(const Rect& crop, const std::vector<PanelLayout>& layouts,
                                       std::uint64_t screen_height) {
  AnalysisBuffers buffers;
  if (crop.w <= 0 || crop.h <= 0) return buffers;
  // A black capture crop, as large as every frame's.
  buffers.capture.pixels.assign(static_cast<std::size_t>(crop.w) * static_cast<std::size_t>(crop.h) * 4, 0);
  describe_crop(crop, buffers.capture);
  buffers.capture.screen_height = screen_height;

  std::vector<double> pitches = refined_pitches(layouts, screen_height);
  if (pitches.empty()) return buffers;
  const double s = ui_scale(screen_height);
  std::vector<Rect> rects;
  for (const PanelLayout& layout : layouts) rects.push_back(layout_rect(layout, s));
  // The smallest pitch first: its match image is the largest, and the buffers keep their
  // size for the smaller ones. Then the nominal pitch, whose resampling weights the
  // analysis most likely needs.
  const double nominal = pitches.front();
  build_match_image(buffers.capture, rects, *std::min_element(pitches.begin(), pitches.end()), buffers.matching);
  build_match_image(buffers.capture, rects, nominal, buffers.matching);
  return buffers;
}

void MaskHandOver::deliver(AnalysisBuffers buffers) {
  std::lock_guard lock(mutex_);
  buffers_ = std::move(buffers);
}

bool MaskHandOver::adopt_buffers_into(AnalysisBuffers& buffers) {
  std::optional<AnalysisBuffers> ready;
  {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !buffers_) return false;
    ready.swap(buffers_);
  }
  if (buffers.capture.pixels.capacity() != 0) return false;  // the analysis made its own already
  buffers = std::move(*ready);
  return true;
}

void MaskHandOver::deliver(std::vector<PreparedMask> batch) {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) {
    waiting_ = std::move(batch);
  } else {
    waiting_.insert(waiting_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
  }
}

std::size_t MaskHandOver::adopt_into(ItemCatalog& catalog) {
  std::vector<PreparedMask> ready;
  {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return 0;
    ready.swap(waiting_);
  }
  std::size_t adopted = 0;
  for (PreparedMask& prepared : ready) {
    if (prepared.item >= catalog.size() || prepared.node.empty()) continue;
    adopted += catalog[prepared.item].masks.insert(std::move(prepared.node)).inserted ? 1 : 0;
  }
  return adopted;
}

std::vector<RgbaImage> take_icon_pixels(ItemCatalog& catalog) {
  std::vector<RgbaImage> taken(catalog.size());
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    RgbaImage& icon = catalog[i].icon;
    if (catalog[i].icon_file.empty() || icon.pixels.empty()) continue;
    taken[i].width = icon.width;
    taken[i].height = icon.height;
    taken[i].pixels = std::exchange(icon.pixels, {});
  }
  return taken;
}

std::size_t build_masks_ahead(const ItemCatalog& catalog, const std::vector<MaskSizeRequest>& requests,
                              std::size_t stride, MaskHandOver& hand_over, const std::atomic<bool>& stop,
                              std::size_t budget, std::vector<RgbaImage>* taken) {
  // The last request of each item: its taken icon goes after it.
  std::vector<std::size_t> last_request(catalog.size(), requests.size());
  for (std::size_t r = 0; r < requests.size(); ++r) {
    if (requests[r].item < catalog.size()) last_request[requests[r].item] = r;
  }
  const auto icon_of = [&](std::size_t item) -> const RgbaImage& {
    if (taken && item < taken->size() && !(*taken)[item].pixels.empty()) return (*taken)[item];
    return catalog[item].icon;
  };

  std::size_t built = 0;
  std::size_t bytes = 0;
  std::vector<PreparedMask> batch;
  for (std::size_t r = 0; r < requests.size(); ++r) {
    const MaskSizeRequest& request = requests[r];
    if (stop.load(std::memory_order_relaxed)) break;
    if (request.item >= catalog.size()) continue;
    IconMask mask = icon_mask_for_size(icon_of(request.item), request.tw, request.th);
    if (taken && request.item < taken->size() && last_request[request.item] == r) {
      std::vector<std::uint8_t>().swap((*taken)[request.item].pixels);
    }
    if (stride != 0) fit_mask_to_stride(mask, stride);
    const std::size_t size = mask_footprint_bytes(mask);
    if (bytes + size > budget) break;
    bytes += size;
    batch.push_back(prepared_mask(request.item, {request.tw, request.th}, std::move(mask)));
    ++built;
    if (batch.size() == kBatch) {
      hand_over.deliver(std::move(batch));
      batch.clear();
    }
  }
  if (!batch.empty()) hand_over.deliver(std::move(batch));
  return built;
}

MaskPreparer::MaskPreparer(ItemCatalog& catalog, std::vector<PanelLayout> layouts, const Rect& capture_crop,
                           std::uint64_t screen_height, std::shared_ptr<MaskHandOver> hand_over,
                           std::function<void()> on_start) {
  try {
    thread_ = std::thread([this, &catalog, icons = take_icon_pixels(catalog), layouts = std::move(layouts),
                           capture_crop, screen_height, hand_over = std::move(hand_over),
                           on_start = std::move(on_start)]() mutable {
      if (on_start) on_start();
      if (capture_crop.w > 0 && capture_crop.h > 0) {
        hand_over->deliver(sized_analysis_buffers(capture_crop, layouts, screen_height));
      }
      const std::vector<MaskSizeRequest> requests = expected_mask_sizes(catalog, layouts, screen_height);
      build_masks_ahead(catalog, requests, expected_match_stride(layouts, screen_height), *hand_over, stop_,
                        kMaskCacheBudget, &icons);
      icons = {};  // those not let go yet (the budget or a stop ended the building)
    });
  } catch (const std::system_error&) {
    // No thread: the analysis builds every mask when it first needs it, as it always can
    // (the icons taken out went with the lambda, and are decoded again).
  }
}

MaskPreparer::~MaskPreparer() {
  stop_ = true;
  wait();
}

void MaskPreparer::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace pickwise
