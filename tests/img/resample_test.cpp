#include "img/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "img/encode_fixtures.h"
#include "img/resample_cases.h"

namespace pickwise {
namespace {

// A straightforward reading of the filter, one output pixel at a time, to hold the
// optimised resampler to it. All in float, sums in window order.
struct ReferenceFilter {
  ResampleKernel kernel;

  float value(float x) const {
    if (kernel == ResampleKernel::triangle) return std::fabs(x) < 1.0f ? 1.0f - std::fabs(x) : 0.0f;
    if (!(std::fabs(x) < 3.0f)) return 0.0f;
    const float pi = static_cast<float>(M_PI);
    const auto sinc = [pi](float t) {
      return t == 0.0f ? 1.0f : static_cast<float>(std::sin(static_cast<double>(t * pi))) / (t * pi);
    };
    return sinc(x) * sinc(x / 3.0f);
  }

  // Window start and normalised weights of output index i along an axis.
  std::vector<float> weights(std::uint32_t source, std::uint32_t target, std::uint32_t i, long& first) const {
    const float radius = kernel == ResampleKernel::lanczos3 ? 3.0f : 1.0f;
    const float ratio = static_cast<float>(source) / static_cast<float>(target);
    const float s = ratio > 1.0f ? ratio : 1.0f;
    const float c = (static_cast<float>(i) + 0.5f) * ratio;
    long lo = static_cast<long>(std::floor(c - radius * s));
    long hi = static_cast<long>(std::ceil(c + radius * s));  // one past the last
    if (lo < 0) lo = 0;
    if (lo > static_cast<long>(source) - 1) lo = static_cast<long>(source) - 1;
    if (hi > static_cast<long>(source)) hi = static_cast<long>(source);
    if (hi < lo + 1) hi = lo + 1;
    std::vector<float> w;
    float sum = 0.0f;
    for (long j = lo; j < hi; ++j) {
      w.push_back(value((static_cast<float>(j) - (c - 0.5f)) / s));
      sum += w.back();
    }
    for (float& v : w) v /= sum;
    first = lo;
    return w;
  }

