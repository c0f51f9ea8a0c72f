#include "geometry/line_tables.h"

#include <algorithm>
#include <limits>

#include "base/cpu_features.h"

namespace pickwise::line_tables {

namespace {

using line_hits::RidgeOffsets;
using line_hits::ScreenSize;
using line_hits::Segment;

// Per visited pixel, one 32-bit word: bit o - 1 when the pixel is brighter by 8 than its
// neighbour o pixels before it (o = 1 ... line), bit line + o - 1 for the neighbour o
// pixels after it, and bit 30 + c when it matches reference colour c. The tables count
// lines up to 14 pixels wide (the fit's largest scale, 7) and at most two colours;
// beyond that every score is walked.
constexpr int kColourBit = 30;
constexpr std::int64_t kMaxLine = 14;
constexpr std::size_t kMaxColours = 2;

std::uint32_t ridge_mask(const RidgeOffsets& k, std::int64_t line) {
  return (1u << (-k.before - 1)) | (1u << (line + k.after - 1));
}

std::vector<std::uint32_t> ridge_masks(const std::vector<RidgeOffsets>& kinds, std::int64_t line) {
  std::vector<std::uint32_t> masks;
  masks.reserve(kinds.size());
  for (const RidgeOffsets& k : kinds) masks.push_back(ridge_mask(k, line));
  return masks;
}

// Integer luma and colour bits of n consecutive pixels, and ridge bits. The 4-byte
// layouts get loops with the channel positions fixed, which the compiler turns into vector
// code; each loop is built twice, for the baseline and for AVX2 (chosen at run time), with
// the same integer results.
#if defined(__GNUC__) && defined(__x86_64__)
#define PICKWISE_AVX2_SPANS 1
#define PICKWISE_SPAN_LOOP [[gnu::always_inline]] inline
#else
#define PICKWISE_SPAN_LOOP inline
#endif

template <int R, int B>
PICKWISE_SPAN_LOOP void luma_loop(const std::uint8_t* p, std::size_t n, std::int32_t* out) {
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = 299 * static_cast<std::int32_t>(p[4 * i + R]) + 587 * static_cast<std::int32_t>(p[4 * i + 1]) +
             114 * static_cast<std::int32_t>(p[4 * i + B]);
  }
}

template <int R, int B>
PICKWISE_SPAN_LOOP void colour_loop(const std::uint8_t* p, std::size_t n, Rgb c, std::uint32_t bit,
                                    std::uint32_t* bits) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t dr = static_cast<std::int32_t>(p[4 * i + R]) - c.r;
    const std::int32_t dg = static_cast<std::int32_t>(p[4 * i + 1]) - c.g;
    const std::int32_t db = static_cast<std::int32_t>(p[4 * i + B]) - c.b;
    const std::int32_t d = (dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db);
    bits[i] |= d < 14 ? bit : 0u;
  }
}

// Sets `bit` where here - other > 8000; returns whether some difference is exactly 8000.
PICKWISE_SPAN_LOOP bool ridge_loop(const std::int32_t* here, const std::int32_t* other, std::size_t n,
                                   std::uint32_t bit, std::uint32_t* bits) {
  std::uint32_t ties = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t d = here[i] - other[i] - 8000;
    bits[i] |= static_cast<std::uint32_t>(d > 0) * bit;
    ties |= static_cast<std::uint32_t>(d == 0);
  }
  return ties != 0;
}

#ifdef PICKWISE_AVX2_SPANS
template <int R, int B>
__attribute__((target("avx2"))) void luma_avx2(const std::uint8_t* p, std::size_t n, std::int32_t* out) {
  luma_loop<R, B>(p, n, out);
}
template <int R, int B>
__attribute__((target("avx2"))) void colour_avx2(const std::uint8_t* p, std::size_t n, Rgb c, std::uint32_t bit,
                                                 std::uint32_t* bits) {
  colour_loop<R, B>(p, n, c, bit, bits);
}
__attribute__((target("avx2"))) bool ridge_avx2(const std::int32_t* here, const std::int32_t* other, std::size_t n,
                                                std::uint32_t bit, std::uint32_t* bits) {
  return ridge_loop(here, other, n, bit, bits);
}
#endif

