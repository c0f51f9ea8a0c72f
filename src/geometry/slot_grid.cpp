#include "geometry/slot_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include "img/frame_view.h"
#include "base/numeric.h"

namespace pickwise {

namespace {

constexpr Rgb kBorderGrey{38, 38, 38};

// The separator between cells: the layouts' 2 pixels at pitch 76.
std::int64_t line_width(double pitch) { return std::max<std::int64_t>(1, rnd(2.0 * pitch / 76.0)); }

// No layout comes near this; a fit claiming more cells is not analysed.
constexpr std::int64_t kMaxCells = 1 << 16;

struct BandReference {
  BandClass band;
  Rgb colour;
};

constexpr std::array<BandReference, 6> kBandReferences{{
    {BandClass::grey, {55, 55, 55}},
    {BandClass::dark, {45, 45, 42}},
    {BandClass::green, {45, 76, 39}},
    {BandClass::purple, {99, 58, 111}},
    {BandClass::gold, {160, 134, 30}},
    {BandClass::red, {150, 40, 40}},
}};

// Derived sizes of a fitted grid.
struct Cells {
  double R = 0;
  double gx = 0;
  double gy = 0;
  std::int64_t cols = 0;
  std::int64_t rows = 0;
  std::int64_t line = 1;
  std::int64_t inner = 0;
  std::int64_t inset = 0;
  std::int64_t span = 0;
  std::int64_t band_from = 0;
  std::int64_t q = 0;  // rows of the side-join test

  std::int64_t x_of(std::int64_t j) const { return rnd(static_cast<double>(j) * R + gx); }
  std::int64_t y_of(std::int64_t i) const { return rnd(static_cast<double>(i) * R + gy); }
  std::size_t index(std::int64_t i, std::int64_t j) const { return static_cast<std::size_t>(i * cols + j); }
};

// Every scan below first checks that all the pixels it may read lie inside the region;
// a scan that would leave it gives the answer that adds no item and joins nothing.
class GridScanner {
 public:
  GridScanner(const FrameImage& image, const FrameView& view, const Cells& c) : image_(image), view_(view), c_(c) {}

  // Share of the border-grey pixels on row y over the cell's edge scan; none when the
  // scan leaves the region.
  std::optional<double> border_ratio(std::int64_t x, std::int64_t y, int below) const {
    const std::int64_t from = x + c_.inset;
    const std::int64_t to = from + c_.span - 1;
    if (!view_.covers(from, y, to, y)) return std::nullopt;
    std::int64_t count = 0;
    const std::uint8_t* p = view_.at(from, y);
    for (std::int64_t k = 0; k < c_.span; ++k, p += view_.bytes_per_pixel()) {
      if (view_.distance(p, kBorderGrey) < below) ++count;
    }
    return static_cast<double>(count) / static_cast<double>(c_.span);
  }

  // The class of the band at the bottom of a rectangle, when the band lies inside.
  std::optional<BandClass> band_of(const Rect& rect) const {
    const std::int64_t bottom = static_cast<std::int64_t>(rect.y) + rect.h;
    if (!view_.covers(static_cast<std::int64_t>(rect.x) + 2, bottom - 3, static_cast<std::int64_t>(rect.x) + rect.w - 3,
                      bottom - 2)) {
      return std::nullopt;
    }
    return classify_band(bottom_strip_colour(image_, rect));
  }

  bool square_item_like(std::int64_t x, std::int64_t y) const {
    const Rect square{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(c_.inner),
                      static_cast<std::int32_t>(c_.inner)};
    const std::optional<BandClass> band = band_of(square);
    return band && is_item_like(*band);
  }

  // Whether the cell at (x, y) carries on the item whose square ends just above row a1.
  bool continues_above(std::int64_t x, std::int64_t a1) const {
    const std::int64_t from = x + c_.inset;
    const std::int64_t to = x + c_.inner - c_.inset - 1;
    if (!view_.covers(from, a1 - 1, to + 1, a1 + c_.line)) return false;
    const std::int64_t line = c_.line;
    std::int64_t joined = 0;
    for (std::int64_t px = from; px <= to; ++px) {
      if (d(px, a1 - 1, px, a1) <= 8 && d(px, a1 + line - 1, px, a1 + line) < 9) ++joined;
    }
    if (static_cast<double>(joined) / static_cast<double>(c_.span) > 0.3) return true;
    std::int64_t lined = 0;
    for (std::int64_t px = from; px <= to; ++px) {
      const std::int64_t ly = a1 + line - 1;
      if (d(px, ly, px, a1 - 1) > 5 && d(px, ly, px, a1 + line) >= 6 && d(px, ly, px + 1, ly) < 5) ++lined;
    }
    return static_cast<double>(lined) / static_cast<double>(c_.span) < 0.4;
  }

