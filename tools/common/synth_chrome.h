#pragma once
// The flat colours of the game's panel chrome. The detector compares pixels with some
// of them exactly, so they are never touched by noise or brightness.
#include "data/catalog.h"
#include "img/frame_image.h"

namespace pickwise::chrome {

inline constexpr Rgb kPanelBackground{26, 25, 23};
inline constexpr Rgb kPanelFrame{86, 74, 52};
inline constexpr Rgb kPanelHeader{34, 32, 28};
inline constexpr Rgb kPanelTitle{70, 62, 48};
inline constexpr Rgb kGutter{32, 31, 29};
inline constexpr Rgb kLine{58, 57, 53};
inline constexpr Rgb kLineLight{60, 59, 55};  // last column of a line two pixels or wider
inline constexpr Rgb kBorder{38, 38, 38};      // a square's top border
inline constexpr Rgb kSlot{45, 45, 42};        // a square's background
inline constexpr Rgb kSlotEdge{39, 39, 36};    // a square's left edge

// Band colour of a rarity class 0..4 (Common, Uncommon, Epic, Legendary, Exotic).
inline Rgb band_colour(RarityRank rank) {
  switch (rank) {
    case 0: return {55, 55, 55};
    case 1: return {45, 76, 39};
    case 2: return {99, 58, 111};
    case 3: return {160, 134, 30};
    default: return {150, 40, 40};
  }
}

// The row under a band: darker in every channel, so that a strip straddling the two
// still has the band's colour as its median.
inline Rgb band_shadow(Rgb band) {
  return {static_cast<std::uint8_t>(band.r * 3 / 5), static_cast<std::uint8_t>(band.g * 3 / 5),
          static_cast<std::uint8_t>(band.b * 3 / 5)};
}

}  // namespace pickwise::chrome
