#pragma once
// The line scores a panel fit asks for, counted in one sweep over the frame instead of
// one walk per segment. A fit scores the same segments many times (neighbouring offsets
// share columns, neighbouring row candidates share rows, every pitch and colour candidate
// scans the same pixels, and each segment is asked for under several ridge offsets);
// the tables visit each pixel once per row, with the luma of a row computed once, and
// keep hit counts small enough to stay in cache. Every score equals what line_score
// returns for the same segment, reference colour and ridge offsets.
#include <cstdint>
#include <vector>

#include "geometry/line_hits.h"
#include "img/frame_view.h"

namespace pickwise::line_tables {

// The ridge kinds of a band `line` pixels wide: kind j (0 <= j < line) compares band
// pixel j with the pixels just outside the band; kind `line` compares a pixel with its
// two direct neighbours (used for the flanks outside the band).
std::vector<line_hits::RidgeOffsets> band_kinds(std::int64_t line);

// Vertical segments from (X, from) to (X, to) for the columns X marked in `wanted`
// (wanted[i] for X = first + i), every reference colour and every band kind.
class ColumnTable {
 public:
  ColumnTable(const FrameView& view, line_hits::ScreenSize screen, std::int64_t from, std::int64_t to,
              std::int64_t step, const std::vector<Rgb>& colours, std::int64_t line, std::int64_t first,
              const std::vector<std::uint8_t>& wanted);

  // line_score of the segment at column x under `colour` and band kind `kind` (0 for an
  // index out of range).
  double score(std::size_t colour, std::int64_t x, std::size_t kind) const;

 private:
  const FrameView& view_;
  line_hits::ScreenSize screen_;
  std::int64_t from_;
  std::int64_t to_;
  std::int64_t step_;
  const std::vector<Rgb>& colours_;
  std::vector<line_hits::RidgeOffsets> kinds_;
  std::int64_t first_;
  std::vector<std::uint8_t> wanted_;
  std::int64_t n_;
  bool counted_ = false;            // false: every score is walked on request
  std::vector<std::int32_t> hits_;  // [colour][column][kind]
};

// Horizontal segments from (from, Y) to (to, Y) for every row Y in [y_lo, y_hi], for a
// few families {from, to}, each with the reference colours it needs.
class RowTable {
 public:
  struct Family {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::vector<std::size_t> colours;  // indices into the colour list
  };

  RowTable(const FrameView& view, line_hits::ScreenSize screen, std::vector<Family> families, std::int64_t step,
           const std::vector<Rgb>& colours, std::int64_t line, std::int64_t y_lo, std::int64_t y_hi);

  // line_score of row y of the family `family` (its colour `colour`) under band kind
  // `kind` (0 for an index out of range).
  double score(std::size_t family, std::size_t colour, std::int64_t y, std::size_t kind) const;

 private:
  std::size_t slot(std::size_t family, std::size_t colour) const;

  const FrameView& view_;
  line_hits::ScreenSize screen_;
  std::vector<Family> families_;
  std::int64_t step_;
  const std::vector<Rgb>& colours_;
  std::vector<line_hits::RidgeOffsets> kinds_;
  std::int64_t y_lo_;
  std::int64_t y_hi_;
  bool counted_ = false;              // false: every score is walked on request
  std::vector<std::size_t> slot_of_;  // [family][colour] -> slot, or npos
  std::vector<std::int32_t> hits_;    // [slot][row][kind]
};

}  // namespace pickwise::line_tables
