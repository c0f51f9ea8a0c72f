#pragma once
// The capture crop taken out of a whole frame: bounds check and row packing, shared by the
// Direct3D read and the replay picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "img/frame_image.h"
#include "base/result.h"

namespace pickwise {

// Whether the crop is a non-empty rectangle lying wholly inside a frame of the given size.
Status check_crop(const Rect& crop, std::uint64_t frame_width, std::uint64_t frame_height);

// Copies `rows` rows of `row_bytes` bytes that start `row_pitch` bytes apart into one packed
// buffer; a single block copy when the rows are already packed.
std::vector<std::uint8_t> pack_rows(const std::uint8_t* first_row, std::size_t row_pitch, std::size_t row_bytes,
                                    std::size_t rows);
// The same into `packed`, whose buffer is reused.
void pack_rows_into(const std::uint8_t* first_row, std::size_t row_pitch, std::size_t row_bytes, std::size_t rows,
                    std::vector<std::uint8_t>& packed);

// The crop's pixels as packed B, G, R, A rows with the crop's origin and size; the screen size
// fields are left for the caller.
FrameImage crop_image(const Rect& crop, std::vector<std::uint8_t> bgra_pixels);
// Gives `image` the crop's origin, size and B, G, R, A layout (pixels and screen size untouched).
void describe_crop(const Rect& crop, FrameImage& image);

// The crop of a whole-screen frame (origin 0, 0, packed B, G, R, A rows).
Result<FrameImage> copy_frame_crop(const FrameImage& frame, const Rect& crop);
// The same into `into`, reusing its pixel buffer.
Status copy_frame_crop_into(const FrameImage& frame, const Rect& crop, FrameImage& into);

}  // namespace pickwise
