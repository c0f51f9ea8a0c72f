#include "img/frame_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/cpu_features.h"
#include "img/frame_view.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define PICKWISE_X86_SHUFFLE 1
#endif

namespace pickwise {

namespace {

constexpr std::int64_t kMaxSide = std::int64_t{1} << 31;
constexpr std::int64_t kMaxOrigin = std::int64_t{1} << 31;

std::uint8_t signature_byte(const FrameView& view, const std::uint8_t* p) {
  const unsigned v = 77u * view.red(p) + 150u * view.green(p) + 29u * view.blue(p);
  return static_cast<std::uint8_t>(v >> 8);
}

// First value of a + k * step (k >= 0) that is at least `low`.
std::int64_t first_on_grid(std::int64_t a, std::int64_t step, std::int64_t low) {
  if (a >= low) return a;
  const std::int64_t k = (low - a + step - 1) / step;
  return a + k * step;
}

#ifdef PICKWISE_X86_SHUFFLE
// The first pixels of a row of 4-byte pixels, four at a time through one byte shuffle;
// returns how many were copied (the rest need a store of their own: each 16-byte store
// reaches 4 bytes past its pixels and must stay inside the row).
template <int R, int B>
__attribute__((target("ssse3"))) std::int64_t rgb_row4_ssse3(const std::uint8_t* p, std::int64_t n,
                                                             std::uint8_t* dst) {
  const __m128i order = _mm_setr_epi8(R, 1, B, 4 + R, 5, 4 + B, 8 + R, 9, 8 + B, 12 + R, 13, 12 + B, -1, -1, -1, -1);
  std::int64_t x = 0;
  for (; x + 6 <= n; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
  }
  return x;
}
#endif

// One row of 4-byte pixels with the channel positions fixed.
template <int R, int B>
void rgb_row4(const std::uint8_t* p, std::int64_t n, std::uint8_t* dst) {
  std::int64_t x = 0;
#ifdef PICKWISE_X86_SHUFFLE
  if (cpu_has_ssse3()) x = rgb_row4_ssse3<R, B>(p, n, dst);
#endif
  for (p += 4 * x, dst += 3 * x; x < n; ++x, p += 4, dst += 3) {
    dst[0] = p[R];
    dst[1] = p[1];
    dst[2] = p[B];
  }
}

}  // namespace

bool is_well_formed(const FrameImage& image) {
  if (image.bytes_per_pixel < 3 || image.bytes_per_pixel > 16) return false;
  if (image.width < 0 || image.height < 0 || image.width >= kMaxSide || image.height >= kMaxSide) return false;
  if (image.origin_x < -kMaxOrigin || image.origin_x > kMaxOrigin) return false;
  if (image.origin_y < -kMaxOrigin || image.origin_y > kMaxOrigin) return false;
  const std::uint64_t count = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
  if (count > std::numeric_limits<std::uint64_t>::max() / image.bytes_per_pixel) return false;
  return count * image.bytes_per_pixel == image.pixels.size();
}

Rgb pixel_rgb(const FrameImage& image, std::int64_t x, std::int64_t y) {
  const FrameView view(image);
  if (!view.inside(x, y)) return Rgb{};
  return view.rgb(x, y);
}

void crop_rgb_into(const FrameImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   RgbImage& out) {
  const FrameView view(image);
  out.width = 0;
  out.height = 0;
  if (view.empty()) {
    out.pixels.clear();  // keeps the buffer for the next frame
    return;
  }
  x0 = std::clamp(x0, view.left(), view.right());
  x1 = std::clamp(x1, view.left(), view.right());
  y0 = std::clamp(y0, view.top(), view.bottom());
  y1 = std::clamp(y1, view.top(), view.bottom());
  out.width = static_cast<std::uint32_t>(std::max<std::int64_t>(0, x1 - x0));
  out.height = static_cast<std::uint32_t>(std::max<std::int64_t>(0, y1 - y0));
  // Every byte is written below: resized, not cleared, so that a buffer of the same
  // size is not filled with zeros first.
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  if (out.width == 0 || out.height == 0) return;
  std::uint8_t* dst = out.pixels.data();
  const std::int64_t bpp = view.bytes_per_pixel();
  const std::int64_t n = x1 - x0;
  for (std::int64_t y = y0; y < y1; ++y, dst += n * 3) {
    const std::uint8_t* p = view.at(x0, y);
    if (bpp == 4 && view.red_offset() == 2) {
      rgb_row4<2, 0>(p, n, dst);
    } else if (bpp == 4 && view.red_offset() == 0) {
      rgb_row4<0, 2>(p, n, dst);
    } else {
      std::uint8_t* q = dst;
      for (std::int64_t x = 0; x < n; ++x, p += bpp) {
        *q++ = view.red(p);
        *q++ = view.green(p);
        *q++ = view.blue(p);
      }
    }
  }
}

RgbImage crop_rgb(const FrameImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  RgbImage out;
  crop_rgb_into(image, x0, y0, x1, y1, out);
  return out;
}

std::vector<std::uint8_t> luma_signature(const FrameImage& image, const std::vector<Rect>& rects) {
  constexpr std::int64_t kStep = 7;
  const FrameView view(image);
  std::vector<std::uint8_t> out;
  if (view.empty()) return out;
  for (const Rect& rect : rects) {
    const std::int64_t rx = rect.x;
    const std::int64_t ry = rect.y;
    const std::int64_t x_end = std::min(rx + static_cast<std::int64_t>(rect.w), view.right());
    const std::int64_t y_end = std::min(ry + static_cast<std::int64_t>(rect.h), view.bottom());
    // Only grid points inside the region are sampled; the grid itself stays anchored
    // at the rectangle's corner.
    const std::int64_t x_first = first_on_grid(rx, kStep, view.left());
    const std::int64_t y_first = first_on_grid(ry, kStep, view.top());
    if (x_first >= x_end || y_first >= y_end) continue;
    const std::int64_t per_row = (x_end - x_first + kStep - 1) / kStep;
    const std::int64_t stride = kStep * view.bytes_per_pixel();
    for (std::int64_t y = y_first; y < y_end; y += kStep) {
      const std::uint8_t* p = view.at(x_first, y);
      for (std::int64_t k = 0; k < per_row; ++k, p += stride) out.push_back(signature_byte(view, p));
    }
  }
  return out;
}

std::vector<std::uint8_t> resize_bilinear_rgba(const std::vector<std::uint8_t>& rgba, std::uint32_t src_w,
                                               std::uint32_t src_h, std::uint32_t dst_w, std::uint32_t dst_h) {
  // A target whose byte count does not fit in memory's address range gives nothing.
  const std::uint64_t dst_pixels = static_cast<std::uint64_t>(dst_w) * dst_h;
  if (dst_pixels > std::numeric_limits<std::size_t>::max() / 4) return {};
  const std::size_t dst_bytes = static_cast<std::size_t>(dst_pixels) * 4;
  std::vector<std::uint8_t> out(dst_bytes, 0);
  if (dst_bytes == 0) return out;
  // A source that does not hold src_w x src_h pixels gives transparent black.
  if (src_w == 0 || src_h == 0 || rgba.size() != static_cast<std::size_t>(src_w) * src_h * 4) return out;

  struct Tap {
    std::size_t i0;
    std::size_t i1;
    double f;
  };
  auto taps = [](std::uint32_t src, std::uint32_t dst) {
    std::vector<Tap> t(dst);
    const double ratio = static_cast<double>(src) / static_cast<double>(dst);
    const double hi = static_cast<double>(src - 1);
    for (std::uint32_t o = 0; o < dst; ++o) {
      double v = (static_cast<double>(o) + 0.5) * ratio - 0.5;
      v = std::clamp(v, 0.0, hi);
      const double fl = std::floor(v);
      const auto i0 = static_cast<std::size_t>(fl);
      t[o] = Tap{i0, std::min<std::size_t>(i0 + 1, src - 1), v - fl};
    }
    return t;
  };
  const std::vector<Tap> xs = taps(src_w, dst_w);
  const std::vector<Tap> ys = taps(src_h, dst_h);
  const std::size_t row = static_cast<std::size_t>(src_w) * 4;
  std::uint8_t* dst = out.data();
  for (std::uint32_t j = 0; j < dst_h; ++j) {
    const Tap& ty = ys[j];
    const std::uint8_t* r0 = rgba.data() + ty.i0 * row;
    const std::uint8_t* r1 = rgba.data() + ty.i1 * row;
    const double fy = ty.f;
    for (std::uint32_t i = 0; i < dst_w; ++i) {
      const Tap& tx = xs[i];
      const double fx = tx.f;
      for (std::size_t c = 0; c < 4; ++c) {
        const double p00 = r0[tx.i0 * 4 + c];
        const double p10 = r0[tx.i1 * 4 + c];
        const double p01 = r1[tx.i0 * 4 + c];
        const double p11 = r1[tx.i1 * 4 + c];
        double v = (1 - fy) * ((1 - fx) * p00 + fx * p10) + fy * ((1 - fx) * p01 + fx * p11);
        v = std::clamp(v, 0.0, 255.0);
        *dst++ = static_cast<std::uint8_t>(v);
      }
    }
  }
  return out;
}

Rgb median_colour(std::vector<Rgb> samples) {
  const std::size_t n = samples.size();
  if (n == 0) return Rgb{};
  std::vector<std::uint8_t> channel(n);
  auto median_of = [&](std::uint8_t Rgb::*member) {
    for (std::size_t i = 0; i < n; ++i) channel[i] = samples[i].*member;
    const auto mid = channel.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(channel.begin(), mid, channel.end());
    return *mid;
  };
  const std::uint8_t r = median_of(&Rgb::r);
  const std::uint8_t g = median_of(&Rgb::g);
  const std::uint8_t b = median_of(&Rgb::b);
  return Rgb{r, g, b};
}

Rgb bottom_strip_colour(const FrameImage& image, const Rect& rect) {
  const FrameView view(image);
  const std::int64_t x_from = static_cast<std::int64_t>(rect.x) + 2;
  const std::int64_t x_to = static_cast<std::int64_t>(rect.x) + rect.w - 3;  // inclusive
  const std::int64_t bottom = static_cast<std::int64_t>(rect.y) + rect.h;
  std::vector<Rgb> samples;
  if (x_to >= x_from) samples.reserve(static_cast<std::size_t>(std::min<std::int64_t>(x_to - x_from + 1, 4096) * 2));
  for (std::int64_t y = bottom - 3; y <= bottom - 2; ++y) {
    if (y < view.top() || y >= view.bottom()) continue;
    const std::int64_t a = std::max(x_from, view.left());
    const std::int64_t b = std::min(x_to, view.right() - 1);
    if (a > b) continue;
    const std::uint8_t* p = view.at(a, y);
    for (std::int64_t x = a; x <= b; ++x, p += view.bytes_per_pixel()) samples.push_back(view.rgb(p));
  }
  return median_colour(std::move(samples));
}

}  // namespace pickwise
