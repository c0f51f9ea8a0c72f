#pragma once
// A stand-in for the platform's text measurement where no fonts are at hand (tests,
// benchmarks): every code point is as wide as its font's pitch, lines as tall as its
// line height, and word-broken text wraps at the box's width.
#include <algorithm>
#include <array>

#include "info/info_drawing.h"
#include "text/utf8.h"

namespace pickwise {

class FixedTextMeasurer final : public InfoTextMeasurer {
 public:
  static constexpr std::array<std::int32_t, kInfoFontCount> kPitch = {12, 8, 8, 6};
  static constexpr std::array<std::int32_t, kInfoFontCount> kLineHeight = {32, 20, 20, 16};

  TextSize measure(std::string_view text, InfoFont font, const Rect& box, std::uint32_t flags) override {
    const std::int32_t pitch = kPitch[font];
    const std::int32_t per_line = std::max(1, box.w / pitch);
    std::int32_t lines = 0;
    std::int32_t widest = 0;
    std::int32_t run = 0;
    const auto end_line = [&] {
      const std::int32_t wrapped = (flags & kTextWordBreak) ? std::max(1, (run + per_line - 1) / per_line) : 1;
      lines += wrapped;
      widest = std::max(widest, (flags & kTextWordBreak) ? std::min(run, per_line) * pitch : run * pitch);
      run = 0;
    };
    for (char32_t c : decode_utf8(text)) {
      if (c == U'\n' && !(flags & kTextSingleLine)) {
        end_line();
      } else {
        ++run;
      }
    }
    end_line();
    return {widest, lines * kLineHeight[font]};
  }
};

}  // namespace pickwise
