#pragma once
// Colours of the icon art: saturated hues far apart (a correlation that ignores
// brightness still tells them apart) and the usual materials.
#include <cstddef>
#include <span>

#include "prng.h"
#include "raster.h"

namespace pickwise::sample {

enum class Pal { Hue, Metal, Wood, Leather, Stone, Bone, Paper, Fire, Pale };

std::span<const Rgb> palette(Pal p);
Rgb pick_colour(Pal p, Rng& rng);

// Named hues used by the designed families.
namespace hue {
inline constexpr Rgb red{200, 36, 36};
inline constexpr Rgb orange{232, 118, 26};
inline constexpr Rgb yellow{236, 200, 40};
inline constexpr Rgb lime{150, 204, 40};
inline constexpr Rgb green{36, 152, 58};
inline constexpr Rgb teal{24, 150, 136};
inline constexpr Rgb cyan{40, 184, 226};
inline constexpr Rgb blue{40, 76, 206};
inline constexpr Rgb violet{118, 56, 204};
inline constexpr Rgb purple{172, 44, 184};
inline constexpr Rgb magenta{222, 52, 140};
inline constexpr Rgb white{232, 234, 240};
inline constexpr Rgb black{48, 44, 56};
}  // namespace hue

namespace material {
inline constexpr Rgb steel{152, 166, 184};
inline constexpr Rgb iron{92, 98, 110};
inline constexpr Rgb gold{226, 172, 44};
inline constexpr Rgb silver{206, 212, 224};
inline constexpr Rgb bronze{178, 110, 50};
inline constexpr Rgb wood{150, 98, 52};
inline constexpr Rgb dark_wood{96, 60, 34};
inline constexpr Rgb leather{122, 72, 40};
inline constexpr Rgb paper{232, 214, 168};
inline constexpr Rgb bone{230, 218, 186};
inline constexpr Rgb glass{206, 228, 236};
inline constexpr Rgb stone{128, 122, 112};
}  // namespace material

}  // namespace pickwise::sample
