#pragma once
// The overlay's screen-sized 32-bit top-down DIB section, selected into a memory DC for the
// whole run. Words read 0xAARRGGBB, premultiplied.
#include <cstdint>

#include "draw/win_handles.h"

namespace pickwise {

struct OverlayBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t* pixels = nullptr;
  HDC__* dc = nullptr;
  HBITMAP__* dib = nullptr;
};

}  // namespace pickwise
