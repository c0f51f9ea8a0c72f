/*
 * Pairs each kind key with its footprint, variant count, palettes, weight and drawing function,
 * and turns a row of that table into a finished drawing in two stages. First random_look spends
 * random numbers on a Look: proportions, a variant and three colours. Then draw_look runs the
 * row's function on a sketch of the kind's footprint and fits the result, taking no Rng itself. A
 * Look can therefore be kept and drawn again later, but it has to go with the kind it was made
 * for, since variant and palettes come from that row.
 */
#include "kinds.h"

namespace pickwise::sample {

// The table is built on the first call and stays constant until the program ends, so a reference
// or pointer to a row, such as InfoIcon::kind, stays valid. Row order matters in one place:
// kind_named falls back to the first row.
const std::vector<Kind>& all_kinds() {
  // key, cells w/h, variants, palettes of c1/c2/c3, random items of the kind, drawing
  static const std::vector<Kind> kinds = {
      {"potion", 1, 1, 3, Pal::Hue, Pal::Pale, Pal::Hue, 40, draw_potion},
      {"gem", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Hue, 30, draw_gem},
      {"ring", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Hue, 50, draw_ring},
      {"amulet", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Leather, 50, draw_amulet},
      {"coin", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Hue, 15, draw_coin},
      {"key", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Hue, 24, draw_key},
      {"fruit", 1, 1, 4, Pal::Hue, Pal::Wood, Pal::Hue, 25, draw_fruit},
      {"mushroom", 1, 1, 3, Pal::Hue, Pal::Bone, Pal::Hue, 20, draw_mushroom},
      {"feather", 1, 1, 3, Pal::Hue, Pal::Bone, Pal::Hue, 40, draw_feather},
      {"scroll", 1, 1, 3, Pal::Hue, Pal::Paper, Pal::Hue, 35, draw_scroll},
      {"book", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Hue, 45, draw_book},
      {"helmet", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Hue, 26, draw_helmet},
      {"boot", 1, 1, 3, Pal::Leather, Pal::Hue, Pal::Hue, 25, draw_boot},
      {"skull", 1, 1, 4, Pal::Hue, Pal::Bone, Pal::Hue, 6, draw_skull},
      {"bone", 1, 1, 2, Pal::Hue, Pal::Bone, Pal::Hue, 4, draw_bone},
      {"fish", 1, 1, 2, Pal::Hue, Pal::Metal, Pal::Hue, 30, draw_fish},
      {"drumstick", 1, 1, 2, Pal::Wood, Pal::Metal, Pal::Hue, 4, draw_drumstick},
      {"bread", 1, 1, 3, Pal::Hue, Pal::Wood, Pal::Hue, 5, draw_bread},
      {"herb", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Leather, 45, draw_herb},
      {"flower", 1, 1, 2, Pal::Hue, Pal::Metal, Pal::Fire, 45, draw_flower},
      {"crystal", 1, 1, 3, Pal::Hue, Pal::Stone, Pal::Hue, 28, draw_crystal},
      {"ore", 1, 1, 2, Pal::Hue, Pal::Stone, Pal::Hue, 35, draw_ore},
      {"ingot", 1, 1, 3, Pal::Metal, Pal::Metal, Pal::Hue, 12, draw_ingot},
      {"dagger", 1, 1, 3, Pal::Leather, Pal::Metal, Pal::Hue, 32, draw_dagger},
      {"buckler", 1, 1, 4, Pal::Hue, Pal::Metal, Pal::Hue, 45, draw_buckler},
      {"crown", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Hue, 30, draw_crown},
      {"pouch", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Leather, 20, draw_pouch},
      {"egg", 1, 1, 3, Pal::Pale, Pal::Metal, Pal::Hue, 30, draw_egg},
      {"fang", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Leather, 14, draw_fang},
      {"candle", 1, 1, 2, Pal::Hue, Pal::Metal, Pal::Fire, 8, draw_candle},
      {"orb", 1, 1, 2, Pal::Hue, Pal::Metal, Pal::Hue, 40, draw_orb},
      {"rune", 1, 1, 2, Pal::Hue, Pal::Stone, Pal::Hue, 40, draw_rune},
      {"trophy", 1, 1, 1, Pal::Hue, Pal::Metal, Pal::Wood, 16, draw_trophy},
      {"shell", 1, 1, 2, Pal::Hue, Pal::Metal, Pal::Hue, 10, draw_shell},
      {"glove", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Leather, 25, draw_glove},
      {"hammer", 1, 1, 3, Pal::Hue, Pal::Metal, Pal::Wood, 25, draw_hammer},
      {"wand", 1, 1, 3, Pal::Hue, Pal::Wood, Pal::Metal, 35, draw_wand},
      {"lantern", 1, 1, 2, Pal::Fire, Pal::Metal, Pal::Hue, 10, draw_lantern},
      {"bottle", 1, 1, 3, Pal::Hue, Pal::Hue, Pal::Wood, 30, draw_bottle},

      {"longsword", 1, 2, 2, Pal::Leather, Pal::Metal, Pal::Hue, 38, draw_longsword},
      {"staff", 1, 2, 4, Pal::Hue, Pal::Wood, Pal::Metal, 40, draw_staff},
      {"spear", 1, 2, 3, Pal::Hue, Pal::Wood, Pal::Metal, 30, draw_spear},
      {"torch", 1, 2, 2, Pal::Fire, Pal::Wood, Pal::Hue, 8, draw_torch},
      {"banner", 1, 2, 3, Pal::Hue, Pal::Wood, Pal::Hue, 25, draw_banner},
      {"amphora", 1, 2, 3, Pal::Hue, Pal::Metal, Pal::Hue, 25, draw_amphora},
      {"greataxe", 1, 2, 2, Pal::Hue, Pal::Wood, Pal::Metal, 20, draw_greataxe},
      {"decanter", 1, 2, 1, Pal::Hue, Pal::Pale, Pal::Hue, 14, draw_decanter},

      {"bow", 2, 1, 2, Pal::Hue, Pal::Metal, Pal::Hue, 16, draw_bow},
      {"crossbow", 2, 1, 1, Pal::Hue, Pal::Wood, Pal::Metal, 18, draw_crossbow},
      {"musket", 2, 1, 2, Pal::Hue, Pal::Wood, Pal::Metal, 22, draw_musket},
      {"bigfish", 2, 1, 2, Pal::Hue, Pal::Metal, Pal::Hue, 14, draw_bigfish},
      {"katana", 2, 1, 2, Pal::Hue, Pal::Metal, Pal::Metal, 26, draw_katana},
      {"map", 2, 1, 1, Pal::Hue, Pal::Paper, Pal::Hue, 22, draw_map},
      {"spyglass", 2, 1, 1, Pal::Hue, Pal::Metal, Pal::Hue, 14, draw_spyglass},
      {"log", 2, 1, 2, Pal::Hue, Pal::Wood, Pal::Hue, 8, draw_log},

      {"shield", 2, 2, 1, Pal::Hue, Pal::Hue, Pal::Metal, 30, draw_shield},
      {"cuirass", 2, 2, 2, Pal::Hue, Pal::Metal, Pal::Leather, 22, draw_cuirass},
      {"greathelm", 2, 2, 3, Pal::Hue, Pal::Metal, Pal::Bone, 18, draw_greathelm},
      {"cauldron", 2, 2, 2, Pal::Hue, Pal::Metal, Pal::Fire, 16, draw_cauldron},
      {"chest", 2, 2, 2, Pal::Hue, Pal::Wood, Pal::Metal, 14, draw_chest},
      {"tome", 2, 2, 2, Pal::Hue, Pal::Hue, Pal::Metal, 18, draw_tome},
      {"painting", 2, 2, 2, Pal::Hue, Pal::Hue, Pal::Metal, 14, draw_painting},
      {"idol", 2, 2, 2, Pal::Hue, Pal::Stone, Pal::Hue, 14, draw_idol},
  };
  return kinds;
}

// Linear search by exact, case-sensitive key. The result refers to the static table, so callers
// don't own it.
const Kind& kind_named(std::string_view key) {
  for (const Kind& k : all_kinds()) {
    if (k.key == key) return k;
  }
  // An unknown key doesn't fail: it gives the first row, the potion. A misspelt key therefore
  // shows up as a wrong picture, not as an error.
  return all_kinds().front();
}

// The order of the draws is part of the result. Adding, removing or moving one changes this look
// and whatever is later drawn from the same rng.
Look random_look(const Kind& kind, Rng& rng) {
  Look look;
  // All eight proportions are drawn even when the kind's drawing reads only one or two, so this
  // step costs the same number of draws for each kind.
  for (double& u : look.u) u = rng.unit();
  look.variant = static_cast<int>(rng.below(static_cast<std::size_t>(kind.variants)));
  look.c1 = pick_colour(kind.p1, rng);
  look.c2 = pick_colour(kind.p2, rng);
  look.c3 = pick_colour(kind.p3, rng);
  // Two parts in one colour would read as one blob.
  for (int i = 0; i < 4 && kind.p3 == kind.p1 && look.c3.r == look.c1.r && look.c3.g == look.c1.g; ++i) {
    // Runs only when main and accent share a palette and agree in red and green; blue isn't
    // compared. After four redraws a clash is accepted, so a palette with few colours can't loop
    // forever. The retries make the number of draws vary from look to look.
    look.c3 = pick_colour(kind.p3, rng);
  }
  return look;
}

Drawing draw_look(const Kind& kind, const Look& look) {
  Sketch sketch(kind.cells_w, kind.cells_h);
  // The function pointer is called unchecked, so a new row needs one: the default in Kind is null.
  kind.draw(sketch, look);
  Drawing drawing = sketch.take();
  // Fitting comes last because the full extent of the shapes is known only once the whole sketch
  // is drawn.
  fit_inside(drawing, 0.015);
  return drawing;
}

}  // namespace pickwise::sample