template <int R, int B>
void luma_span4(const std::uint8_t* p, std::size_t n, std::int32_t* out) {
#ifdef PICKWISE_AVX2_SPANS
  if (cpu_has_avx2()) return luma_avx2<R, B>(p, n, out);
#endif
  luma_loop<R, B>(p, n, out);
}

template <int R, int B>
void colour_span4(const std::uint8_t* p, std::size_t n, Rgb c, std::uint32_t bit, std::uint32_t* bits) {
#ifdef PICKWISE_AVX2_SPANS
  if (cpu_has_avx2()) return colour_avx2<R, B>(p, n, c, bit, bits);
#endif
  colour_loop<R, B>(p, n, c, bit, bits);
}

void luma_span(const FrameView& view, const std::uint8_t* p, std::size_t n, std::int32_t* out) {
  if (view.bytes_per_pixel() == 4 && view.red_offset() == 2) return luma_span4<2, 0>(p, n, out);
  if (view.bytes_per_pixel() == 4 && view.red_offset() == 0) return luma_span4<0, 2>(p, n, out);
  const std::int64_t bpp = view.bytes_per_pixel();
  for (std::size_t i = 0; i < n; ++i, p += bpp) out[i] = line_hits::int_luma(view, p);
}

// Colour bits of n consecutive pixels (replacing what `bits` held).
void colour_span(const FrameView& view, const std::uint8_t* p, std::size_t n, const std::vector<Rgb>& colours,
                 std::uint32_t* bits) {
  std::fill(bits, bits + n, 0u);
  for (std::size_t c = 0; c < colours.size(); ++c) {
    const std::uint32_t bit = 1u << (kColourBit + c);
    if (view.bytes_per_pixel() == 4 && view.red_offset() == 2) {
      colour_span4<2, 0>(p, n, colours[c], bit, bits);
    } else if (view.bytes_per_pixel() == 4 && view.red_offset() == 0) {
      colour_span4<0, 2>(p, n, colours[c], bit, bits);
    } else {
      const std::int64_t bpp = view.bytes_per_pixel();
      const std::uint8_t* q = p;
      for (std::size_t i = 0; i < n; ++i, q += bpp) bits[i] |= view.distance(q, colours[c]) < 14 ? bit : 0u;
    }
  }
}

// Sets `bit` where the pixel is brighter by 8 than its neighbour (luma `other`, bytes
// `offset` away): decided on integer luma, exact ties settled by the double test. Pixel i
// lies `pixel_step` bytes after pixel i - 1 in `row`.
void ridge_span(const FrameView& view, const std::int32_t* here, const std::int32_t* other, const std::uint8_t* row,
                std::int64_t pixel_step, std::int64_t offset, std::size_t n, std::uint32_t bit, std::uint32_t* bits) {
#ifdef PICKWISE_AVX2_SPANS
  const bool ties = cpu_has_avx2() ? ridge_avx2(here, other, n, bit, bits) : ridge_loop(here, other, n, bit, bits);
#else
  const bool ties = ridge_loop(here, other, n, bit, bits);
#endif
  if (!ties) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (here[i] - other[i] != 8000) continue;
    const std::uint8_t* p = row + static_cast<std::int64_t>(i) * pixel_step;
    if (line_hits::brighter_by_8(view, p, p + offset)) bits[i] |= bit;
  }
}

// Adds one visited point's hits for colour c to hits[0 .. kinds).
void add_hits(std::uint32_t bits, std::size_t c, const std::vector<std::uint32_t>& masks, std::int32_t* hits) {
  if (bits & (1u << (kColourBit + c))) {
    for (std::size_t k = 0; k < masks.size(); ++k) ++hits[k];
    return;
  }
  for (std::size_t k = 0; k < masks.size(); ++k) hits[k] += (bits & masks[k]) == masks[k];
}

// The counted columns of a row that hold any bit, split by their index modulo `apart`
// (the index step of every walk): most columns hold nothing, and the walks, which overlap
// one another, then visit only the others.
class MarkedColumns {
 public:
  explicit MarkedColumns(std::size_t apart) : lists_(std::max<std::size_t>(apart, 1)) {}