  std::vector<std::uint8_t> run(const std::vector<std::uint8_t>& src, std::uint32_t sw, std::uint32_t sh,
                                std::uint32_t ch, std::uint32_t dw, std::uint32_t dh) const {
    std::vector<std::uint8_t> out(std::size_t{dw} * dh * ch);
    for (std::uint32_t y = 0; y < dh; ++y) {
      long top = 0;
      const auto wy = weights(sh, dh, y, top);
      for (std::uint32_t x = 0; x < dw; ++x) {
        long left = 0;
        const auto wx = weights(sw, dw, x, left);
        for (std::uint32_t k = 0; k < ch; ++k) {
          float acc = 0.0f;
          for (std::size_t a = 0; a < wx.size(); ++a) {
            // The vertical pass's value at this column, kept in float.
            float column = 0.0f;
            for (std::size_t b = 0; b < wy.size(); ++b) {
              const std::size_t sx = static_cast<std::size_t>(left) + a;
              const std::size_t sy = static_cast<std::size_t>(top) + b;
              column += static_cast<float>(src[(sy * sw + sx) * ch + k]) * wy[b];
            }
            acc += column * wx[a];
          }
          const float clamped = acc < 0.0f ? 0.0f : (acc > 255.0f ? 255.0f : acc);
          out[(std::size_t{y} * dw + x) * ch + k] = static_cast<std::uint8_t>(std::round(clamped));
        }
      }
    }
    return out;
  }
};

struct Size {
  std::uint32_t w, h;
};

struct SizeCase {
  const char* name;
  Size from, to;
};

const SizeCase kSizes[] = {
    {"down", {30, 24}, {9, 7}},
    {"up", {5, 4}, {17, 13}},
    {"mixed", {31, 6}, {8, 19}},
    {"row", {1, 23}, {1, 6}},
    {"column-up", {23, 1}, {40, 1}},
    {"to-one-by-n", {12, 9}, {1, 5}},
    {"identity", {13, 11}, {13, 11}},
    {"three-to-one", {3, 3}, {1, 1}},
    {"tall-icon", {132, 264}, {40, 81}},
    {"icon", {124, 248}, {38, 76}},
    {"one-pixel-up", {1, 1}, {4, 3}},
};

TEST(Resample, MatchesReferencePixelForPixel) {
  for (const SizeCase& c : kSizes) {
    for (std::uint32_t channels : {4u, 3u, 1u}) {
      for (ResampleKernel kernel : {ResampleKernel::lanczos3, ResampleKernel::triangle}) {
        const auto src = test::pattern_rgba(c.from.w * channels, c.from.h, c.from.w + channels);
        const std::vector<std::uint8_t> pixels(src.begin(), src.begin() + c.from.w * c.from.h * channels);
        const auto got = resample(pixels.data(), c.from.w, c.from.h, channels, c.to.w, c.to.h, kernel);
        const auto want = ReferenceFilter{kernel}.run(pixels, c.from.w, c.from.h, channels, c.to.w, c.to.h);
        EXPECT_EQ(got, want) << c.name << " channels " << channels << " kernel "
                             << (kernel == ResampleKernel::lanczos3 ? "lanczos3" : "triangle");
      }
    }
  }
}

// One workspace carried through many sizes (more than it keeps tables for, the
// intermediate growing and shrinking) gives what a fresh call gives.
TEST(Resample, ReusedWorkspaceChangesNothing) {
  ResampleWorkspace workspace;
  for (std::uint32_t round = 0; round < 3; ++round) {
    for (std::uint32_t n = 1; n <= 40; ++n) {
      const std::uint32_t sw = 3 + n * 7 % 50, sh = 2 + n * 11 % 60, dw = 1 + n * 5 % 23, dh = 1 + n % 17;
      const std::uint32_t channels = n % 2 ? 4 : 3;
      const auto kernel = n % 3 ? ResampleKernel::lanczos3 : ResampleKernel::triangle;
      const auto src = test::pattern_rgba(sw, sh, n);  // 4 bytes a pixel is enough for 3 channels
      EXPECT_EQ(resample(src.data(), sw, sh, channels, dw, dh, kernel, workspace),
                resample(src.data(), sw, sh, channels, dw, dh, kernel))
          << sw << "x" << sh << " to " << dw << "x" << dh;
    }
  }
}

TEST(Resample, IdentityAndFlatImagesAreUnchanged) {
  const auto src = test::pattern_rgba(9, 7);
  EXPECT_EQ(resample(src.data(), 9, 7, 4, 9, 7, ResampleKernel::lanczos3), src);
  EXPECT_EQ(resample(src.data(), 9, 7, 4, 9, 7, ResampleKernel::triangle), src);

  const std::vector<std::uint8_t> flat(20 * 14 * 4, 77);
  for (auto [w, h] : {std::pair{6u, 5u}, {31u, 3u}, {1u, 1u}}) {
    const auto out = resample(flat.data(), 20, 14, 4, w, h, ResampleKernel::lanczos3);
    EXPECT_EQ(out, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 77)) << w << "x" << h;
  }
}

TEST(Resample, HalvesRoundAwayFromZero) {
  // Triangle 2 -> 1: both source pixels weigh 1/2, so 10 and 23 give exactly 16.5.
  const std::uint8_t pair[] = {10, 23};
  EXPECT_EQ(resample(pair, 2, 1, 1, 1, 1, ResampleKernel::triangle), std::vector<std::uint8_t>{17});

}

// The kernel argument is j - (c - 0.5), divided by the scale: 11 -> 12 puts the first output's
// weighted sum at exactly 196.5 here, where (j - c) + 0.5 rounds one weight down to 196.49998.
TEST(Resample, KernelArgumentRoundsLikeTheReference) {
  const std::uint8_t row[11] = {192, 65, 224, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto out = resample(row, 11, 1, 1, 12, 1, ResampleKernel::lanczos3);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0], 197);
}

// The pinned results the Windows build is also held to (checked under Wine). The pins come
// from the filter's definition: the reference gives each case's pinned checksum too.
TEST(Resample, CasesGiveTheirPinnedChecksums) {
  EXPECT_EQ(test::resample_cases_off_their_pins(), std::vector<std::string>{});
  for (const test::ResampleCase& c : test::kResampleCases) {
    const std::vector<std::uint8_t> src = test::resample_case_source(c);
    const auto reference = ReferenceFilter{c.kernel}.run(src, c.src_w, c.src_h, c.channels, c.dst_w, c.dst_h);
    EXPECT_EQ(test::fnv1a64(reference), test::pinned_checksum(c.name)) << c.name;
  }
}

}  // namespace
}  // namespace pickwise
