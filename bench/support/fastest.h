#pragma once
// The fastest of a benchmark's repetitions: on a machine shared with other work, the
// figure closest to what the measured code itself costs.
#include <algorithm>
#include <vector>

namespace pickwise {

inline double fastest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

}  // namespace pickwise