  void collect(const std::uint32_t* bits, std::size_t width) {
    const std::size_t apart = lists_.size();
    for (std::size_t r = 0; r < apart; ++r) {
      std::vector<std::uint32_t>& list = lists_[r];
      list.resize(width / apart + 1);
      std::size_t n = 0;
      for (std::size_t i = r; i < width; i += apart) {
        list[n] = static_cast<std::uint32_t>(i);  // kept only where the column holds a bit
        n += bits[i] != 0;
      }
      list.resize(n);
    }
  }

  // Adds the hits for colour c of the points first, first + stride, ... (count of them).
  void add_walk_hits(const std::uint32_t* bits, std::size_t first, std::int64_t stride, std::int64_t count,
                     std::size_t c, const std::vector<std::uint32_t>& masks, std::int32_t* hits) const {
    if (count <= 0) return;
    const auto last = static_cast<std::size_t>(static_cast<std::int64_t>(first) + (count - 1) * stride);
    const std::size_t lo = std::min(first, last);
    const std::size_t hi = std::max(first, last);
    const std::vector<std::uint32_t>& list = lists_[lo % lists_.size()];
    for (auto it = std::lower_bound(list.begin(), list.end(), lo); it != list.end() && *it <= hi; ++it) {
      add_hits(bits[*it], c, masks, hits);
    }
  }

 private:
  std::vector<std::vector<std::uint32_t>> lists_;
};

// The indices i = first, first + step, ... (count of them) of a walk of n points from
// `start` in direction dir whose coordinate lies in [lo, hi].
struct Kept {
  std::int64_t first = 0;
  std::int64_t count = 0;
};
Kept kept_indices(std::int64_t start, std::int64_t dir, std::int64_t n, std::int64_t step, std::int64_t lo,
                  std::int64_t hi) {
  std::int64_t lo_i = 0;
  std::int64_t hi_i = n - 1;
  line_hits::detail::clip_indices(start, dir, lo, hi, lo_i, hi_i);
  Kept k;
  if (lo_i > hi_i) return k;
  k.first = (lo_i + step - 1) / step * step;
  if (k.first > hi_i) return k;
  k.count = (hi_i - k.first) / step + 1;
  return k;
}

// Hits of one segment under one kind, straight from the frame.
double walk_score(const FrameView& view, ScreenSize screen, const Segment& seg, std::int64_t step, Rgb ref,
                  const RidgeOffsets& kind) {
  if (step < 1) return 0.0;
  const std::vector<RidgeOffsets> one{kind};
  std::int64_t ridge_hits = 0;
  const std::int64_t colour = line_hits::count_hits(view, screen, seg, step, ref, one, &ridge_hits);
  return line_hits::score_of(step, colour + ridge_hits, line_hits::point_count(seg));
}

}  // namespace

std::vector<RidgeOffsets> band_kinds(std::int64_t line) {
  std::vector<RidgeOffsets> kinds;
  kinds.reserve(static_cast<std::size_t>(line + 1));
  for (std::int64_t j = 0; j < line; ++j) kinds.push_back(RidgeOffsets{-1 - j, line - j});
  kinds.push_back(RidgeOffsets{-1, 1});
  return kinds;
}

