#pragma once
// The correlation of an icon mask with the match image at one placement.
//
// Precision: the score is dot / (sqrt(var) * norm) in double precision, with
// dot = the sum over the 3n (mask value, pixel value) pairs of the single-precision
// centred mask value times the 8-bit pixel value, summed in double in mask order
// (rows top to bottom, pixels left to right, R, G, B); S1 and S2 are exact integer sums
// and var = S2 - S1 * S1 / (3n). For masks where that double sum is exact whatever the
// order (IconMask::exact_dot, nearly all icons) the dot is computed in integers from
// sum(v * I), S1 and a few rounding corrections and gives the very same bits; other
// masks (nearly black icons) are summed in mask order.
#include <cstddef>
#include <cstdint>
#include <span>

#include "mask/icon_mask.h"
#include "detect/match_image.h"

namespace pickwise {

// The score of the mask with its top-left pixel at (px, py) of the match image: -1 when
// the mask has fewer than 20 opaque pixels, when it does not lie wholly inside the
// image, or when the image under it or the mask is flat; else the Pearson correlation.
double placement_score(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py);

// Where a mask's top-left pixel is placed on the match image.
struct Placement {
  std::int64_t px = 0;
  std::int64_t py = 0;
};

// Placements of one mask scored together by placement_scores: the mask's data is read
// once for all of them.
inline constexpr std::size_t kPlacementBatch = 4;

// The score at each placement, as placement_score gives it (`scores` as long as
// `placements`).
void placement_scores(const MatchImage& match, const IconMask& mask, std::span<const Placement> placements,
                      std::span<double> scores);

// The same score computed straight from the definition (value by value, in double);
// slow, for checking the fast path.
double placement_score_reference(const MatchImage& match, const IconMask& mask, std::int64_t px, std::int64_t py);

// Asks the processor to bring the mask's data into its caches ahead of its scores (a
// hint: nothing else changes).
void prefetch_mask(const IconMask& mask);

// The kernel in use on this processor: "scalar", "sse2", "avx2", "avx-vnni" or
// "avx512-vnni".
const char* placement_score_kernel();

}  // namespace pickwise
