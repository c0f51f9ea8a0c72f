#include "img/parallel_decode.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace pickwise {

std::size_t prepare_on_threads(std::size_t count, unsigned threads,
                               const std::function<bool(std::size_t, DecodeWorkspace&)>& prepare) {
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

DecoderHeapGap::DecoderHeapGap(std::size_t threads) {
  // Room per thread for one image's working memory, its decoded pixels and resampling
  // buffer, and the small results made while decoding (which take from the gap too).
  constexpr std::size_t kBlockBytes = std::size_t{480} << 10;
  constexpr std::size_t kBlocksPerThread = 5;
  for (std::size_t i = 0; i < threads * kBlocksPerThread + 1; ++i) blocks_.emplace_back(new std::byte[kBlockBytes]);
}

void DecoderHeapGap::open() {
  if (!blocks_.empty()) blocks_.erase(blocks_.begin(), blocks_.end() - 1);
}

}  // namespace pickwise