ColumnTable::ColumnTable(const FrameView& view, ScreenSize screen, std::int64_t from, std::int64_t to,
                         std::int64_t step, const std::vector<Rgb>& colours, std::int64_t line, std::int64_t first,
                         const std::vector<std::uint8_t>& wanted)
    : view_(view),
      screen_(screen),
      from_(from),
      to_(to),
      step_(step),
      colours_(colours),
      kinds_(band_kinds(line)),
      first_(first),
      wanted_(wanted),
      n_((to > from ? to - from : from - to) + 1) {
  const std::size_t K = kinds_.size();
  const std::size_t W = wanted_.size();
  hits_.assign(colours_.size() * W * K, 0);
  if (step < 1 || colours_.size() > kMaxColours || line < 1 || line > kMaxLine) return;
  counted_ = true;
  if (view.empty() || W == 0) return;

  const std::vector<std::uint32_t> masks = ridge_masks(kinds_, line);
  const std::int64_t dy = to > from ? 1 : (to < from ? -1 : 0);
  const Kept rows = kept_indices(from, dy, n_, step, 2, screen.height - 3);

  // The columns this table counts: wanted, kept by the screen rule and inside the region.
  std::vector<std::int64_t> columns;
  for (std::size_t i = 0; i < W; ++i) {
    const std::int64_t x = first + static_cast<std::int64_t>(i);
    if (wanted_[i] && x > 1 && x < screen.width - 2 && x >= view.left() && x < view.right()) columns.push_back(x);
  }
  if (columns.empty()) return;

  // Luma of one row, for the counted columns and their neighbours up to `line` away, and
  // the bits of every column of the counted ones' span (vector code over the span costs
  // less than a walk over the counted columns alone).
  const std::int64_t cx0 = columns.front();
  const auto span = static_cast<std::size_t>(columns.back() - cx0 + 1);
  const std::int64_t lx0 = std::max(cx0 - line, view.left());
  const std::int64_t lx1 = std::min(columns.back() + line, view.right() - 1);
  std::vector<std::int32_t> luma(static_cast<std::size_t>(lx1 - lx0 + 1));
  std::vector<std::uint32_t> bits(span);
  const std::int64_t bpp = view.bytes_per_pixel();

  for (std::int64_t r = 0; r < rows.count; ++r) {
    const std::int64_t y = from + dy * (rows.first + r * step);
    if (y < view.top() || y >= view.bottom()) continue;
    luma_span(view, view.at(lx0, y), luma.size(), luma.data());
    const std::uint8_t* row = view.at(cx0, y);
    colour_span(view, row, span, colours_, bits.data());
    const std::int32_t* here = luma.data() + (cx0 - lx0);
    for (std::int64_t o = 1; o <= line; ++o) {
      // Columns whose neighbour o before (after) lies in the region.
      const auto i0 = static_cast<std::size_t>(std::clamp<std::int64_t>(view.left() + o - cx0, 0, span));
      const auto i1 = static_cast<std::size_t>(std::clamp<std::int64_t>(view.right() - o - cx0, 0, span));
      if (i0 < span) {
        ridge_span(view, here + i0, here + i0 - o, row + static_cast<std::int64_t>(i0) * bpp, bpp, -o * bpp,
                   span - i0, 1u << (o - 1), bits.data() + i0);
      }
      if (i1 > 0) ridge_span(view, here, here + o, row, bpp, o * bpp, i1, 1u << (line + o - 1), bits.data());
    }
    for (const std::int64_t x : columns) {
      const std::uint32_t b = bits[static_cast<std::size_t>(x - cx0)];
      if (b == 0) continue;
      const std::size_t i = static_cast<std::size_t>(x - first);
      for (std::size_t c = 0; c < colours_.size(); ++c) add_hits(b, c, masks, &hits_[(c * W + i) * K]);
    }
  }
}

double ColumnTable::score(std::size_t colour, std::int64_t x, std::size_t kind) const {
  if (colour >= colours_.size() || kind >= kinds_.size()) return 0.0;
  const std::int64_t i = x - first_;
  if (counted_ && i >= 0 && i < static_cast<std::int64_t>(wanted_.size()) && wanted_[static_cast<std::size_t>(i)]) {
    const std::size_t at = (colour * wanted_.size() + static_cast<std::size_t>(i)) * kinds_.size() + kind;
    return line_hits::score_of(step_, hits_[at], n_);
  }
  return walk_score(view_, screen_, Segment{x, from_, x, to_}, step_, colours_[colour], kinds_[kind]);
}

