#pragma once
// Decoding many pack images at once: on worker threads, each with buffers it reuses from
// image to image, and with the decoders' working memory kept on pages already mapped.
#include <cstddef>
#include <functional>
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
// calling one included; 0: the hardware concurrency) taking indices in turn, each thread
// with its own workspace, the decoders' working memory kept on mapped pages.
// `prepare` returns false for a failure. Returns the first failing index, or count; every
// index before it was prepared, whatever the scheduling (indices after a failure already
// found may be skipped).
std::size_t prepare_on_threads(std::size_t count, unsigned threads,
                               const std::function<bool(std::size_t, DecodeWorkspace&)>& prepare);

}  // namespace pickwise