  // Whether the item at the cell (x, y) runs on into the cell to its right.
  bool joins_right(std::int64_t x, std::int64_t y) const {
    const std::int64_t cy = x + c_.inner;
    const std::int64_t cz = cy + c_.line;
    const std::int64_t from = y + c_.band_from;
    if (!view_.covers(cy - 1, from, cz, y + c_.inner - 4)) return false;
    const double q = static_cast<double>(c_.q);
    std::int64_t same = 0;
    for (std::int64_t row = from; row <= y + c_.inner - 4; ++row) {
      if (d(cy - 1, row, cy, row) < 4 && d(cz - 1, row, cz, row) < 4) ++same;
    }
    if (static_cast<double>(same) / q > 0.5) return true;
    std::int64_t edge = 0;
    for (std::int64_t row = from; row <= y + c_.inner - 5; ++row) {
      if (d(cz - 1, row, cy - 1, row) >= 6 && d(cz - 1, row, cz, row) >= 6 && d(cz - 1, row, cz - 1, row + 1) < 5) {
        ++edge;
      }
    }
    return static_cast<double>(edge) / q < 0.4;
  }

  // Whether the item at the cell (x, y) runs on into the cell below (no top border there).
  bool joins_below(std::int64_t x, std::int64_t y) const {
    const std::optional<double> ratio = border_ratio(x, y + c_.inner + c_.line, 10);
    return ratio && *ratio < 0.5;
  }

 private:
  int d(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb) const {
    return colour_distance(view_.rgb(xa, ya), view_.rgb(xb, yb));
  }

