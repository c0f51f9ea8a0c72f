#pragma once
// Icon masks and analysis buffers built ahead of need. The first analysis after start-up
// would otherwise build the masks of nearly every catalog item (hundreds of milliseconds)
// and allocate its large buffers (their fresh pages cost a fault each, and far more under
// the Windows heap); the sizes it will ask for follow from the screen size alone, so a
// background thread builds them while the program waits out its first analysis period,
// and hands them over to the analysis, which adopts them at its next frame. The builder
// never takes the analysis lock: it only reads the icons, which never change.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data/catalog.h"
#include "mask/icon_mask.h"
#include "detect/match_image.h"
#include "geometry/panel_layout.h"
#include "img/frame_image.h"

namespace pickwise {

// What the masks built ahead may hold at most: the mask caches' memory budget.
inline constexpr std::size_t kMaskCacheBudget = std::size_t{64} << 20;

struct MaskSizeRequest {
  std::size_t item = 0;  // catalog index
  std::uint32_t tw = 0;
  std::uint32_t th = 0;
  bool operator==(const MaskSizeRequest&) const = default;
};

// The mask sizes the matcher asks of the catalog's items on a screen of this height when
// the panels lie at the layouts' nominal pitch, most needed first: each item in squares of
// its own footprint, then in the squares sharing one side with it. Each (item, size) once.
std::vector<MaskSizeRequest> expected_mask_sizes(const ItemCatalog& catalog, const std::vector<PanelLayout>& layouts,
                                                 std::uint64_t screen_height);

// The row length in bytes of the match image of both panels at the layouts' nominal
// pitch: the masks' offsets are prepared for it ahead too.
std::size_t expected_match_stride(const std::vector<PanelLayout>& layouts, std::uint64_t screen_height);

// Memory a mask will hold once the matcher prepared its offsets for a match image.
std::size_t mask_footprint_bytes(const IconMask& mask);

// A built mask in the node of a mask cache, keyed by its size: the builder allocates the
// node, and adopting it into the catalog's cache only links it in.
struct PreparedMask {
  std::size_t item = 0;
  IconMaskCache::node_type node;
};
PreparedMask prepared_mask(std::size_t item, std::pair<std::uint32_t, std::uint32_t> size, IconMask mask);

// The large buffers of an analysis, kept from one analysis to the next (results never
// depend on what they held before).
struct AnalysisBuffers {
  FrameImage capture;       // the capture crop of the frame in hand
  MatchWorkspace matching;  // the match image and what building it needs
};

// Buffers sized for the analyses of a screen, each page written once: the pixels of the
// capture crop, and what building the match image of both panels needs at the smallest
// pitch the refined fit may settle on (the largest image), then at the nominal one. An
// empty crop gives empty buffers.
AnalysisBuffers sized_analysis_buffers(const Rect& crop, const std::vector<PanelLayout>& layouts,
                                       std::uint64_t screen_height);

// Built masks and buffers on their way from the builder to the analysis, behind a lock of
// their own that each side holds only to move a list.
class MaskHandOver {
 public:
  void deliver(std::vector<PreparedMask> batch);
  void deliver(AnalysisBuffers buffers);

  // Moves the masks waiting into the catalog's caches (a size already cached keeps its
  // mask). Never waits: while the builder is delivering, its batch waits for the next call.
  // Returns the number of masks adopted.
  std::size_t adopt_into(ItemCatalog& catalog);

  // Hands the buffers delivered over to `buffers` when these have never held a capture
  // (otherwise they are dropped). Never waits. Returns whether they were handed over.
  bool adopt_buffers_into(AnalysisBuffers& buffers);

 private:
  std::mutex mutex_;
  std::vector<PreparedMask> waiting_;
  std::optional<AnalysisBuffers> buffers_;
};

// The icons of the catalog's items that can decode theirs again (item_icon), taken out of
// the catalog (an empty image for the others): the builder lets each go after its item's
// last mask, so that icons and masks are not all held at once.
std::vector<RgbaImage> take_icon_pixels(ItemCatalog& catalog);

// Builds the requested masks in order, with their offsets for match images of `stride`
// bytes a row (0: left to the matcher), and delivers them in batches; stops when `stop`
// is set or before the masks built would pass `budget` bytes. Returns the masks built.
// An item's icon is read from `taken` when it holds pixels there (and let go after the
// item's last request), else from the catalog.
std::size_t build_masks_ahead(const ItemCatalog& catalog, const std::vector<MaskSizeRequest>& requests,
                              std::size_t stride, MaskHandOver& hand_over, const std::atomic<bool>& stop,
                              std::size_t budget = kMaskCacheBudget, std::vector<RgbaImage>* taken = nullptr);

// The builder's thread: first the buffers for this capture crop, then the masks. The
// catalog must outlive it; the analysis may use the catalog meanwhile (masks are only
// adopted through the hand-over, and the icons taken out are decoded again by item_icon).
class MaskPreparer {
 public:
  // Takes the icons it builds from out of the catalog (take_icon_pixels) before it returns.
  // `on_start` runs first on the new thread (the program lowers its priority there).
  MaskPreparer(ItemCatalog& catalog, std::vector<PanelLayout> layouts, const Rect& capture_crop,
               std::uint64_t screen_height, std::shared_ptr<MaskHandOver> hand_over,
               std::function<void()> on_start = {});
  ~MaskPreparer();  // stops building and waits for the thread
  MaskPreparer(const MaskPreparer&) = delete;
  MaskPreparer& operator=(const MaskPreparer&) = delete;

  // Waits until every mask is built (tools and benchmarks).
  void wait();

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pickwise
