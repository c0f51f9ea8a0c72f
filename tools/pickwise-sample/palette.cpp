/*
 * Holds fixed colour tables and picks from them at random. palette returns a view into static
 * storage, so nothing is copied and the span stays valid. pick_colour indexes that view with the
 * caller's Rng, so the order and length of a table decide which colour a given seed yields.
 */
#include "palette.h"

namespace pickwise::sample {
namespace {

// Adding an entry shifts later picks as well, since the index is a remainder: a draw of 25 gives
// index 1 with 12 colours but 12 with 13.
constexpr Rgb kHues[] = {hue::red,  hue::orange, hue::yellow, hue::lime,   hue::green,   hue::teal,
                         hue::cyan, hue::blue,   hue::violet, hue::purple, hue::magenta, {240, 132, 160}};
constexpr Rgb kMetals[] = {material::steel,
                           material::iron,
                           material::gold,
                           material::silver,
                           material::bronze,
                           {190, 92, 58} /* copper */,
                           {70, 52, 96} /* obsidian */,
                           {96, 170, 210} /* mithril */};
constexpr Rgb kWoods[] = {material::wood, material::dark_wood, {190, 144, 88}, {128, 56, 40}, {170, 120, 70}};
constexpr Rgb kLeathers[] = {material::leather, {84, 52, 30}, {156, 98, 60}, {110, 40, 36}, {60, 70, 50}};
constexpr Rgb kStones[] = {material::stone, {100, 106, 120}, {150, 130, 100}, {84, 80, 76}, {170, 160, 150}};
constexpr Rgb kBones[] = {material::bone, {214, 196, 150}, {240, 236, 222}};
constexpr Rgb kPapers[] = {material::paper, {214, 190, 140}, {240, 230, 200}};
constexpr Rgb kFires[] = {{250, 150, 30}, {250, 210, 60}, {90, 200, 250}, {120, 240, 120}, {220, 90, 250}};
constexpr Rgb kPales[] = {{240, 170, 170}, {170, 210, 240}, {180, 236, 180}, {244, 226, 150},
                          {216, 180, 240}, {246, 200, 150}, {160, 232, 226}};

}  // namespace

std::span<const Rgb> palette(Pal p) {
  switch (p) {
    case Pal::Hue:
      return kHues;
    case Pal::Metal:
      return kMetals;
    case Pal::Wood:
      return kWoods;
    case Pal::Leather:
      return kLeathers;
    case Pal::Stone:
      return kStones;
    case Pal::Bone:
      return kBones;
    case Pal::Paper:
      return kPapers;
    case Pal::Fire:
      return kFires;
    case Pal::Pale:
      return kPales;
  }
  // Reached only by a value that is no enumerator; a non-empty table keeps the n > 0 rule of
  // below().
  return kHues;
}

Rgb pick_colour(Pal p, Rng& rng) {
  const auto colours = palette(p);
  // Advances rng by one step, so an added or dropped call changes what the same stream gives
  // afterwards.
  return colours[rng.below(colours.size())];
}

}  // namespace pickwise::sample
