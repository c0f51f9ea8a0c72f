#pragma once
// Fitting the two panel layouts to a captured frame.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/panel_layout.h"
#include "img/frame_image.h"

namespace pickwise {

struct PanelFit {
  std::string name;
  double pitch = 0;
  double score = 0;  // 0 or more
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  bool found = false;
};

struct Ridge {
  bool enabled = false;
  std::int32_t before = 0;
  std::int32_t after = 0;
};

// Interface scale of a screen height: round(H / 1080 * 20) / 20, half away from zero.
double ui_scale(std::uint64_t screen_height);

// The screen area a layout's grid occupies at interface scale s.
Rect layout_rect(const PanelLayout& layout, double s);

// The cell pitches a fit tries: the layout's pitch at the screen's scale, with one pixel
// less and more in the full pass when the scale cannot pin the pitch down.
std::vector<double> pitch_candidates(std::uint64_t screen_height, double layout_pitch, double radius_factor);

// How much of the segment from (a, b) to (c, d), visiting every step-th point, looks like
// grid line of the reference colour. A point outside the frame's region is a miss, and so
// is a ridge whose neighbour lies outside it; a step below 1 scores 0.
double line_score(const FrameImage& image, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t step, Rgb reference, Ridge ridge);

// Quick pass: radius_factor 1 and quick true; refinement: 8 and false.
// A fit that reaches past the frame's region reads nothing there: line points and
// ridges outside it miss (as in line_score), and background samples outside it are left
// out of the second reference colour (with none left, only the fixed grey is tried).
// Layouts with fewer than two columns or no row, and screens whose scale is 0 or above
// 7 (7,587 lines or more), are reported not found.
PanelFit fit_panel(const FrameImage& image, const PanelLayout& layout, double radius_factor, bool quick);

}  // namespace pickwise
