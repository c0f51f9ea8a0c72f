#pragma once
// Sine and cosine from plain arithmetic: the C library's versions may differ in the
// last bit between platforms, and a vertex that moves by one ulp can change a pixel.
namespace pickwise::sample {

inline constexpr double kPi = 3.14159265358979323846;

inline double det_sin(double x) {
  const double two_pi = 2.0 * kPi;
  double k = static_cast<double>(static_cast<long long>(x / two_pi + (x >= 0 ? 0.5 : -0.5)));
  x -= k * two_pi;  // now within about [-pi, pi]
  double term = x, sum = x;
  const double x2 = x * x;
  for (int n = 1; n <= 12; ++n) {
    term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

inline double det_cos(double x) { return det_sin(x + kPi / 2.0); }

}  // namespace pickwise::sample