RowTable::RowTable(const FrameView& view, ScreenSize screen, std::vector<Family> families, std::int64_t step,
                   const std::vector<Rgb>& colours, std::int64_t line, std::int64_t y_lo, std::int64_t y_hi)
    : view_(view),
      screen_(screen),
      families_(std::move(families)),
      step_(step),
      colours_(colours),
      kinds_(band_kinds(line)),
      y_lo_(y_lo),
      y_hi_(std::max(y_lo - 1, y_hi)) {
  const std::size_t K = kinds_.size();
  const std::size_t C = colours_.size();
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  slot_of_.assign(families_.size() * C, kNone);
  std::size_t slots = 0;
  for (std::size_t f = 0; f < families_.size(); ++f) {
    for (const std::size_t c : families_[f].colours) {
      if (c < C && slot_of_[f * C + c] == kNone) slot_of_[f * C + c] = slots++;
    }
  }
  const auto rows = static_cast<std::size_t>(y_hi_ - y_lo_ + 1);
  hits_.assign(slots * rows * K, 0);
  if (step < 1 || C > kMaxColours || line < 1 || line > kMaxLine) return;
  counted_ = true;
  if (view.empty() || rows == 0) return;

  const std::vector<std::uint32_t> masks = ridge_masks(kinds_, line);

  // Each family's points along x (the screen rule on x; rows are checked one by one),
  // and the columns any of them visits inside the region.
  struct Walk {
    std::int64_t x = 0;   // first visited column
    std::int64_t dx = 0;  // column step between visited points
    std::int64_t count = 0;
  };
  std::vector<Walk> walks(families_.size());
  std::int64_t cx0 = std::numeric_limits<std::int64_t>::max();
  std::int64_t cx1 = std::numeric_limits<std::int64_t>::min();
  for (std::size_t f = 0; f < families_.size(); ++f) {
    const Family& fam = families_[f];
    const std::int64_t dir = fam.to > fam.from ? 1 : (fam.to < fam.from ? -1 : 0);
    const std::int64_t n = (fam.to > fam.from ? fam.to - fam.from : fam.from - fam.to) + 1;
    const Kept kept = kept_indices(fam.from, dir, n, step, 2, screen.width - 3);
    Walk& w = walks[f];
    w = Walk{fam.from + dir * kept.first, dir * step, kept.count};
    if (w.count == 0) continue;
    // Only the points inside the region are read: narrow the walk to them.
    const std::int64_t last = w.x + (w.count - 1) * w.dx;
    const std::int64_t lo = std::min(w.x, last);
    const std::int64_t hi = std::max(w.x, last);
    const std::int64_t a = std::max(lo, view.left());
    const std::int64_t b = std::min(hi, view.right() - 1);
    if (a > b) {
      w.count = 0;
      continue;
    }
    const std::int64_t stride = w.dx < 0 ? -w.dx : (w.dx > 0 ? w.dx : 1);
    // Points of the walk within [a, b]: offsets from its low end that are multiples of the stride.
    const std::int64_t first_in = lo + (a - lo + stride - 1) / stride * stride;
    const std::int64_t last_in = lo + (b - lo) / stride * stride;
    if (first_in > last_in) {
      w.count = 0;
      continue;
    }
    const std::int64_t inside = (last_in - first_in) / stride + 1;
    w.x = w.dx < 0 ? last_in : first_in;
    w.count = w.dx == 0 ? 1 : inside;
    cx0 = std::min(cx0, first_in);
    cx1 = std::max(cx1, last_in);
  }
  if (cx0 > cx1) return;

  // The walks visit few of the step's phases (the fit's families nearly always start on
  // the same column or two modulo the step): only their columns are counted, each phase's
  // columns side by side in a block of their own.
  struct Phase {
    std::int64_t offset = 0;  // first column - cx0
    std::size_t start = 0;    // first index in the counted columns
    std::size_t count = 0;
  };
  std::vector<Phase> phases;
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(step), 0);
  for (const Walk& w : walks) {
    if (w.count > 0) visited[static_cast<std::size_t>((w.x - cx0) % step)] = 1;
  }
  const auto visited_phases = static_cast<std::int64_t>(std::count(visited.begin(), visited.end(), 1));
  const std::int64_t cs = visited_phases < step ? step : 1;  // columns apart within a phase
  std::size_t width = 0;  // counted columns
  for (std::int64_t d = 0; d < cs; ++d) {
    if (cs > 1 && !visited[static_cast<std::size_t>(d)]) continue;
    if (cx0 + d > cx1) continue;
    const auto count = static_cast<std::size_t>((cx1 - cx0 - d) / cs + 1);
    phases.push_back(Phase{d, width, count});
    width += count;
  }
  auto index_of = [&](std::int64_t x) {
    for (const Phase& ph : phases) {
      if ((x - cx0 - ph.offset) % cs == 0) return ph.start + static_cast<std::size_t>((x - cx0 - ph.offset) / cs);
    }
    return std::size_t{0};  // not reached: every walk's phase has a block
  };

  // Luma of the rows y - line ... y + line over the counted columns, in a ring of rows.
  // Over a whole span first (vector code), then picked out phase by phase.
  const auto span = static_cast<std::size_t>(cx1 - cx0 + 1);
  const auto ring_rows = static_cast<std::size_t>(2 * line + 1);
  std::vector<std::int32_t> ring(ring_rows * width);
  std::vector<std::int64_t> ring_holds(ring_rows, std::numeric_limits<std::int64_t>::min());
  std::vector<std::int32_t> span_luma(cs > 1 ? span : 0);
  std::vector<std::uint32_t> span_bits(cs > 1 ? span : 0);
  const auto pick = [&](const auto* from, auto* to) {
    for (const Phase& ph : phases) {
      const auto* p = from + ph.offset;
      for (std::size_t i = 0; i < ph.count; ++i) to[ph.start + i] = p[i * static_cast<std::size_t>(cs)];
    }
  };
  auto luma_row = [&](std::int64_t y) -> const std::int32_t* {
    const auto r = static_cast<std::int64_t>(ring_rows);
    const auto slot = static_cast<std::size_t>(((y % r) + r) % r);
    std::int32_t* out = ring.data() + slot * width;
    if (ring_holds[slot] != y) {
      if (cs == 1) {
        luma_span(view, view.at(cx0, y), width, out);
      } else {
        luma_span(view, view.at(cx0, y), span, span_luma.data());
        pick(span_luma.data(), out);
      }
      ring_holds[slot] = y;
    }
    return out;
  };
  std::vector<std::uint32_t> bits(width);
  // Every walk steps by the same number of counted columns: 1 when each phase's columns lie
  // side by side, else the step.
  MarkedColumns marked(static_cast<std::size_t>(step / cs));
  const std::int64_t bpp = view.bytes_per_pixel();
  const std::int64_t row_bytes = view.width() * bpp;

  for (std::int64_t y = y_lo_; y <= y_hi_; ++y) {
    if (!(y > 1 && y < screen.height - 2) || y < view.top() || y >= view.bottom()) continue;
    const std::uint8_t* row = view.at(cx0, y);
    if (cs == 1) {
      colour_span(view, row, width, colours_, bits.data());
    } else {
      colour_span(view, row, span, colours_, span_bits.data());
      pick(span_bits.data(), bits.data());
    }
    const std::int32_t* here = luma_row(y);
    for (std::int64_t o = 1; o <= line; ++o) {
      for (const std::int64_t offset : {-o, o}) {
        if (y + offset < view.top() || y + offset >= view.bottom()) continue;
        const std::int32_t* other = luma_row(y + offset);
        const std::uint32_t bit = offset < 0 ? 1u << (o - 1) : 1u << (line + o - 1);
        for (const Phase& ph : phases) {
          ridge_span(view, here + ph.start, other + ph.start, row + ph.offset * bpp, cs * bpp, offset * row_bytes,
                     ph.count, bit, bits.data() + ph.start);
        }
      }
    }
    const auto r = static_cast<std::size_t>(y - y_lo_);
    marked.collect(bits.data(), width);
    for (std::size_t f = 0; f < families_.size(); ++f) {
      const Walk& w = walks[f];
      if (w.count == 0) continue;
      for (const std::size_t c : families_[f].colours) {
        if (c >= C) continue;
        std::int32_t* h = &hits_[(slot_of_[f * C + c] * rows + r) * K];
        marked.add_walk_hits(bits.data(), index_of(w.x), w.dx / cs, w.count, c, masks, h);
      }
    }
  }
}

double RowTable::score(std::size_t family, std::size_t colour, std::int64_t y, std::size_t kind) const {
  if (family >= families_.size() || colour >= colours_.size() || kind >= kinds_.size()) return 0.0;
  const Family& fam = families_[family];
  const std::int64_t n = (fam.to > fam.from ? fam.to - fam.from : fam.from - fam.to) + 1;
  const std::size_t C = colours_.size();
  if (counted_ && y >= y_lo_ && y <= y_hi_ && slot_of_[family * C + colour] != std::numeric_limits<std::size_t>::max()) {
    const auto rows = static_cast<std::size_t>(y_hi_ - y_lo_ + 1);
    const std::size_t at =
        (slot_of_[family * C + colour] * rows + static_cast<std::size_t>(y - y_lo_)) * kinds_.size() + kind;
    return line_hits::score_of(step_, hits_[at], n);
  }
  return walk_score(view_, screen_, Segment{fam.from, y, fam.to, y}, step_, colours_[colour], kinds_[kind]);
}

}  // namespace pickwise::line_tables
