// Objects that take two cells or four: tall (1 x 2 units), wide (2 x 1) and big (2 x 2).
// On screen a two-wide item is joined across its cells only when nothing draws a hard
// vertical edge on its middle low in the square, nor a hard horizontal one across the
// middle of a two-high item; the outlines here keep clear of those lines.
#include <cmath>
#include <vector>

#include "det_math.h"
#include "kinds.h"

namespace pickwise::sample {
namespace {

// Shared tones: kWhite is the target of light() and the white of the fish's eye, kHole fills
// pupils, visor slits and keyholes.
constexpr Rgb kWhite{250, 248, 240};
constexpr Rgb kHole{44, 28, 24};
constexpr Rgb kLeaf{52, 140, 48};

// Here t is the share of white, so a larger value is paler. In dark() below, f is what remains of
// the colour, so a larger value is less dark: 0.85 is a mild shade, 0.6 a strong one.
Rgb light(Rgb c, double t) { return mix(c, kWhite, t); }
Rgb dark(Rgb c, double f) { return scale(c, f); }

// An irregular closed outline around (cx, cy), used for land on the map and the patch on the log.
// It seeds its own Rng from one proportion of the look, so the same look gives the same outline.
// The factor is 2 to the 53rd, which keeps the full precision of a double below 1; seed_u must not
// be negative, as the cast to unsigned would be undefined.
Polygon lump(double cx, double cy, double rx, double ry, int n, double seed_u, double spread) {
  Rng rng(static_cast<std::uint64_t>(seed_u * 9007199254740992.0) + 29);
  Polygon p;
  for (int i = 0; i < n; ++i) {
    // The jitter is at most a fifth of a step each way, so neighbours stay at least 0.6 of a step
    // apart and the outline can't cross itself. With n = 9 the step is 40 degrees and the jitter
    // 8.
    const double a = 2 * kPi * (i + rng.range(-0.2, 0.2)) / n;
    // The radius factor runs from 1 - spread to 1 + spread: 0.18 gives 0.82 to 1.18. Leave that
    // much room around rx and ry.
    const double f = 1.0 - spread + 2 * spread * rng.unit();
    p.push_back({cx + rx * f * det_cos(a), cy + ry * f * det_sin(a)});
  }
  return p;
}

}  // namespace

// ---- tall: 1 x 2 ----

void draw_longsword(Sketch& s, const Look& k) {
  // Coordinates are in cells with y growing downwards, so a tall item spans y 0 to 2 and its
  // critical middle is y = 1. Later shapes cover earlier ones, which is how joints are hidden
  // throughout. Here w and gw are half widths, of the blade and the guard, measured from the axis
  // x = 0.5.
  const double w = lerp(k.u[0], 0.085, 0.12);
  const double gw = lerp(k.u[1], 0.26, 0.34);
  const Rgb blade = k.variant == 3 ? material::gold : k.c2;
  if (k.variant == 2) {
    // A jagged top between y 0.62 and 0.76 takes the place of the point at 0.05.
    s.add({{0.5 - w, 0.74},
           {0.5 - w * 0.2, 0.62},
           {0.5 + w * 0.3, 0.76},
           {0.5 + w, 0.66},
           {0.5 + w, 1.4},
           {0.5 - w, 1.4}},
          blade);
  } else {
    // Only the right half is listed, starting and ending on the axis; mirrored() supplies the
    // left. The sides run straight from 0.24 to 1.4, so no horizontal edge falls on y = 1.
    s.add(mirrored({{0.5, 0.05}, {0.5 + w, 0.24}, {0.5 + w, 1.4}, {0.5, 1.4}}, 0.5), blade);
  }
  if (k.u[2] < 0.5) {
    s.add(round_rect(0.5 - gw, 1.36, 0.5 + gw, 1.48, 0.05), k.c3);
  } else {
    // The curve goes only half way to its middle control point: the ends lie at y 1.3 and the
    // centre at 1.41, just over the blade's end at 1.4.
    s.add(stroke(bezier({0.5 - gw, 1.3}, {0.5, 1.52}, {0.5 + gw, 1.3}, 12), 0.11), k.c3);
  }
  // Variant 1 ignores the look's main colour: grip and pommel are both red, so that they match.
  const Rgb grip = k.variant == 1 ? hue::red : k.c1;
  s.add(rect(0.44, 1.48, 0.56, 1.8), grip);
  if (k.variant == 1) {
    s.add(regular(0.5, 1.87, 0.12, 4, -kPi / 2), hue::red);
  } else {
    s.add(ellipse(0.5, 1.86, 0.085, 0.085), k.c3);
  }
}

void draw_staff(Sketch& s, const Look& k) {
  // The middle control point moves by bend and the foot by half as much the other way: 0.06 puts
  // them at x 0.56 and 0.47. The top stays at 0.5, where the heads expect it.
  const double bend = lerp(k.u[0], -0.06, 0.06);
  s.add(stroke(bezier({0.5, 0.5}, {0.5 + bend, 1.2}, {0.5 - bend * 0.5, 1.95}, 16), 0.1), k.c2);
  switch (k.variant) {
    case 0:
      s.add({{0.36, 0.5}, {0.5, 0.62}, {0.64, 0.5}, {0.56, 0.56}, {0.44, 0.56}}, k.c3);
      s.add(ellipse(0.5, 0.32, 0.2, 0.2), k.c1);
      break;
    case 1:
      s.add(round_rect(0.4, 0.56, 0.6, 0.66, 0.03), k.c3);
      s.add({{0.38, 0.6}, {0.38, 0.24}, {0.5, 0.06}, {0.62, 0.24}, {0.62, 0.6}}, k.c1);
      break;
    case 2:
      // With y pointing down, angles from 0 to pi cover the lower half, so this crescent opens
      // upwards and its lowest part, at y 0.5, meets the top of the shaft.
      s.add(arc_band(0.5, 0.22, 0.28, 0.17, 0.04 * kPi, 0.96 * kPi), k.c3);
      s.add(ellipse(0.5, 0.26, 0.12, 0.12), k.c1);
      break;
    default:
      // Variant 3: a twig that starts at y 0.55, inside the shaft, so no gap shows. Each leaf
      // turns about its own centre, which tilts it without moving it.
      s.add(stroke(bezier({0.5, 0.55}, {0.8, 0.2}, {0.44, 0.12}, 12), 0.1), k.c2);
      s.add(rotated(ellipse(0.3, 0.3, 0.16, 0.07), -0.6, {0.3, 0.3}), k.c1);
      s.add(rotated(ellipse(0.7, 0.46, 0.16, 0.07), 0.5, {0.7, 0.46}), k.c1);
      s.add(ellipse(0.6, 0.22, 0.09, 0.09), k.c3);
      break;
  }
}

void draw_spear(Sketch& s, const Look& k) {
  // The shaft begins at y 0.5, while the heads reach down to 0.58 and are added later, so its
  // round end is covered.
  s.add(capsule({0.5, 0.5}, {0.5, 1.94}, 0.085), k.c2);
  const double w = lerp(k.u[0], 0.1, 0.15);
  if (k.variant == 1) {
    // Barbed head. With w = 0.15 the right side goes out to x 0.65, in to 0.575 and out again to
    // 0.73 at the barb.
    s.add({{0.5, 0.04},
           {0.5 + w, 0.26},
           {0.5 + w * 0.5, 0.4},
           {0.5 + w + 0.08, 0.5},
           {0.54, 0.58},
           {0.46, 0.58},
           {0.5 - w - 0.08, 0.5},
           {0.5 - w * 0.5, 0.4},
           {0.5 - w, 0.26}},
          k.c3);
  } else if (k.variant == 2) {
    s.add(mirrored({{0.5, 0.04}, {0.5 + w, 0.26}, {0.5 + w * 0.6, 0.5}, {0.5, 0.58}}, 0.5), k.c3);
    // The axe blade is on the right side only, so it is added apart from the mirrored point.
    s.add({{0.54, 0.3}, {0.86, 0.2}, {0.9, 0.42}, {0.8, 0.62}, {0.54, 0.5}}, k.c3);
  } else {
    s.add(mirrored({{0.5, 0.04}, {0.5 + w, 0.24}, {0.5 + w * 0.9, 0.42}, {0.54, 0.58}, {0.5, 0.58}}, 0.5), k.c3);
  }
  // The binding covers the base of the head at 0.58. The ribbon below it ends at 0.96, short of
  // the middle line.
  s.add(rect(0.42, 0.56, 0.58, 0.68), k.c1);
  s.add({{0.56, 0.62}, {0.72, 0.76}, {0.68, 0.96}, {0.56, 0.8}}, k.c1);
}

void draw_torch(Sketch& s, const Look& k) {
  s.add({{0.42, 0.72}, {0.58, 0.72}, {0.54, 1.94}, {0.46, 1.94}}, k.c2);
  if (k.variant == 1) {
    s.add({{0.28, 0.5}, {0.72, 0.5}, {0.62, 0.8}, {0.38, 0.8}}, material::iron);
  } else {
    s.add(round_rect(0.36, 0.6, 0.64, 0.84, 0.04), k.c3);
  }
  const double r = lerp(k.u[0], 0.22, 0.27);
  // The last argument is the height of the flame's tip. The paler core takes half the radius and a
  // lower tip, so it stays inside the flame for every r.
  s.add(teardrop(0.5, 0.5, r, 0.04), k.c1);
  s.add(teardrop(0.5, 0.54, r * 0.5, 0.24), light(k.c1, 0.55), Tone::Flat, false);
}

void draw_banner(Sketch& s, const Look& k) {
  s.add(capsule({0.2, 0.06}, {0.2, 1.95}, 0.08), k.c2);
  s.add(capsule({0.14, 0.14}, {0.86, 0.14}, 0.07), k.c2);
  // The variants differ in the hem: notched up to 1.32, pointed down to 1.58, or straight at 1.46.
  // Each hem lies well below y = 1, so the cloth crosses the middle without an edge.
  Polygon cloth;
  if (k.variant == 0) {
    cloth = {{0.24, 0.18}, {0.84, 0.18}, {0.84, 1.52}, {0.54, 1.32}, {0.24, 1.52}};
  } else if (k.variant == 1) {
    cloth = {{0.24, 0.18}, {0.84, 0.18}, {0.84, 1.3}, {0.54, 1.58}, {0.24, 1.3}};
  } else {
    cloth = {{0.24, 0.18}, {0.84, 0.18}, {0.84, 1.46}, {0.24, 1.46}};
  }
  s.add(cloth, k.c1);
  // Truncation gives 0 to 3 because the proportion is below 1: 0.6 becomes 2.4 and then 2. A value
  // of exactly 1 would match no emblem. The centre x of 0.54 is the middle of the cloth, not of
  // the cell.
  const int emblem = static_cast<int>(k.u[3] * 4);
  const double cx = 0.54, cy = 0.62;
  if (emblem == 0) s.add(star(cx, cy, 0.2, 0.09, 5, -kPi / 2), k.c3, Tone::Flat);
  if (emblem == 1) s.add(ellipse(cx, cy, 0.16, 0.16), k.c3, Tone::Flat);
  if (emblem == 2) s.add(stroke({{0.34, 0.74}, {cx, 0.5}, {0.74, 0.74}}, 0.12), k.c3, Tone::Flat);
  if (emblem == 3) s.add(regular(cx, cy, 0.2, 4, -kPi / 2), k.c3, Tone::Flat);
  // The stripe fits the straight hem exactly, from 1.36 to 1.46, so it belongs to that variant
  // alone.
  if (k.variant == 2) s.add(rect(0.24, 1.36, 0.84, 1.46), k.c3, Tone::Flat);
}

void draw_amphora(Sketch& s, const Look& k) {
  // The clay takes up to 70 percent of the main colour, so some of the earthy tone remains in each
  // jar.
  const Rgb clay = mix(Rgb{188, 92, 52}, k.c1, lerp(k.u[0], 0.0, 0.7));
  const double belly = lerp(k.u[1], 0.34, 0.4);
  std::vector<Vec2> half;
  if (k.variant == 2) {
    // The wide jar has no neck and starts at y 0.5, half a cell lower than the others.
    half = {
        {0.5, 0.5},  {0.7, 0.5}, {0.66, 0.58}, {0.5 + belly, 0.9}, {0.5 + belly + 0.03, 1.3}, {0.5 + belly - 0.04, 1.7},
        {0.68, 1.9}, {0.5, 1.9}};
  } else {
    half = {{0.5, 0.1},         {0.69, 0.1},
            {0.67, 0.16},       {0.6, 0.22},
            {0.6, 0.4},         {0.5 + belly * 0.85, 0.64},
            {0.5 + belly, 1.0}, {0.5 + belly * 0.8, 1.42},
            {0.63, 1.72},       {0.71, 1.84},
            {0.71, 1.92},       {0.5, 1.92}};
  }
  Polygon body = mirrored(half, 0.5);
  // The handles go in before the body, which then hides their lower ends.
  if (k.variant == 0) {
    s.add(arc_band(0.34, 0.44, 0.17, 0.1, kPi / 2, 3 * kPi / 2), dark(clay, 0.85));
    s.add(arc_band(0.66, 0.44, 0.17, 0.1, -kPi / 2, kPi / 2), dark(clay, 0.85));
  }
  s.add(body, clay);
  // Two cuts leave the part of the body between y 1.2 and 1.38, so the band follows the belly
  // whatever its width. It sits below y = 1 to keep its edges off the middle line.
  s.add(clip_above(clip_below(offset_polygon(body, -0.01), 1.2), 1.38), k.c3, Tone::Shaded, false);
}

void draw_greataxe(Sketch& s, const Look& k) {
  s.add(capsule({0.5, 0.24}, {0.5, 1.94}, 0.09), k.c2);
  s.add(rect(0.44, 1.5, 0.56, 1.62), k.c1);
  s.add(rect(0.44, 1.7, 0.56, 1.82), k.c1);
  // The distance from the axis to the cutting edge: at most 0.44, which puts the edge at x 0.94,
  // inside the cell. The whole head ends at y 0.9, above the middle line.
  const double reach = lerp(k.u[0], 0.32, 0.44);
  const Rgb head = k.u[3] < 0.5 ? k.c3 : mix(k.c3, k.c1, 0.4);
  s.add({{0.54, 0.26},
         {0.5 + reach * 0.75, 0.1},
         {0.5 + reach, 0.32},
         {0.5 + reach - 0.04, 0.56},
         {0.5 + reach, 0.8},
         {0.5 + reach * 0.75, 0.9},
         {0.54, 0.66}},
        head);
  if (k.variant == 1) {
    // A short spike replaces the second blade; the other branch repeats the right blade with the
    // signs of its x offsets turned, so a change to one needs the same change in the other.
    s.add({{0.46, 0.36}, {0.14, 0.46}, {0.46, 0.56}}, head);
  } else {
    s.add({{0.46, 0.26},
           {0.5 - reach * 0.75, 0.1},
           {0.5 - reach, 0.32},
           {0.5 - reach + 0.04, 0.56},
           {0.5 - reach, 0.8},
           {0.5 - reach * 0.75, 0.9},
           {0.46, 0.66}},
          head);
  }
  // The point reaches down to y 0.3 and so covers the top of the haft at 0.24.
  s.add(mirrored({{0.5, 0.04}, {0.56, 0.26}, {0.5, 0.3}}, 0.5), head);
}

void draw_decanter(Sketch& s, const Look& k) {
  const Rgb glass = mix(material::glass, k.c2, 0.2);
  const double w = lerp(k.u[0], 0.36, 0.42);
  // The neck runs down to 0.8, past the top of the body at 0.72, so the two join.
  s.add(rect(0.42, 0.2, 0.58, 0.8), glass);
  Polygon body = mirrored({{0.5, 0.72},
                           {0.6, 0.74},
                           {0.5 + w * 0.8, 1.02},
                           {0.5 + w, 1.4},
                           {0.5 + w * 0.9, 1.78},
                           {0.5 + w * 0.55, 1.92},
                           {0.5, 1.92}},
                          0.5);
  s.add(body, glass);
  // The liquid is the body shrunk by 0.045, which leaves a glass wall, and cut at a random level.
  // The surface is a horizontal edge, so the range starts at 1.16, below the middle line.
  s.add(clip_below(offset_polygon(body, -0.045), lerp(k.u[1], 1.16, 1.5)), k.c1, Tone::Shaded, false);
  s.add(ellipse(0.5, 0.14, 0.11, 0.11), k.c3);
}

// ---- wide: 2 x 1 ----

void draw_bow(Sketch& s, const Look& k) {
  // Limbs bold enough to survive the scale-down to 38 pixels per cell.
  const double w = lerp(k.u[0], 0.14, 0.17);
  // One height for the string and both ends of the limb, so they stay attached when it changes.
  const double y = 0.76;
  s.add(stroke({{0.2, y}, {1.8, y}}, 0.045), light(material::paper, 0.4), Tone::Flat, false);
  // The control point lies above the square, but the curve goes only half way to it: its top is at
  // y 0.23.
  const std::vector<Vec2> limb = bezier({0.2, y}, {1.0, -0.3}, {1.8, y}, 28);
  s.add(stroke(limb, w), k.c1);
  // Tipped limbs: the outer third of each in the accent colour, a bold mark at 38 px.
  if (k.u[2] < 0.5) {
    // Both tips reuse points of the limb itself, so they lie exactly on it. The slices need at
    // least nine points in the curve.
    s.add(stroke(std::vector<Vec2>(limb.begin(), limb.begin() + 9), w), k.c3);
    s.add(stroke(std::vector<Vec2>(limb.end() - 9, limb.end()), w), k.c3);
  }
  if (k.variant == 1) {
    s.add(stroke(bezier({0.2, y}, {0.08, 0.76}, {0.12, 0.6}, 6), w * 0.9, true), k.c1);
    s.add(stroke(bezier({1.8, y}, {1.92, 0.76}, {1.88, 0.6}, 6), w * 0.9, true), k.c1);
  } else {
    s.add(ellipse(0.2, y, 0.07, 0.07), k.c3);
    s.add(ellipse(1.8, y, 0.07, 0.07), k.c3);
  }
  // The grip covers the top of the arc and stays high, between 0.14 and 0.36, as its sides are
  // vertical edges close to the middle. Only the right side moves with the proportion.
  s.add(round_rect(0.88, 0.14, 1.12 + 0.04 * k.u[1], 0.36, 0.04), k.c3);
}

void draw_crossbow(Sketch& s, const Look& k) {
  s.add({{0.08, 0.46}, {1.58, 0.44}, {1.7, 0.54}, {1.58, 0.64}, {0.58, 0.64}, {0.4, 0.82}, {0.08, 0.8}}, k.c2);
  s.add(rect(0.16, 0.52, 0.42, 0.62), k.c3, Tone::Flat);
  // The string ends where the limbs end, at x 1.6 and y 0.06 and 0.94, and is drawn back to x 1.2.
  // Move the limb's ends in the next shape and these must follow.
  s.add(stroke({{1.6, 0.06}, {1.2, 0.54}, {1.6, 0.94}}, 0.025), light(material::paper, 0.4), Tone::Flat, false);
  s.add(stroke(bezier({1.6, 0.06}, {1.36, 0.5}, {1.6, 0.94}, 16), lerp(k.u[0], 0.11, 0.15)), k.c1);
  s.add(capsule({0.7, 0.4}, {1.88, 0.4}, 0.05), material::steel);
  s.add({{0.66, 0.4}, {0.82, 0.28}, {0.86, 0.4}}, k.c1);
}

void draw_musket(Sketch& s, const Look& k) {
  s.add(round_rect(1.05, 0.3, 1.94, 0.41, 0.03), k.c3);
  // The stock overlaps the barrel from x 1.05 to 1.26 and is added after it, so the barrel appears
  // to lie in the wood.
  s.add({{0.06, 0.5}, {0.3, 0.4}, {1.26, 0.32}, {1.26, 0.5}, {0.72, 0.56}, {0.44, 0.76}, {0.08, 0.8}}, k.c2);
  s.add(arc_band(0.84, 0.56, 0.1, 0.05, 0, kPi), k.c3);
  s.add(round_rect(1.1, 0.4, 1.32, 0.54, 0.03), k.c3);
  s.add(rect(1.5, 0.28, 1.58, 0.43), k.c1);
  if (k.variant == 1) s.add(rect(0.14, 0.52, 0.3, 0.72), k.c1, Tone::Flat);
}

void draw_bigfish(Sketch& s, const Look& k) {
  // Half the body's height. The back fin is placed from it, with its base 0.04 inside the outline,
  // so it stays attached to slim and deep bodies; at 0.33 its tip is still at y 0.05.
  const double h = lerp(k.u[0], 0.23, 0.33);
  const Rgb fin = k.u[2] < 0.5 ? dark(k.c1, 0.75) : k.c3;
  // The tail starts at x 1.46 and the body ends at 1.56, so the body covers the root.
  s.add({{1.46, 0.5}, {1.92, 0.14}, {1.8, 0.5}, {1.92, 0.86}}, fin);
  s.add({{0.6, 0.5 - h + 0.04}, {0.9, 0.5 - h - 0.12}, {1.12, 0.5 - h + 0.05}}, fin);
  Polygon body = ellipse(0.86, 0.5, 0.7, h);
  s.add(body, k.c1);
  // The pale belly is the body shrunk a little and cut at y 0.56, which leaves a rim of the main
  // colour below it.
  s.add(clip_below(offset_polygon(body, -0.035), 0.56), light(k.c1, 0.45), Tone::Flat, false);
  if (k.variant == 1) {
    s.add(ellipse(0.7, 0.42, 0.07, 0.07), k.c3, Tone::Flat, false);
    s.add(ellipse(1.0, 0.36, 0.08, 0.08), k.c3, Tone::Flat, false);
    s.add(ellipse(1.26, 0.46, 0.07, 0.07), k.c3, Tone::Flat, false);
  }
  s.add(arc_band(0.5, 0.5, 0.2, 0.16, -0.9, 0.9), dark(k.c1, 0.6), Tone::Flat, false);
  s.add(ellipse(0.34, 0.44, 0.065, 0.065), kWhite, Tone::Flat);
  // The pupil sits 0.01 nearer the snout than the white, so the fish looks ahead, to the left.
  s.add(ellipse(0.33, 0.44, 0.035, 0.035), kHole, Tone::Flat, false);
}

void draw_katana(Sketch& s, const Look& k) {
  const double curve = lerp(k.u[0], 0.08, 0.2);
  // The tip rises by twice the curve and the control point by only a fifth of it, so the bend
  // gathers towards the tip: 0.2 lifts the tip from y 0.6 to 0.2.
  s.add(stroke(bezier({0.66, 0.6}, {1.3, 0.6 - curve * 0.2}, {1.84, 0.6 - curve * 2}, 20), 0.1, true), k.c2);
  s.add(stroke({{0.1, 0.66}, {0.6, 0.61}}, 0.12), k.c1);
  // The guard spans x 0.56 to 0.68 and hides the gap between the hilt's end at 0.6 and the blade's
  // start at 0.66.
  s.add(ellipse(0.62, 0.61, 0.06, 0.15), k.c3);
  if (k.variant == 1) s.add(ellipse(0.12, 0.66, 0.07, 0.07), k.c3);
}

void draw_map(Sketch& s, const Look& k) {
  const Rgb paper = k.c2;
  s.add(rect(0.24, 0.12, 1.76, 0.88), paper);
  // The two rolls come after the sheet and cover its side edges.
  s.add(round_rect(0.12, 0.08, 0.3, 0.92, 0.08), dark(paper, 0.82));
  s.add(round_rect(1.7, 0.08, 1.88, 0.92, 0.08), dark(paper, 0.82));
  // The two pieces of land take different proportions as seeds; sharing one would tie their shapes
  // together.
  s.add(lump(0.74, 0.5, 0.3, 0.26, 9, k.u[7], 0.18), k.c1);
  s.add(lump(1.3, 0.42, 0.2, 0.17, 7, k.u[6], 0.18), k.c1);
  s.add(capsule({1.24, 0.56}, {1.42, 0.74}, 0.07), k.c3, Tone::Flat);
  s.add(capsule({1.42, 0.56}, {1.24, 0.74}, 0.07), k.c3, Tone::Flat);
}

void draw_spyglass(Sketch& s, const Look& k) {
  // The tubes go from the narrowest to the widest, each covering the end of the one before by
  // 0.04.
  s.add(round_rect(1.28, 0.39, 1.9, 0.61, 0.03), light(k.c2, 0.2));
  s.add(round_rect(0.7, 0.34, 1.32, 0.66, 0.03), k.c2);
  s.add(round_rect(0.08, 0.28, 0.74, 0.72, 0.04), dark(k.c2, 0.9));
  s.add(rect(0.22, 0.26, 0.36 + 0.06 * k.u[0], 0.74), k.c1);
  s.add(rect(1.5, 0.37, 1.58, 0.63), k.c3);
}

void draw_log(Sketch& s, const Look& k) {
  s.add(capsule({0.7, 0.36}, {0.5, 0.12}, 0.09), k.c2);
  s.add(round_rect(0.12, 0.26, 1.72, 0.82, 0.1), k.c2);
  // The cut face has the trunk's own half height, 0.28, and is centred on its right end. Change
  // the trunk's top or bottom and this has to change too.
  s.add(ellipse(1.72, 0.54, 0.15, 0.28), light(k.c2, 0.35));
  s.add(ellipse(1.72, 0.54, 0.08, 0.15), dark(light(k.c2, 0.35), 0.8), Tone::Flat, false);
  if (k.variant == 1) {
    s.add(rotated(ellipse(0.46, 0.12, 0.14, 0.06), -0.4, {0.46, 0.12}), k.c1);
    s.add(rotated(ellipse(0.8, 0.18, 0.12, 0.05), 0.5, {0.8, 0.18}), k.c1);
  } else {
    s.add(lump(0.7, 0.3, 0.3, 0.09, 8, k.u[7], 0.15), k.c1, Tone::Shaded, false);
  }
}

// ---- big: 2 x 2 ----

void draw_shield(Sketch& s, const Look& k) {
  // Half the width, measured from x = 1.0, the axis of every symmetrical 2 x 2 outline here.
  const double w = lerp(k.u[0], 0.76, 0.84);
  Polygon outer = mirrored({{1.0, 0.12},
                            {1.0 + w * 0.7, 0.16},
                            {1.0 + w, 0.1},
                            {1.0 + w, 0.72},
                            {1.0 + w * 0.9, 1.2},
                            {1.0 + w * 0.62, 1.6},
                            {1.0 + w * 0.28, 1.84},
                            {1.0, 1.94}},
                           1.0);
  s.add(outer, k.c3);
  // The same outline moved in by 0.11 leaves an even rim in the accent colour at any width.
  s.add(offset_polygon(outer, -0.11), k.c1);
  const int emblem = static_cast<int>(k.u[3] * 3);
  const Rgb e = k.c2;
  if (emblem == 0) s.add(star(1.0, 0.84, 0.46, 0.2, 5, -kPi / 2), e);
  if (emblem == 1) s.add(stroke({{0.46, 1.14}, {1.0, 0.6}, {1.54, 1.14}}, 0.22), e);
  // The hole is a real one, so the field shows through the ring without its colour being repeated.
  if (emblem == 2) s.add_with_hole(ellipse(1.0, 0.84, 0.34, 0.34), ellipse(1.0, 0.84, 0.18, 0.18), e);
}

void draw_cuirass(Sketch& s, const Look& k) {
  Polygon torso = mirrored({{1.0, 0.22},
                            {1.28, 0.26},
                            {1.6, 0.16},
                            {1.84, 0.36},
                            {1.8, 0.62},
                            {1.6, 0.68},
                            {1.54, 1.02},
                            {1.6, 1.5},
                            {1.5, 1.84},
                            {1.0, 1.9}},
                           1.0);
  s.add(torso, k.c2);
  // The belt is cut out of the torso between y 1.42 and 1.58, so its ends follow the waist. The
  // buckle is 0.04 taller on both sides, to cover it fully.
  s.add(clip_above(clip_below(offset_polygon(torso, -0.005), 1.42), 1.58), k.c3, Tone::Shaded, false);
  s.add(round_rect(0.9, 1.38, 1.1, 1.62, 0.03), material::gold);
  s.add(ellipse(0.42, 0.36, 0.26, 0.2), k.variant == 1 ? k.c1 : k.c3);
  s.add(ellipse(1.58, 0.36, 0.26, 0.2), k.variant == 1 ? k.c1 : k.c3);
  s.add(ellipse(1.0, 0.74, 0.2, 0.2), k.c1);
}

void draw_greathelm(Sketch& s, const Look& k) {
  if (k.variant == 0) s.add(ellipse(1.0, 0.24, 0.5, 0.18), k.c1);
  if (k.variant == 1) {
    // Horns, like the plume, are added before the helm, which covers their roots at x 0.46 and
    // 1.54 even at its narrowest.
    s.add(stroke(bezier({0.46, 0.72}, {0.1, 0.64}, {0.2, 0.3}, 14), 0.16, true), k.c3);
    s.add(stroke(bezier({1.54, 0.72}, {1.9, 0.64}, {1.8, 0.3}, 14), 0.16, true), k.c3);
  }
  const double w = lerp(k.u[0], 0.66, 0.74);
  s.add(mirrored({{1.0, 0.3},
                  {1.0 + w * 0.6, 0.34},
                  {1.0 + w * 0.9, 0.5},
                  {1.0 + w, 0.8},
                  {1.0 + w, 1.5},
                  {1.0 + w * 0.86, 1.82},
                  {1.0, 1.86}},
                 1.0),
        k.c2);
  s.add(round_rect(1.0 - w * 0.8, 0.68, 1.0 + w * 0.8, 0.8, 0.04), kHole, Tone::Flat, false);
  for (int i = 0; i < 3; ++i) {
    // Holes on the right side only, at x 1.26, 1.38 and 1.50 with the middle one 0.1 lower, which
    // keeps them off the line between the two columns.
    s.add(ellipse(1.26 + i * 0.12, 1.28 + (i % 2) * 0.1, 0.04, 0.04), kHole, Tone::Flat, false);
  }
  if (k.variant == 2) s.add(clip_below(clip_above(rect(0.4, 1.5, 1.6, 1.64), 1.64), 1.5), k.c1);
}

void draw_cauldron(Sketch& s, const Look& k) {
  // The legs start at y 1.6, inside the pot, whose bottom is at 1.82; the pot is added later and
  // hides their tops.
  s.add({{0.5, 1.6}, {0.7, 1.6}, {0.62, 1.92}, {0.46, 1.92}}, k.c2);
  s.add({{1.3, 1.6}, {1.5, 1.6}, {1.54, 1.92}, {1.38, 1.92}}, k.c2);
  if (k.variant == 1) s.add(teardrop(1.0, 1.82, 0.14, 1.5), k.c3);
  s.add(ellipse(1.0, 1.2, 0.82, 0.62), k.c2);
  // The rim covers the top of the pot, and the brew is then laid over the rim, so this order makes
  // the pot look open.
  s.add(round_rect(0.16, 0.56, 1.84, 0.78, 0.1), light(k.c2, 0.18));
  s.add(ellipse(1.0, 0.62, 0.7, 0.12), k.c1);
  s.add(ellipse(0.7, 0.36, 0.12, 0.12), light(k.c1, 0.3));
  s.add(ellipse(1.22, 0.26, 0.09, 0.09), light(k.c1, 0.3));
  s.add(ellipse(1.06, 0.46, 0.1, 0.1), light(k.c1, 0.3));
}

void draw_chest(Sketch& s, const Look& k) {
  const Rgb wood = k.c2;
  const Rgb lid = k.variant == 0 ? wood : k.c1;
  s.add(rect(0.14, 0.8, 1.86, 1.82), wood);
  // The lid reaches 0.06 below the top of the box. The straps that follow run 0.02 past both,
  // tying lid and box together.
  s.add(round_rect(0.14, 0.28, 1.86, 0.86, 0.26), lid);
  s.add(rect(0.38, 0.26, 0.54, 1.84), k.c3);
  s.add(rect(1.46, 0.26, 1.62, 1.84), k.c3);
  // The lock sits high: a keyhole low on the middle line would split the chest in two.
  s.add(round_rect(0.84, 0.4, 1.16, 0.74, 0.04), k.c3);
  s.add(ellipse(1.0, 0.56, 0.05, 0.07), kHole, Tone::Flat, false);
}

void draw_tome(Sketch& s, const Look& k) {
  // The pages go in first and the cover leaves only the strip from x 1.74 to 1.84 in view.
  s.add(rect(1.7, 0.24, 1.84, 1.78), material::paper);
  s.add(round_rect(0.28, 0.16, 1.74, 1.86, 0.06), k.c1);
  s.add(rect(0.28, 0.16, 0.5, 1.86), dark(k.c1, 0.66), Tone::Flat);
  s.add({{1.74, 0.16}, {1.74, 0.44}, {1.46, 0.16}}, k.c3);
  s.add({{1.74, 1.86}, {1.74, 1.58}, {1.46, 1.86}}, k.c3);
  s.add(round_rect(1.62, 0.56, 1.92, 0.76, 0.03), k.c3);
  // The emblem is centred at x 1.1, not 1.0, because the spine takes the left part of the cover up
  // to 0.5.
  const double r = lerp(k.u[0], 0.26, 0.32);
  if (k.variant == 1) {
    s.add(star(1.1, 0.82, r * 1.2, r * 0.5, 6, -kPi / 2), k.c3);
  } else {
    s.add(regular(1.1, 0.82, r, 6, -kPi / 2), k.c3);
    s.add(regular(1.1, 0.82, r * 0.6, 6, -kPi / 2), k.c2);
  }
}

void draw_painting(Sketch& s, const Look& k) {
  s.add(rect(0.12, 0.12, 1.88, 1.88), k.c3);
  s.add(rect(0.3, 0.3, 1.7, 1.7), light(k.c1, 0.45), Tone::Shaded, false);
  if (k.variant == 1) {
    // The shoulders are an ellipse cut at y 1.7, the lower edge of the canvas, so they don't spill
    // onto the frame.
    s.add(clip_above(ellipse(1.0, 1.86, 0.56, 0.5), 1.7), k.c2, Tone::Shaded, false);
    s.add(ellipse(1.0, 0.86, 0.24, 0.3), Rgb{226, 180, 150}, Tone::Shaded, false);
    // The portrait is complete here; going on would paint the landscape over it.
    return;
  }
  s.add(ellipse(1.34, 0.66, 0.18, 0.18), light(hue::yellow, 0.3), Tone::Flat, false);
  Polygon hills{{0.3, 1.7}, {0.3, 1.36}};
  const auto ridge = bezier({0.3, 1.36}, {0.9, 1.0 + 0.3 * k.u[1]}, {1.7, 1.44}, 16);
  // The first point of the ridge is already in the polygon as its second corner, so it is skipped
  // to avoid a duplicate. The last corner then closes the hills along the canvas edge.
  hills.insert(hills.end(), ridge.begin() + 1, ridge.end());
  hills.push_back({1.7, 1.7});
  s.add(hills, k.c2, Tone::Shaded, false);
}

void draw_idol(Sketch& s, const Look& k) {
  s.add(round_rect(0.46, 1.6, 1.54, 1.92, 0.04), k.c2);
  // Arms before torso, so that the body covers the shoulders. The torso in turn ends 0.02 inside
  // the plinth, and the head overlaps its top, which leaves no gaps.
  s.add(capsule({0.66, 0.9}, {0.5, 1.36}, 0.14), k.c1);
  s.add(capsule({1.34, 0.9}, {1.5, 1.36}, 0.14), k.c1);
  s.add(mirrored({{1.0, 0.76}, {1.34, 0.8}, {1.42, 1.2}, {1.36, 1.62}, {1.0, 1.62}}, 1.0), k.c1);
  s.add(ellipse(1.0, 0.52, 0.3, 0.32), k.c1);
  s.add(ellipse(0.88, 0.5, 0.07, 0.05), k.c3, Tone::Flat);
  s.add(ellipse(1.12, 0.5, 0.07, 0.05), k.c3, Tone::Flat);
  // The crown's base at y 0.3 lies below the top of the head at 0.2, so it sits on the brow.
  if (k.variant == 1) s.add(mirrored({{1.0, 0.06}, {1.1, 0.22}, {1.3, 0.1}, {1.28, 0.3}, {1.0, 0.3}}, 1.0), k.c3);
}

}  // namespace pickwise::sample
