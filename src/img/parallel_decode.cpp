#include "img/parallel_decode.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace pickwise {
namespace {

// The WebP decoder allocates and frees its working memory (up to a few hundred KiB) for
// every image. The Windows heap hands the free space at its end back to the system, so
// working memory at the heap's end lands on freshly mapped pages at every image, and their
// page faults cost more than the decoding itself. This holds a row of blocks and, once
// opened, frees all but the last: the gap they leave below it, whatever else is allocated
// meanwhile, stays mapped for the decoders to reuse. The blocks are never written; each
// stays below the size from which the Windows heap gives a block a mapping of its own.
class DecoderHeapGap {
 public:
  explicit DecoderHeapGap(std::size_t threads) {
    // Room per thread for one image's working memory, its decoded pixels and resampling
    // buffer, and the small results made while decoding (which take from the gap too).
    constexpr std::size_t kBlockBytes = std::size_t{480} << 10;
    constexpr std::size_t kBlocksPerThread = 5;
    for (std::size_t i = 0; i < threads * kBlocksPerThread + 1; ++i) blocks_.emplace_back(new std::byte[kBlockBytes]);
  }

  // Frees all blocks but the last: call before decoding.
  void open() {
    if (!blocks_.empty()) blocks_.erase(blocks_.begin(), blocks_.end() - 1);
  }

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

}  // namespace

std::size_t prepare_on_threads(std::size_t count, unsigned threads,
                               const std::function<bool(std::size_t, DecodeWorkspace&)>& prepare) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  DecoderHeapGap gap(std::min<std::size_t>(threads, count));
  gap.open();
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_failure{count};

  auto work = [&] {
    DecodeWorkspace ws;
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count || i > first_failure.load(std::memory_order_relaxed)) return;
      if (!prepare(i, ws)) {
        std::size_t seen = first_failure.load(std::memory_order_relaxed);
        while (i < seen && !first_failure.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
      }
    }
  };

  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(threads, count);
  for (std::size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads only make the work slower
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return first_failure.load();
}

}  // namespace pickwise