  const FrameImage& image_;
  const FrameView& view_;
  const Cells& c_;
};

// The derived sizes of a fit the analysis can read; nothing for fits with a non-positive
// or non-finite pitch, too many cells, or cells too small for the edge scans.
std::optional<Cells> cells_of(const PanelFit& fit) {
  if (fit.rows <= 0 || fit.cols <= 0 || !std::isfinite(fit.pitch) || !(fit.pitch > 0.0)) return std::nullopt;
  if (static_cast<std::int64_t>(fit.rows) * fit.cols > kMaxCells) return std::nullopt;

  Cells c;
  c.R = fit.pitch;
  c.gx = fit.x;
  c.gy = fit.y;
  c.cols = fit.cols;
  c.rows = fit.rows;
  c.line = line_width(c.R);
  c.inner = rnd(c.R - static_cast<double>(c.line));
  c.inset = rnd(0.15 * c.R);
  c.span = c.inner - 2 * c.inset;
  c.band_from = rnd(0.7 * static_cast<double>(c.inner));
  c.q = c.inner - 3 - c.band_from;
  // Cells too small for the edge scans hold nothing the analysis can see.
  if (c.span <= 0 || c.q <= 0) return std::nullopt;
  return c;
}

std::size_t find_root(const std::vector<std::size_t>& parent, std::size_t a) {
  while (parent[a] != a) a = parent[a];
  return a;
}

}  // namespace

BandClass classify_band(Rgb colour) {
  std::size_t winner = 0;
  int best = colour_distance(colour, kBandReferences[0].colour);
  for (std::size_t k = 1; k < kBandReferences.size(); ++k) {
    const int dist = colour_distance(colour, kBandReferences[k].colour);
    if (dist < best) {
      best = dist;
      winner = k;
    }
  }
  return best >= 16 ? BandClass::none : kBandReferences[winner].band;
}

RarityRank band_rarity(BandClass band) {
  switch (band) {
    case BandClass::grey: return 0;
    case BandClass::green: return 1;
    case BandClass::purple: return 2;
    case BandClass::gold: return 3;
    case BandClass::red: return 4;
    case BandClass::dark:
    case BandClass::none: return kNoRarity;
  }
  return kNoRarity;
}

bool is_item_like(BandClass band) {
  return band == BandClass::grey || band == BandClass::green || band == BandClass::purple || band == BandClass::gold ||
         band == BandClass::red;
}

std::int32_t item_side(std::int32_t cells, double pitch) {
  return rnd(static_cast<double>(cells) * pitch - static_cast<double>(line_width(pitch)));
}

BorderCount count_top_borders(const FrameImage& image, const PanelFit& fit) {
  BorderCount count;
  const std::optional<Cells> cells = cells_of(fit);
  if (!cells) return count;
  const Cells& c = *cells;
  const FrameView view(image);
  const GridScanner scan(image, view, c);
  count.cells = c.rows * c.cols;
  for (std::int64_t i = 0; i < c.rows; ++i) {
    for (std::int64_t j = 0; j < c.cols; ++j) {
      const std::optional<double> top = scan.border_ratio(c.x_of(j), c.y_of(i), 5);
      if (top && *top > 0.6) ++count.bordered;
    }
  }
  return count;
}

std::vector<GridItem> analyse_grid(const FrameImage& image, const PanelFit& fit) {
  std::vector<GridItem> items;
  const std::optional<Cells> cells = cells_of(fit);
  if (!cells) return items;
  const Cells& c = *cells;

  const FrameView view(image);
  const GridScanner scan(image, view, c);

  // Pass 1: which cells hold (part of) an item.
  std::vector<std::uint8_t> occupied(static_cast<std::size_t>(c.rows * c.cols), 0);
  for (std::int64_t i = 0; i < c.rows; ++i) {
    const std::int64_t y = c.y_of(i);
    for (std::int64_t j = 0; j < c.cols; ++j) {
      const std::int64_t x = c.x_of(j);
      const std::optional<double> top = scan.border_ratio(x, y, 5);
      if (!top) continue;  // the cell's top edge is not in the picture
      bool occ = false;
      if (*top > 0.6) {
        occ = scan.square_item_like(x, y);
        if (!occ && i + 1 < c.rows) {
          // A two-high item keeps its band in the lower cell.
          const std::optional<double> under = scan.border_ratio(x, c.y_of(i + 1), 5);
          occ = under && *under <= 0.6 && scan.square_item_like(x, c.y_of(i + 1));
        }
      } else if (i > 0 && occupied[c.index(i - 1, j)]) {
        const std::int64_t a1 = c.y_of(i - 1) + c.inner;
        occ = scan.square_item_like(x, y) && scan.continues_above(x, a1);
      }
      occupied[c.index(i, j)] = occ ? 1 : 0;
    }
  }

  // Pass 2: join the cells that one item covers.
  std::vector<std::size_t> parent(occupied.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto join = [&](std::size_t a, std::size_t b) { parent[find_root(parent, a)] = find_root(parent, b); };
  for (std::int64_t i = 0; i < c.rows; ++i) {
    const std::int64_t y = c.y_of(i);
    for (std::int64_t j = 0; j < c.cols; ++j) {
      if (!occupied[c.index(i, j)]) continue;
      const std::int64_t x = c.x_of(j);
      if (j + 1 < c.cols && occupied[c.index(i, j + 1)] && scan.joins_right(x, y)) join(c.index(i, j), c.index(i, j + 1));
      if (i + 1 < c.rows && occupied[c.index(i + 1, j)] && scan.joins_below(x, y)) join(c.index(i, j), c.index(i + 1, j));
    }
  }

  // Grouping, in the order of each group's first cell.
  struct Group {
    std::size_t root;
    std::int64_t col0, row0, col1, row1;
  };
  std::vector<Group> groups;
  for (std::int64_t i = 0; i < c.rows; ++i) {
    for (std::int64_t j = 0; j < c.cols; ++j) {
      if (!occupied[c.index(i, j)]) continue;
      const std::size_t root = find_root(parent, c.index(i, j));
      auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.root == root; });
      if (it == groups.end()) {
        groups.push_back(Group{root, j, i, j, i});
      } else {
        it->col0 = std::min(it->col0, j);
        it->row0 = std::min(it->row0, i);
        it->col1 = std::max(it->col1, j);
        it->row1 = std::max(it->row1, i);
      }
    }
  }

  for (const Group& g : groups) {
    GridItem item;
    item.panel = fit.name;
    item.col = static_cast<std::int32_t>(g.col0);
    item.row = static_cast<std::int32_t>(g.row0);
    item.cells_w = static_cast<std::int32_t>(g.col1 - g.col0 + 1);
    item.cells_h = static_cast<std::int32_t>(g.row1 - g.row0 + 1);
    item.rect = Rect{rnd(static_cast<double>(g.col0) * c.R + c.gx), rnd(static_cast<double>(g.row0) * c.R + c.gy),
                     item_side(item.cells_w, c.R), item_side(item.cells_h, c.R)};
    // An item that does not lie wholly in the picture is left out: its place and band
    // cannot be checked.
    const Rect& r = item.rect;
    if (!view.covers(r.x, r.y, static_cast<std::int64_t>(r.x) + r.w - 1, static_cast<std::int64_t>(r.y) + r.h - 1)) continue;
    const std::optional<BandClass> band = scan.band_of(r);
    if (!band) continue;
    item.rarity = band_rarity(*band);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace pickwise
