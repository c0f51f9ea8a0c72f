#pragma once
// The kinds of object the icons show (potion, sword, shield…): for each its
// footprint in cells, how it picks its colours and how it is drawn.
#include <array>
#include <string_view>
#include <vector>

#include "palette.h"
#include "raster.h"
#include "shape_kit.h"

namespace pickwise::sample {

// What varies between two icons of one kind.
struct Look {
  std::array<double, 8> u{};  // proportions, each in [0, 1)
  Rgb c1, c2, c3;             // main, secondary and accent colours
  int variant = 0;
};

using DrawFn = void (*)(Sketch&, const Look&);

struct Kind {
  std::string_view key;
  int cells_w = 1, cells_h = 1;
  int variants = 1;
  Pal p1 = Pal::Hue, p2 = Pal::Metal, p3 = Pal::Hue;
  int weight = 1;  // how many random items are of this kind
  DrawFn draw = nullptr;
};

const std::vector<Kind>& all_kinds();
const Kind& kind_named(std::string_view key);  // the key must exist

Look random_look(const Kind& kind, Rng& rng);
Drawing draw_look(const Kind& kind, const Look& look);

// Interpolation of a proportion.
inline double lerp(double u, double lo, double hi) { return lo + (hi - lo) * u; }

// The drawing functions, by footprint.
void draw_potion(Sketch&, const Look&);
void draw_gem(Sketch&, const Look&);
void draw_ring(Sketch&, const Look&);
void draw_amulet(Sketch&, const Look&);
void draw_coin(Sketch&, const Look&);
void draw_key(Sketch&, const Look&);
void draw_fruit(Sketch&, const Look&);
void draw_mushroom(Sketch&, const Look&);
void draw_feather(Sketch&, const Look&);
void draw_scroll(Sketch&, const Look&);
void draw_book(Sketch&, const Look&);
void draw_helmet(Sketch&, const Look&);
void draw_boot(Sketch&, const Look&);
void draw_skull(Sketch&, const Look&);
void draw_bone(Sketch&, const Look&);
void draw_fish(Sketch&, const Look&);
void draw_drumstick(Sketch&, const Look&);
void draw_bread(Sketch&, const Look&);
void draw_herb(Sketch&, const Look&);
void draw_flower(Sketch&, const Look&);
void draw_crystal(Sketch&, const Look&);
void draw_ore(Sketch&, const Look&);
void draw_ingot(Sketch&, const Look&);
void draw_dagger(Sketch&, const Look&);
void draw_buckler(Sketch&, const Look&);
void draw_crown(Sketch&, const Look&);
void draw_pouch(Sketch&, const Look&);
void draw_egg(Sketch&, const Look&);
void draw_fang(Sketch&, const Look&);
void draw_candle(Sketch&, const Look&);
void draw_orb(Sketch&, const Look&);
void draw_rune(Sketch&, const Look&);
void draw_trophy(Sketch&, const Look&);
void draw_shell(Sketch&, const Look&);
void draw_glove(Sketch&, const Look&);
void draw_hammer(Sketch&, const Look&);
void draw_wand(Sketch&, const Look&);
void draw_lantern(Sketch&, const Look&);
void draw_bottle(Sketch&, const Look&);

void draw_longsword(Sketch&, const Look&);
void draw_staff(Sketch&, const Look&);
void draw_spear(Sketch&, const Look&);
void draw_torch(Sketch&, const Look&);
void draw_banner(Sketch&, const Look&);
void draw_amphora(Sketch&, const Look&);
void draw_greataxe(Sketch&, const Look&);
void draw_decanter(Sketch&, const Look&);

void draw_bow(Sketch&, const Look&);
void draw_crossbow(Sketch&, const Look&);
void draw_musket(Sketch&, const Look&);
void draw_bigfish(Sketch&, const Look&);
void draw_katana(Sketch&, const Look&);
void draw_map(Sketch&, const Look&);
void draw_spyglass(Sketch&, const Look&);
void draw_log(Sketch&, const Look&);

void draw_shield(Sketch&, const Look&);
void draw_cuirass(Sketch&, const Look&);
void draw_greathelm(Sketch&, const Look&);
void draw_cauldron(Sketch&, const Look&);
void draw_chest(Sketch&, const Look&);
void draw_tome(Sketch&, const Look&);
void draw_painting(Sketch&, const Look&);
void draw_idol(Sketch&, const Look&);

}  // namespace pickwise::sample
