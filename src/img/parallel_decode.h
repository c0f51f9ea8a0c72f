#pragma once
// Decoding many pack images at once: on worker threads, each with buffers it reuses from
// image to image, and with the decoders' working memory kept on pages already mapped.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "img/resample.h"
#include "img/rgba_image.h"

namespace pickwise {

// Buffers one decoding thread reuses from image to image.
struct DecodeWorkspace {
  RgbaImage decoded;
  ResampleWorkspace resampling;
};

// Calls `prepare(i, workspace)` for every i in [0, count) on up to `threads` threads (the
// calling one included) taking indices in turn, each thread with its own workspace.
// `prepare` returns false for a failure. Returns the first failing index, or count; every
// index before it was prepared, whatever the scheduling (indices after a failure already
// found may be skipped).
std::size_t prepare_on_threads(std::size_t count, unsigned threads,
                               const std::function<bool(std::size_t, DecodeWorkspace&)>& prepare);

// The WebP decoder allocates and frees its working memory (up to a few hundred KiB) for
// every image. The Windows heap hands the free space at its end back to the system, so
// working memory at the heap's end lands on freshly mapped pages at every image, and their
// page faults cost more than the decoding itself. This holds a row of blocks and, once
// opened, frees all but the last: the gap they leave below it, whatever else is allocated
// meanwhile, stays mapped for the decoders to reuse. The blocks are never written; each
// stays below the size from which the Windows heap gives a block a mapping of its own.
class DecoderHeapGap {
 public:
  explicit DecoderHeapGap(std::size_t threads);
  // Frees all blocks but the last: call before decoding.
  void open();

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

}  // namespace pickwise
