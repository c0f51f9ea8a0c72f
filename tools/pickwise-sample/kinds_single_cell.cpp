// Objects that fit one inventory cell (drawn in a 1 x 1 unit box).
#include <cmath>

#include "det_math.h"
#include "kinds.h"

namespace pickwise::sample {
namespace {

constexpr Rgb kWhite{250, 248, 240};
constexpr Rgb kHole{44, 28, 24};  // eye sockets, slits: dark but never the interface grey
constexpr Rgb kLeaf{52, 140, 48};

// The two helpers take opposite senses: a larger t moves the colour further towards kWhite, while
// in dark the factor is what remains of the colour. dark(c, 0.9) is a slight shade and dark(c,
// 0.45) a heavy one.
Rgb light(Rgb c, double t) { return mix(c, kWhite, t); }
Rgb dark(Rgb c, double f) { return scale(c, f); }

// A long pointed crystal standing on (cx, base), leaning by angle.
Polygon prism(double cx, double base, double h, double w, double angle) {
  // y grows downwards, so base - h is the tip. The shoulders sit 1.4 * w below it, which requires
  // h > 1.4 * w or they drop under the foot. With base 0.88, h 0.66 and w 0.16 the tip is at 0.22
  // and the shoulders at 0.444.
  Polygon p{{cx - w, base}, {cx - w, base - h + w * 1.4}, {cx, base - h}, {cx + w, base - h + w * 1.4}, {cx + w, base}};
  // Turning about the middle of the foot keeps that point on the ground at whatever angle is
  // given, so several prisms can share one base without drifting off it.
  return rotated(p, angle, {cx, base});
}

// An irregular lump with n corners whose radii come from the seed.
Polygon lump(double cx, double cy, double r, int n, double seed_u, double spread) {
  // The factor is 2^53, so a seed_u in [0, 1) becomes an integer that fits easily in 64 bits, and
  // nearby values still give different seeds. A negative seed_u must not reach this cast. A fresh
  // generator per call means that one lump does not affect the shape of the next.
  Rng rng(static_cast<std::uint64_t>(seed_u * 9007199254740992.0) + 17);
  Polygon p;
  for (int i = 0; i < n; ++i) {
    // The jitter is at most a quarter step either way, so neighbouring corners stay between half a
    // step and one and a half steps apart and keep their order round the centre. With n = 9 the
    // step is 40 degrees and the gaps run from 20 to 60, so the outline can't cross itself.
    const double a = 2 * kPi * (i + rng.range(-0.25, 0.25)) / n;
    // The radius falls between r * (1 - spread) and r * (1 + spread): r = 0.4 with spread 0.14
    // gives 0.344 to 0.456. The angle is drawn from the generator before the radius, and swapping
    // the two would change the lumps produced by existing seeds.
    const double rr = r * (1.0 - spread + 2 * spread * rng.unit());
    p.push_back({cx + rr * det_cos(a), cy + rr * det_sin(a)});
  }
  return p;
}

}  // namespace

void draw_potion(Sketch& s, const Look& k) {
  const double cx = 0.5, bottom = 0.92;
  const double neck = lerp(k.u[0], 0.075, 0.10);
  const double r = lerp(k.u[1], 0.29, 0.35);
  const Rgb glass = mix(material::glass, k.c2, 0.45);
  Polygon body;
  // This is the top of the round body. The other two branches overwrite it because their bodies
  // are less tall, and both the neck and the liquid level below depend on the value matching the
  // chosen body.
  double top = bottom - 2 * r;
  if (k.variant == 0) {
    body = ellipse(cx, bottom - r, r, r);
  } else if (k.variant == 1) {
    const double hw = r * 0.88;
    top = bottom - 2 * r * 0.98;
    body = round_rect(cx - hw, top, cx + hw, bottom, 0.08);
  } else {
    const double hw = r * 1.08;
    top = bottom - 1.9 * r;
    body = {{cx - neck, top},         {cx + neck, top},         {cx + hw, bottom - 0.04},
            {cx + hw - 0.04, bottom}, {cx - hw + 0.04, bottom}, {cx - hw, bottom - 0.04}};
  }
  // The neck runs 0.06 into the body because a circle curves away from its top point. For r = 0.29
  // and a half-width of 0.1 the circle is already about 0.018 lower at the neck's edges, which
  // would show as gaps if the neck stopped at top.
  s.add(rect(cx - neck, 0.16, cx + neck, top + 0.06), glass);
  s.add(body, glass);
  // The surface lies 20 to 40 percent of the way down, so the bottle is 60 to 80 percent full by
  // height. With r = 0.3, variant 0 and u[2] = 0.5, top is 0.32 and the level is 0.32 + 0.6 * 0.3
  // = 0.5.
  const double level = top + (bottom - top) * lerp(k.u[2], 0.2, 0.4);
  // The liquid is the body outline shrunk by 0.04 and cut at the level, so it follows whichever
  // body was chosen and leaves a rim of glass around it.
  s.add(clip_below(offset_polygon(body, -0.04), level), k.c1, Tone::Shaded, false);
  s.add(round_rect(cx - neck - 0.03, 0.07, cx + neck + 0.03, 0.2, 0.03), k.c3);
}

void draw_gem(Sketch& s, const Look& k) {
  const double cx = 0.5, cy = 0.52;
  const double r = lerp(k.u[0], 0.32, 0.4);
  // This is a sideways stretch that reaches the drawing through sx alone. The octagon and teardrop
  // cases work from cx and r directly and keep their proportions.
  const double a = lerp(k.u[1], 0.85, 1.12);
  // Some stones are two-coloured: their lower facet takes the accent hue.
  const Rgb hi = light(k.c1, 0.38), lo = k.u[2] < 0.5 ? dark(k.c1, 0.6) : dark(k.c3, 0.8);
  // sx and sy map facet coordinates in -1 to 1 onto the gem. At the largest size, r = 0.4 and a =
  // 1.12, sx(1) is 0.948 and sx(-1) is 0.052, so facets within that range stay inside the cell.
  auto sx = [&](double dx) { return cx + dx * r * a; };
  auto sy = [&](double dy) { return cy + dy * r; };
  switch (k.variant) {
    case 0:
      s.add({{sx(-0.62), sy(-0.62)}, {sx(0.62), sy(-0.62)}, {sx(1), sy(-0.12)}, {sx(0), sy(1)}, {sx(-1), sy(-0.12)}},
            k.c1);
      s.add({{sx(-0.62), sy(-0.62)}, {sx(0.62), sy(-0.62)}, {sx(0.36), sy(-0.12)}, {sx(-0.36), sy(-0.12)}}, hi,
            Tone::Flat, false);
      // The facet reuses the right-hand corners of the table and the outline plus the bottom tip.
      // Those corner numbers are repeated in the three shapes, so moving one means moving its
      // copies too.
      s.add({{sx(0.36), sy(-0.12)}, {sx(1), sy(-0.12)}, {sx(0), sy(1)}}, lo, Tone::Flat, false);
      break;
    case 1: {
      const Polygon outer = regular(cx, cy, r, 8, kPi / 8);
      // The table has the same corner count and phase as the outer octagon, so corner i of one
      // lies on the same ray as corner i of the other. The shaded band on two of the eight sides
      // relies on that pairing.
      const Polygon table = regular(cx, cy, r * 0.5, 8, kPi / 8);
      s.add(outer, k.c1);
      // The ring goes forward along the outer corners and back along the table corners. Listing
      // both in the same direction would make the polygon cross itself.
      s.add({outer[0], outer[1], outer[2], table[2], table[1], table[0]}, lo, Tone::Flat, false);
      s.add(table, hi, Tone::Flat, false);
      break;
    }
    case 2:
      s.add(teardrop(cx, cy + 0.2 * r, r * 0.82, cy - 1.15 * r), k.c1);
      s.add(teardrop(cx - 0.12 * r, cy + 0.1 * r, r * 0.36, cy - 0.6 * r), hi, Tone::Flat, false);
      break;
    default:
      s.add({{sx(-0.7), sy(-0.9)},
             {sx(0.7), sy(-0.9)},
             {sx(1), sy(-0.6)},
             {sx(1), sy(0.6)},
             {sx(0.7), sy(0.9)},
             {sx(-0.7), sy(0.9)},
             {sx(-1), sy(0.6)},
             {sx(-1), sy(-0.6)}},
            k.c1);
      s.add(rect(sx(-0.5), sy(-0.55), sx(0.5), sy(0.55)), hi, Tone::Flat, false);
      s.add({{sx(1), sy(0.6)}, {sx(0.7), sy(0.9)}, {sx(-0.7), sy(0.9)}, {sx(-0.5), sy(0.55)}, {sx(0.5), sy(0.55)}}, lo,
            Tone::Flat, false);
      break;
  }
}

void draw_ring(Sketch& s, const Look& k) {
  const double cx = 0.5, cy = 0.6;
  const double ro = lerp(k.u[0], 0.28, 0.33);
  const double ri = ro - lerp(k.u[1], 0.085, 0.12);
  s.add_with_hole(ellipse(cx, cy, ro, ro * 0.92), ellipse(cx, cy, ri, ri * 0.88), k.c2);
  // The setting is centred 0.03 below the top of the band, which puts the centre within the metal
  // for the whole range of ro and ri. With ro = 0.3 it is 0.6 - 0.276 + 0.03 = 0.354.
  const double sy = cy - ro * 0.92 + 0.03;
  const double r = lerp(k.u[2], 0.13, 0.17);
  // The cases follow one pattern: a mount in c2, then a smaller shape in c1 about the same centre.
  // The mount has to come first, or it would cover the stone.
  switch (k.variant) {
    case 0:
      s.add(ellipse(cx, sy, r + 0.04, r + 0.03), k.c2);
      s.add(ellipse(cx, sy, r, r), k.c1);
      break;
    case 1:
      s.add(regular(cx, sy, r + 0.06, 4, kPi / 4), k.c2);
      s.add(regular(cx, sy, r + 0.01, 4, kPi / 4), k.c1);
      break;
    case 2:
      s.add(ellipse(cx, sy, r * 1.5, r * 0.9), k.c2);
      s.add(ellipse(cx, sy, r * 1.25, r * 0.65), k.c1);
      break;
    default:
      s.add(round_rect(cx - r * 1.3, sy - r, cx + r * 1.3, sy + r, 0.04), k.c2);
      s.add(star(cx, sy, r * 0.85, r * 0.38, 5, -kPi / 2), k.c1, Tone::Flat, false);
      break;
  }
}

void draw_amulet(Sketch& s, const Look& k) {
  s.add(stroke(bezier({0.16, 0.08}, {0.5, 0.7}, {0.84, 0.08}, 16), 0.06), k.c3);
  const double cx = 0.5, cy = 0.64;
  const double r = lerp(k.u[0], 0.2, 0.26);
  // The link spans the lowest part of the cord for the whole range of r. The curve bottoms out at
  // y = 0.39, while the link covers 0.36 to 0.48 at r = 0.2 and 0.30 to 0.42 at r = 0.26. The
  // pendant is added afterwards and overlaps its lower end.
  s.add(rect(cx - 0.05, cy - r - 0.08, cx + 0.05, cy - r + 0.04), k.c2);
  switch (k.variant) {
    case 0:
      s.add(ellipse(cx, cy, r, r), k.c2);
      s.add(ellipse(cx, cy, r * 0.58, r * 0.58), k.c1);
      break;
    case 1:
      s.add(teardrop(cx, cy + 0.05, r * 0.85, cy - r * 1.1), k.c2);
      s.add(teardrop(cx, cy + 0.06, r * 0.5, cy - r * 0.5), k.c1);
      break;
    case 2:
      s.add(regular(cx, cy, r * 1.2, 4, -kPi / 2), k.c2);
      s.add(regular(cx, cy, r * 0.7, 4, -kPi / 2), k.c1);
      break;
    default:
      s.add(star(cx, cy, r * 1.2, r * 0.62, 6, -kPi / 2), k.c2);
      s.add(ellipse(cx, cy, r * 0.45, r * 0.45), k.c1);
      break;
  }
}

void draw_coin(Sketch& s, const Look& k) {
  const double r = lerp(k.u[0], 0.34, 0.4);
  if (k.variant == 0) {
    s.add(ellipse(0.5, 0.5, r, r), k.c2);
    s.add(ellipse(0.5, 0.5, r * 0.74, r * 0.74), dark(k.c2, 0.82), Tone::Flat, false);
    if (k.u[1] < 0.5) {
      s.add(star(0.5, 0.5, r * 0.5, r * 0.22, 5, -kPi / 2), light(k.c2, 0.3), Tone::Flat, false);
    } else {
      s.add(ellipse(0.5, 0.5, r * 0.42, r * 0.42), k.c1, Tone::Shaded, false);
    }
  } else if (k.variant == 1) {
    // For u[1] in [0, 1) the cast truncates to 0, 1 or 2, giving 3 to 5 coins; u[1] = 0.5 gives 4.
    const int n = 3 + static_cast<int>(k.u[1] * 3);
    for (int i = 0; i < n; ++i) {
      // The stack is built from the bottom up, so a higher coin's edge covers part of the face
      // beneath it. Coins are 0.12 apart, and the fifth sits at y = 0.32.
      const double y = 0.8 - i * 0.12;
      s.add(round_rect(0.2, y - 0.02, 0.8, y + 0.08, 0.04), dark(k.c2, 0.8));
      s.add(ellipse(0.5, y - 0.02, 0.3, 0.1), k.c2);
    }
    // This repeats the loop's position for the last coin, i = n - 1, so that the mark lands on the
    // top face: 0.54 for n = 3. A change to the spacing or the starting height must be made in
    // both places.
    s.add(ellipse(0.5, 0.8 - (n - 1) * 0.12 - 0.02, 0.14, 0.045), k.c1, Tone::Flat, false);
  } else {
    const double q = r * 0.66;
    s.add(ellipse(0.34, 0.62, q, q), k.c2);
    s.add(ellipse(0.66, 0.64, q, q), dark(k.c2, 0.9));
    s.add(ellipse(0.5, 0.38, q, q), k.c2);
    s.add(ellipse(0.5, 0.38, q * 0.5, q * 0.5), k.c1, Tone::Flat, false);
  }
}

void draw_key(Sketch& s, const Look& k) {
  // The index is taken before the first add, so the closing rotate_from turns the shapes of this
  // key and leaves earlier contents of the sketch alone. The key is laid out upright and then
  // tilted 45 degrees, which lets a long object use the cell's diagonal. Other long objects below
  // do the same.
  const std::size_t from = s.size();
  const double w = lerp(k.u[0], 0.05, 0.065);
  s.add(rect(0.5 - w, 0.3, 0.5 + w, 0.96), k.c2);
  // The teeth start 0.01 inside the shaft, so the join stays closed for any shaft width in the
  // range.
  s.add(rect(0.5 + w - 0.01, 0.72, 0.66, 0.8), k.c2);
  s.add(rect(0.5 + w - 0.01, 0.84, 0.7 + 0.04 * k.u[1], 0.95), k.c2);
  switch (k.variant) {
    case 0:
      if (k.u[2] < 0.5) {
        s.add_with_hole(ellipse(0.5, 0.17, 0.18, 0.18), ellipse(0.5, 0.17, 0.08, 0.08), k.c2);
      } else {
        s.add(ellipse(0.5, 0.17, 0.19, 0.19), k.c2);
        s.add(ellipse(0.5, 0.17, 0.11, 0.11), k.c1);
      }
      break;
    case 1:
      // The three lobes sit at -90, 30 and 150 degrees, the first pointing up. Their centres are
      // about 0.173 apart and their radii are 0.1, so they overlap, and the c1 disc added after
      // the loop covers the middle where they meet.
      for (int i = 0; i < 3; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 3;
        s.add(ellipse(0.5 + 0.1 * det_cos(a), 0.2 + 0.1 * det_sin(a), 0.1, 0.1), k.c2);
      }
      s.add(ellipse(0.5, 0.2, 0.09, 0.09), k.c1, Tone::Flat, false);
      break;
    default:
      s.add_with_hole(round_rect(0.33, 0.02, 0.67, 0.34, 0.05), rect(0.43, 0.12, 0.57, 0.24), k.c2);
      break;
  }
  // The collar goes on last because it hides the joint between the shaft, which starts at 0.3, and
  // whichever head was drawn above it.
  s.add(rect(0.41, 0.33, 0.59, 0.44), k.c1);
  s.rotate_from(from, kPi / 4, {0.5, 0.5});
}

void draw_fruit(Sketch& s, const Look& k) {
  const Rgb leaf = mix(kLeaf, k.c3, 0.25);
  const double a = lerp(k.u[0], 0.92, 1.1);
  switch (k.variant) {
    case 0:
      s.add(capsule({0.5, 0.32}, {0.55, 0.12}, 0.05), material::wood);
      s.add(ellipse(0.5, 0.58, 0.34 * a, 0.32), k.c1);
      s.add(rotated(ellipse(0.66, 0.18, 0.12, 0.055), -0.5, {0.66, 0.18}), leaf);
      break;
    case 1: {
      // The half outline runs from top to bottom and both ends lie on the mirror axis x = 0.5, so
      // the two sides close into one polygon. The factor a scales the absolute x of the two widest
      // points, not their distance from the axis: that distance goes from about 0.227 at a = 0.92
      // to 0.369 at a = 1.1.
      std::vector<Vec2> half{{0.5, 0.18},      {0.56, 0.19},     {0.61, 0.27}, {0.63, 0.4},  {0.72, 0.51},
                             {0.79 * a, 0.64}, {0.79 * a, 0.77}, {0.72, 0.87}, {0.62, 0.93}, {0.5, 0.94}};
      s.add(capsule({0.5, 0.2}, {0.47, 0.06}, 0.05), material::wood);
      s.add(mirrored(half, 0.5), k.c1);
      break;
    }
    case 2: {
      s.add(capsule({0.5, 0.3}, {0.52, 0.08}, 0.045), kLeaf);
      const double r = lerp(k.u[1], 0.15, 0.18);
      s.add(ellipse(0.34, 0.52, r, r), k.c1);
      s.add(ellipse(0.66, 0.52, r, r), k.c1);
      s.add(ellipse(0.5, 0.74, r, r), k.c1);
      s.add(ellipse(0.5, 0.42, r * 0.9, r * 0.9), light(k.c1, 0.1));
      break;
    }
    default:
      // The three ellipses share a centre and tilt. The second covers the first exactly in a
      // lighter colour, and the third is smaller, so a pale rim remains around a c1 middle.
      s.add(rotated(ellipse(0.5, 0.54, 0.38 * a, 0.26), -0.45, {0.5, 0.54}), k.c1);
      s.add(rotated(ellipse(0.5, 0.54, 0.38 * a, 0.26), -0.45, {0.5, 0.54}), light(k.c1, 0.25), Tone::Flat, false);
      s.add(rotated(ellipse(0.5, 0.54, 0.28 * a, 0.16), -0.45, {0.5, 0.54}), k.c1, Tone::Shaded, false);
      break;
  }
}

void draw_mushroom(Sketch& s, const Look& k) {
  const double sw = lerp(k.u[0], 0.09, 0.14);
  const double cr = lerp(k.u[1], 0.34, 0.42);
  // This is the y of the cap's lower edge. The stem begins 0.04 above it and is drawn first, so
  // the cap covers the stem's top and no gap appears between them.
  const double base = k.variant == 2 ? 0.6 : 0.52;
  s.add(round_rect(0.5 - sw, base - 0.04, 0.5 + sw, 0.92, 0.05), material::bone);
  if (k.variant == 1) {
    s.add({{0.5, 0.1}, {0.5 + cr * 0.4, 0.26}, {0.5 + cr, base}, {0.5 - cr, base}, {0.5 - cr * 0.4, 0.26}}, k.c1);
    // The pointed cap is complete here. The spots further down are placed for the domed caps and
    // depend on ch, which this variant does not have.
    return;
  }
  // Spot heights are fractions of ch, so they move down with a flatter cap and their centres stay
  // on it. With base 0.6 and ch 0.22 the highest spot is at 0.6 - 0.22 * 0.68 = 0.45.
  const double ch = k.variant == 2 ? 0.22 : lerp(k.u[2], 0.3, 0.4);
  s.add(clip_above(ellipse(0.5, base, cr, ch), base), k.c1);
  const Rgb spot = k.u[3] < 0.5 ? light(k.c1, 0.8) : light(k.c3, 0.4);
  s.add(ellipse(0.38, base - ch * 0.5, 0.065, 0.055), spot, Tone::Flat, false);
  s.add(ellipse(0.58, base - ch * 0.68, 0.075, 0.06), spot, Tone::Flat, false);
  s.add(ellipse(0.68, base - ch * 0.28, 0.055, 0.045), spot, Tone::Flat, false);
}

void draw_feather(Sketch& s, const Look& k) {
  const std::size_t from = s.size();
  const double w = lerp(k.u[0], 0.8, 1.3);
  std::vector<Vec2> half{
      {0.5, 0.02}, {0.5 + 0.06 * w, 0.1}, {0.5 + 0.11 * w, 0.28}, {0.5 + 0.12 * w, 0.52}, {0.5 + 0.08 * w, 0.72},
      {0.5, 0.8}};
  Polygon vane = mirrored(half, 0.5);
  // The shaft is added before the vane, which covers it down to 0.8 and leaves the bare quill
  // showing below. The coloured tip or foot is cut from a slightly shrunken vane, so a thin edge
  // of c1 remains around it.
  s.add(capsule({0.5, 0.3}, {0.5, 0.98}, 0.05), material::bone);
  s.add(vane, k.c1);
  if (k.variant == 1) s.add(clip_above(offset_polygon(vane, -0.01), 0.3), k.c3, Tone::Shaded, false);
  if (k.variant == 2) s.add(clip_below(offset_polygon(vane, -0.01), 0.58), k.c3, Tone::Shaded, false);
  s.rotate_from(from, lerp(k.u[1], 0.45, 0.8), {0.5, 0.5});
}

void draw_scroll(Sketch& s, const Look& k) {
  const Rgb paper = k.c2;
  // Variant 0 is the rolled, sealed scroll, tilted as a group and finished by the early return.
  // Variants 1 and 2 share the open sheet below, where u[1] picks the symbol and variant 2 adds a
  // seal.
  if (k.variant == 0) {
    const std::size_t from = s.size();
    s.add(rect(0.18, 0.35, 0.82, 0.65), paper);
    s.add(ellipse(0.18, 0.5, 0.07, 0.16), dark(paper, 0.82));
    s.add(ellipse(0.82, 0.5, 0.07, 0.16), dark(paper, 0.82));
    s.add(rect(0.44, 0.33, 0.57, 0.67), k.c1);
    s.add(ellipse(0.51, 0.66, 0.1, 0.1), k.c3);
    s.rotate_from(from, -lerp(k.u[0], 0.35, 0.7), {0.5, 0.5});
    return;
  }
  s.add(rect(0.22, 0.14, 0.78, 0.86), paper);
  s.add(capsule({0.15, 0.14}, {0.85, 0.14}, 0.13), dark(paper, 0.82));
  s.add(capsule({0.15, 0.86}, {0.85, 0.86}, 0.13), dark(paper, 0.82));
  if (k.u[1] < 0.5) {
    s.add(stroke({{0.32, 0.36}, {0.5, 0.28}, {0.68, 0.36}, {0.5, 0.5}, {0.36, 0.66}, {0.68, 0.68}}, 0.08), k.c1,
          Tone::Flat);
  } else {
    s.add_with_hole(ellipse(0.5, 0.48, 0.18, 0.18), ellipse(0.5, 0.48, 0.1, 0.1), k.c1, Tone::Flat);
    s.add(rect(0.46, 0.3, 0.54, 0.72), k.c1, Tone::Flat);
  }
  if (k.variant == 2) s.add(ellipse(0.68, 0.74, 0.09, 0.09), k.c3);
}

void draw_book(Sketch& s, const Look& k) {
  // The page block is drawn before the cover and overlaps it from 0.76 to 0.8, so a strip of paper
  // 0.06 wide shows at the right edge.
  s.add(rect(0.76, 0.16, 0.86, 0.84), material::paper);
  s.add(round_rect(0.16, 0.12, 0.8, 0.88, 0.04), k.c1);
  s.add(rect(0.16, 0.12, 0.3, 0.88), dark(k.c1, 0.66), Tone::Flat);
  // The emblem is centred on the visible cover between the spine's edge at 0.3 and the right edge
  // at 0.8, hence 0.55 and not 0.5.
  const double cx = 0.55, cy = 0.48;
  switch (k.variant) {
    case 0:
      s.add(ellipse(cx, cy, 0.13, 0.13), k.c2);
      s.add(ellipse(cx, cy, 0.08, 0.08), k.c3, Tone::Flat, false);
      break;
    case 1:
      s.add(regular(cx, cy, 0.17, 4, -kPi / 2), k.c2);
      break;
    case 2:
      s.add(star(cx, cy, 0.19, 0.08, 5, -kPi / 2), k.c2);
      break;
    default:
      s.add({{0.8, 0.12}, {0.8, 0.3}, {0.62, 0.12}}, k.c2);
      s.add({{0.8, 0.88}, {0.8, 0.7}, {0.62, 0.88}}, k.c2);
      s.add(rect(0.44, 0.38, 0.66, 0.58), k.c3);
      break;
  }
}

void draw_helmet(Sketch& s, const Look& k) {
  const double w = lerp(k.u[0], 0.3, 0.34);
  // Crest, horns and plume holder come before the dome so that their lower ends disappear behind
  // it. The horns start at x = 0.28 and 0.72, inside the dome's outline even at the smallest w.
  if (k.variant == 0) s.add(rotated(ellipse(0.5, 0.12, 0.22, 0.09), -0.2, {0.5, 0.12}), k.c1);
  if (k.variant == 1) {
    s.add(stroke(bezier({0.28, 0.42}, {0.06, 0.36}, {0.1, 0.2}, 12), 0.1, true), material::bone);
    s.add(stroke(bezier({0.72, 0.42}, {0.94, 0.36}, {0.9, 0.2}, 12), 0.1, true), material::bone);
  }
  if (k.variant == 2) s.add({{0.46, 0.22}, {0.54, 0.22}, {0.64, 0.06}, {0.36, 0.06}}, k.c1);
  // The half outline goes down the outside to 0.86, in along the cheek guard and up to 0.62 at the
  // axis. Mirroring it leaves an open face: for w = 0.3 the gap at its top runs from 0.35 to 0.65.
  std::vector<Vec2> half{{0.5, 0.16},     {0.5 + w * 0.45, 0.19}, {0.5 + w * 0.82, 0.3}, {0.5 + w, 0.48},
                         {0.5 + w, 0.86}, {0.5 + w * 0.55, 0.86}, {0.5 + w * 0.5, 0.62}, {0.5, 0.62}};
  s.add(mirrored(half, 0.5), k.c2);
  s.add(rect(0.5 - w * 0.78, 0.46, 0.5 + w * 0.78, 0.55), kHole, Tone::Flat, false);
  // The nose bar crosses the dark eye slit and hangs into the open face, so it has to follow both
  // the dome and the slit. Drawn earlier, it would be cut by the slit.
  s.add(rect(0.46, 0.42, 0.54, 0.76), k.c2);
  if (k.variant == 3) s.add(rect(0.5 - w, 0.32, 0.5 + w, 0.4), k.c1);
}

void draw_boot(Sketch& s, const Look& k) {
  const Rgb body = k.variant == 2 ? k.c3 : k.c1;
  const double toe = lerp(k.u[0], 0.84, 0.9);
  s.add({{0.3, 0.1}, {0.62, 0.1}, {0.62, 0.58}, {toe - 0.04, 0.7}, {toe, 0.86}, {0.27, 0.86}, {0.28, 0.5}}, body);
  // The sole overlaps the upper by 0.02 in height and extends 0.02 beyond it at heel and toe. Its
  // right end is derived from toe, so it follows the boot's length.
  s.add(rect(0.25, 0.84, toe + 0.02, 0.93), dark(body, 0.45));
  const Rgb cuff = k.variant == 1 ? material::bone : k.c2;
  s.add(round_rect(0.26, 0.07, 0.66, 0.23, 0.04), cuff);
}

void draw_skull(Sketch& s, const Look& k) {
  // This is the usual colour, at most 30 percent of the way from c2 to c1. Variant 2 drops it for
  // a lightened c1, and the choice is made before any shape so that jaw and cranium match.
  Rgb bone = mix(k.c2, k.c1, lerp(k.u[0], 0.0, 0.3));
  if (k.variant == 2) bone = light(k.c1, 0.25);
  if (k.variant == 1) {
    s.add(stroke(bezier({0.24, 0.38}, {0.05, 0.32}, {0.12, 0.18}, 12), 0.1, true), k.c3);
    s.add(stroke(bezier({0.76, 0.38}, {0.95, 0.32}, {0.88, 0.18}, 12), 0.1, true), k.c3);
  }
  // The jaw goes under the cranium, whose ellipse reaches down to y = 0.72 and hides the jaw's top
  // edge. The sockets and nose come after both, since they lie across the two shapes.
  s.add(round_rect(0.32, 0.55, 0.68, 0.86, 0.07), bone);
  s.add(ellipse(0.5, 0.42, 0.32, 0.3), bone);
  s.add(ellipse(0.37, 0.47, 0.085, 0.095), kHole, Tone::Flat, false);
  s.add(ellipse(0.63, 0.47, 0.085, 0.095), kHole, Tone::Flat, false);
  s.add(regular(0.5, 0.62, 0.05, 3, -kPi / 2), kHole, Tone::Flat, false);
  if (k.variant == 3) s.add(stroke({{0.56, 0.13}, {0.5, 0.22}, {0.58, 0.3}}, 0.04), kHole, Tone::Flat, false);
}

void draw_bone(Sketch& s, const Look& k) {
  const Rgb bone = mix(k.c2, k.c1, lerp(k.u[0], 0.15, 0.55));
  auto one = [&](Vec2 a, Vec2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The ends a and b must differ, because the next line divides by their distance; equal points
    // would give NaN coordinates.
    const double l = std::sqrt(dx * dx + dy * dy);
    // (nx, ny) is the shaft's normal, 0.07 long, and it places two knobs on either side of each
    // end. The pair is 0.14 apart with radii of 0.075, so the knobs just overlap. From (0.24,
    // 0.76) to (0.76, 0.24) the offset is about (0.049, 0.049).
    const double nx = -dy / l * 0.07, ny = dx / l * 0.07;
    const double r = 0.075;
    s.add(ellipse(a.x + nx, a.y + ny, r, r), bone);
    s.add(ellipse(a.x - nx, a.y - ny, r, r), bone);
    s.add(ellipse(b.x + nx, b.y + ny, r, r), bone);
    s.add(ellipse(b.x - nx, b.y - ny, r, r), bone);
    s.add(capsule(a, b, 0.13), bone, Tone::Shaded, false);
  };
  if (k.variant == 1) {
    one({0.22, 0.22}, {0.78, 0.78});
    one({0.78, 0.22}, {0.22, 0.78});
  } else {
    one({0.24, 0.76}, {0.76, 0.24});
  }
}

void draw_fish(Sketch& s, const Look& k) {
  const std::size_t from = s.size();
  const double h = lerp(k.u[0], 0.15, 0.24);
  const Rgb fin = k.u[2] < 0.5 ? dark(k.c1, 0.75) : k.c3;
  // Tail and back fin are added before the body, which hides their roots. The back fin's points
  // are measured from 0.5 - h, so it stays attached when the fish gets fatter or thinner.
  s.add({{0.7, 0.5}, {0.93, 0.28}, {0.88, 0.5}, {0.93, 0.72}}, fin);
  s.add({{0.34, 0.5 - h + 0.04}, {0.5, 0.5 - h - 0.1}, {0.6, 0.5 - h + 0.05}}, fin);
  Polygon body = ellipse(0.45, 0.5, 0.33, h);
  s.add(body, k.c1);
  s.add(clip_below(offset_polygon(body, -0.03), 0.53), light(k.c1, 0.45), Tone::Flat, false);
  if (k.variant == 1) {
    // The two cuts hold the stripe 0.03 inside the body's height. With h = 0.15 it spans 0.38 to
    // 0.62; with h = 0.24 the limits are 0.29 and 0.71, so the rectangle's own 0.3 to 0.7 decides.
    s.add(clip_below(clip_above(rect(0.42, 0.3, 0.5, 0.7), 0.5 + h - 0.03), 0.5 - h + 0.03), k.c3, Tone::Flat, false);
  }
  s.add(ellipse(0.26, 0.46, 0.06, 0.06), kWhite, Tone::Flat);
  s.add(ellipse(0.25, 0.46, 0.03, 0.03), kHole, Tone::Flat, false);
  s.rotate_from(from, -lerp(k.u[1], 0.2, 0.5), {0.5, 0.5});
}

void draw_drumstick(Sketch& s, const Look& k) {
  s.add(ellipse(0.86, 0.78, 0.065, 0.065), material::bone);
  s.add(ellipse(0.78, 0.86, 0.065, 0.065), material::bone);
  s.add(capsule({0.56, 0.56}, {0.82, 0.82}, 0.1), material::bone, Tone::Shaded, false);
  // The meat is turned by 45 degrees to line up with the bone, which runs along the cell's
  // diagonal. It comes after the bone so that it covers the bone's upper end.
  s.add(rotated(ellipse(0.42, 0.42, 0.32, lerp(k.u[0], 0.22, 0.27)), kPi / 4, {0.42, 0.42}), k.c1);
  if (k.variant == 1) s.add(ellipse(0.36, 0.36, 0.08, 0.06), kLeaf, Tone::Flat);
}

void draw_bread(Sketch& s, const Look& k) {
  const Rgb crust = k.c2;
  const Rgb score = light(crust, 0.4);
  if (k.variant == 0) {
    s.add(ellipse(0.5, 0.58, 0.4, lerp(k.u[0], 0.22, 0.27)), crust);
    for (int i = 0; i < 3; ++i) {
      const double x = 0.32 + i * 0.18;
      s.add(capsule({x - 0.05, 0.66}, {x + 0.05, 0.48}, 0.05), score, Tone::Flat, false);
    }
  } else if (k.variant == 1) {
    s.add(ellipse(0.5, 0.56, 0.34, 0.3), crust);
    s.add(capsule({0.34, 0.46}, {0.66, 0.66}, 0.06), score, Tone::Flat, false);
    s.add(capsule({0.66, 0.46}, {0.34, 0.66}, 0.06), score, Tone::Flat, false);
    s.add(ellipse(0.5, 0.56, 0.07, 0.07), k.c1, Tone::Flat, false);
  } else {
    s.add(capsule({0.16, 0.84}, {0.84, 0.16}, 0.24), crust);
    for (int i = 0; i < 3; ++i) {
      const double t = 0.3 + i * 0.2;
      // The point at fraction t along the loaf's axis, for t = 0.3, 0.5 and 0.7; the middle one is
      // (0.5, 0.5). The cut runs equally far in x and y, at right angles to the axis, so moving
      // the loaf's ends means changing these constants as well.
      const double x = 0.16 + 0.68 * t, y = 0.84 - 0.68 * t;
      s.add(capsule({x - 0.07, y - 0.03}, {x + 0.03, y + 0.07}, 0.05), score, Tone::Flat, false);
    }
  }
}

void draw_herb(Sketch& s, const Look& k) {
  const int n = 3 + k.variant;
  const double len = lerp(k.u[0], 0.6, 0.74);
  const double spread = lerp(k.u[1], 0.45, 0.75);
  for (int i = 0; i < n; ++i) {
    // t spreads the stalks evenly from -1 to 1, so three stalks get -1, 0 and 1. The test for n ==
    // 1 guards the division by n - 1, though variants from 0 upwards give at least three stalks.
    const double t = n == 1 ? 0 : -1.0 + 2.0 * i / (n - 1);
    const double ang = t * spread;
    s.add(rotated(capsule({0.5, 0.9}, {0.5, 0.9 - len * 0.6}, 0.035), ang, {0.5, 0.9}), dark(kLeaf, 0.8), Tone::Flat,
          false);
    // Stem and leaf turn by the same angle about the same foot, so they stay joined. The stem's
    // end at 0.6 * len lies inside the leaf, which starts at 0.26 * len from the foot. Alternating
    // shades keep overlapping leaves distinguishable.
    s.add(rotated(ellipse(0.5, 0.9 - len * 0.62, 0.09, len * 0.36), ang, {0.5, 0.9}), i % 2 ? k.c1 : dark(k.c1, 0.85));
  }
  s.add(round_rect(0.42, 0.74, 0.58, 0.84, 0.02), k.c3);
}

void draw_flower(Sketch& s, const Look& k) {
  const int n = 5 + k.variant % 2;
  const double pr = lerp(k.u[0], 0.15, 0.19);
  s.add(capsule({0.5, 0.5}, {0.5, 0.95}, 0.06), kLeaf);
  s.add(rotated(ellipse(0.64, 0.76, 0.12, 0.05), -0.6, {0.64, 0.76}), kLeaf);
  for (int i = 0; i < n; ++i) {
    // Before turning, a petal reaches from the flower's centre to 2 * pr above it, so the petals
    // meet at (0.5, 0.4), where the c3 disc covers their ends. u[1] is added directly as an angle
    // in radians and turns the whole ring.
    s.add(rotated(ellipse(0.5, 0.4 - pr, pr * 0.62, pr), 2 * kPi * i / n + k.u[1], {0.5, 0.4}), k.c1);
  }
  s.add(ellipse(0.5, 0.4, 0.1, 0.1), k.c3);
}

void draw_crystal(Sketch& s, const Look& k) {
  const Rgb base = k.c2;
  const double h = lerp(k.u[0], 0.66, 0.8);
  if (k.variant == 1) {
    s.add(ellipse(0.5, 0.88, 0.28, 0.07), base);
    s.add(prism(0.5, 0.88, h, 0.16, lerp(k.u[1], -0.25, 0.25)), k.c1);
    return;
  }
  s.add(ellipse(0.5, 0.88, 0.34, 0.08), base);
  if (k.variant == 2) {
    s.add(prism(0.24, 0.9, h * 0.5, 0.08, -0.7), light(k.c1, 0.15));
    s.add(prism(0.76, 0.9, h * 0.48, 0.08, 0.7), light(k.c1, 0.15));
  }
  // Some clusters grow side crystals of another colour.
  const Rgb side = k.u[2] < 0.5 ? k.c1 : k.c3;
  // The side crystals lean outwards from within the base and are shorter than the main one. That
  // one is added last and stands in front of them.
  s.add(prism(0.34, 0.88, h * 0.66, 0.1, -0.42), side);
  s.add(prism(0.66, 0.88, h * 0.6, 0.1, 0.46), side);
  s.add(prism(0.5, 0.88, h, 0.12, 0.04), k.c1);
}

void draw_ore(Sketch& s, const Look& k) {
  // The lump shapes are seeded from u[4] to u[7], while the sizes come from u[0] and u[1], so size
  // and outline vary independently. k.u must therefore hold at least eight entries.
  s.add(lump(0.5, 0.55, lerp(k.u[0], 0.33, 0.4), 9, k.u[7], 0.14), k.c2);
  const double r = lerp(k.u[1], 0.07, 0.1);
  s.add(lump(0.38, 0.46, r * 1.3, 5, k.u[6], 0.2), k.c1);
  s.add(lump(0.63, 0.58, r * 1.1, 5, k.u[5], 0.2), k.c1);
  if (k.variant == 1) s.add(lump(0.46, 0.72, r, 5, k.u[4], 0.2), k.c1);
}

void draw_ingot(Sketch& s, const Look& k) {
  // A bar has its top left at (x, y), is w wide and 0.36 high in total: a light upper face that
  // widens downwards and a darker front that narrows again. Both faces share the edge at y + 0.2.
  auto bar = [&](double x, double y, double w) {
    s.add({{x + 0.1 * w, y}, {x + 0.9 * w, y}, {x + w, y + 0.2}, {x, y + 0.2}}, light(k.c1, 0.25));
    s.add({{x, y + 0.2}, {x + w, y + 0.2}, {x + 0.93 * w, y + 0.36}, {x + 0.07 * w, y + 0.36}}, dark(k.c1, 0.85));
  };
  if (k.variant == 1) {
    bar(0.06, 0.5, 0.44);
    bar(0.5, 0.5, 0.44);
    // The upper bar ends at 0.22 + 0.36 = 0.58, below the tops of the lower two at 0.5, so it must
    // be drawn after them to rest on the pair.
    bar(0.28, 0.22, 0.44);
  } else {
    bar(0.1, 0.34, 0.8);
    if (k.variant == 2) s.add(regular(0.5, 0.44, 0.09, 6, 0), k.c3, Tone::Flat);
  }
}

void draw_dagger(Sketch& s, const Look& k) {
  const std::size_t from = s.size();
  const double w = lerp(k.u[0], 0.07, 0.1) * (k.variant == 2 ? 1.4 : 1.0);
  const Rgb blade = k.u[3] < 0.5 ? k.c2 : mix(k.c2, k.c3, 0.45);
  if (k.variant == 1) {
    // The wavy edge alternates between full width and 0.4 of it. The right side is listed
    // downwards and the left side upwards with the same heights, so a change on one side needs its
    // twin on the other.
    s.add({{0.5, 0.02},
           {0.5 + w, 0.14},
           {0.5 + w * 0.4, 0.26},
           {0.5 + w, 0.38},
           {0.5 + w * 0.4, 0.5},
           {0.5 + w, 0.6},
           {0.5 - w, 0.6},
           {0.5 - w * 0.4, 0.5},
           {0.5 - w, 0.38},
           {0.5 - w * 0.4, 0.26},
           {0.5 - w, 0.14}},
          blade);
  } else {
    s.add(mirrored({{0.5, 0.02}, {0.5 + w, 0.16}, {0.5 + w, 0.6}, {0.5, 0.6}}, 0.5), blade);
  }
  // The guard covers the blade's lower end at 0.6, and it also overlaps the top of the grip.
  s.add(round_rect(0.26, 0.55, 0.74, 0.66, 0.03), k.c3);
  s.add(rect(0.45, 0.65, 0.55, 0.86), k.c1);
  s.add(ellipse(0.5, 0.9, 0.07, 0.07), k.c3);
  s.rotate_from(from, kPi / 4, {0.5, 0.5});
}

void draw_buckler(Sketch& s, const Look& k) {
  const double r = lerp(k.u[0], 0.4, 0.44);
  s.add(ellipse(0.5, 0.5, r, r), k.c2);
  s.add(ellipse(0.5, 0.5, r - 0.08, r - 0.08), k.c1);
  switch (k.variant) {
    case 1:
      s.add(rect(0.44, 0.5 - r + 0.1, 0.56, 0.5 + r - 0.1), k.c3, Tone::Flat, false);
      s.add(rect(0.5 - r + 0.1, 0.44, 0.5 + r - 0.1, 0.56), k.c3, Tone::Flat, false);
      break;
    case 2:
      s.add(star(0.5, 0.5, r * 0.62, r * 0.26, 5, -kPi / 2), k.c3, Tone::Flat, false);
      break;
    case 3:
      // The face's own ellipse is cut in half through its centre and then turned by 45 degrees.
      // Its radius, r - 0.08, must equal that of the c1 face, or the coloured half would leave a
      // gap or spill onto the rim.
      s.add(rotated(clip_below(ellipse(0.5, 0.5, r - 0.08, r - 0.08), 0.5), -kPi / 4, {0.5, 0.5}), k.c3, Tone::Flat,
            false);
      break;
    default:
      break;
  }
  s.add(ellipse(0.5, 0.5, 0.1, 0.1), k.c2);
}

void draw_crown(Sketch& s, const Look& k) {
  const int spikes = 3 + k.variant;
  const double top = lerp(k.u[0], 0.14, 0.26);
  Polygon p{{0.14, 0.78}, {0.14, 0.5}};
  for (int i = 0; i < spikes; ++i) {
    // The width from 0.14 to 0.86 is divided into equal parts, with a tip in the middle of each
    // and a valley at its right end. Three spikes give tips at 0.26, 0.5 and 0.74 and valleys at
    // 0.38 and 0.62.
    const double x0 = 0.14 + 0.72 * i / spikes, x1 = 0.14 + 0.72 * (i + 1) / spikes;
    p.push_back({(x0 + x1) / 2, top});
    // The last part ends at 0.5 and not 0.48, matching the height of the left edge where the
    // outline began.
    p.push_back({x1, i + 1 < spikes ? 0.48 : 0.5});
  }
  p.push_back({0.86, 0.78});
  s.add(p, k.c2);
  s.add(rect(0.12, 0.58, 0.88, 0.8), dark(k.c2, 0.9));
  s.add(ellipse(0.5, 0.69, 0.085, 0.085), k.c1);
  s.add(ellipse(0.28, 0.69, 0.06, 0.06), k.c3);
  s.add(ellipse(0.72, 0.69, 0.06, 0.06), k.c3);
}

void draw_pouch(Sketch& s, const Look& k) {
  const double w = lerp(k.u[0], 0.3, 0.36);
  std::vector<Vec2> half{
      {0.5, 0.22},           {0.59, 0.22},    {0.67, 0.1},           {0.71, 0.15},          {0.64, 0.3},
      {0.5 + w * 0.8, 0.44}, {0.5 + w, 0.62}, {0.5 + w * 0.95, 0.8}, {0.5 + w * 0.6, 0.91}, {0.5, 0.93}};
  s.add(mirrored(half, 0.5), k.c1);
  // The cord lies over the pouch's narrowest point, where the half outline comes in to x = 0.64 at
  // y = 0.3.
  s.add(capsule({0.36, 0.3}, {0.64, 0.3}, 0.07), k.c3);
  if (k.variant == 1) s.add(ellipse(0.5, 0.64, 0.11, 0.11), material::gold);
  if (k.variant == 2) s.add(round_rect(0.38, 0.54, 0.62, 0.76, 0.03), k.c3);
}

void draw_egg(Sketch& s, const Look& k) {
  Polygon egg = ellipse(0.5, 0.55, lerp(k.u[0], 0.26, 0.31), 0.37);
  for (Vec2& v : egg) {
    // The upper half is narrowed in proportion to height: the factor is 0.82 at the top, y = 0.18,
    // and 1 at y = 0.55, so there is no step where it meets the untouched lower half. Halfway, at
    // 0.365, it is 0.91. The constants 0.55, 0.18 and 0.37 come from the ellipse above and must
    // change with it.
    if (v.y < 0.55) v.x = 0.5 + (v.x - 0.5) * (0.82 + 0.18 * (v.y - 0.18) / 0.37);
  }
  s.add(egg, k.c1);
  if (k.variant == 0) {
    s.add(ellipse(0.42, 0.42, 0.07, 0.06), k.c3, Tone::Flat, false);
    s.add(ellipse(0.6, 0.56, 0.08, 0.07), k.c3, Tone::Flat, false);
    s.add(ellipse(0.44, 0.72, 0.07, 0.06), k.c3, Tone::Flat, false);
  } else if (k.variant == 1) {
    Polygon band;
    // The zigzag's upper edge runs left to right and the next loop returns along the lower edge,
    // 0.12 further down, so the two form one closed ring. The band is wider than the widest egg,
    // and the clip trims its ends to the shell.
    for (int i = 0; i <= 6; ++i) band.push_back({0.14 + i * 0.72 / 6, i % 2 ? 0.5 : 0.58});
    for (int i = 6; i >= 0; --i) band.push_back({0.14 + i * 0.72 / 6, i % 2 ? 0.62 : 0.7});
    s.add(clip_to_convex(band, offset_polygon(egg, -0.015)), k.c3, Tone::Flat, false);
  } else {
    s.add(clip_below(offset_polygon(egg, -0.015), 0.62), k.c3, Tone::Shaded, false);
  }
}

void draw_fang(Sketch& s, const Look& k) {
  const double bend = lerp(k.u[0], 0.1, 0.26) * (k.variant == 1 ? 1.5 : 1.0);
  const double w = k.variant == 2 ? 0.26 : 0.2;
  const Rgb body = mix(material::bone, k.c1, lerp(k.u[1], 0.35, 0.8));
  std::vector<Vec2> outer = bezier({0.3, 0.88}, {0.18 - bend, 0.4}, {0.74, 0.08}, 16);
  std::vector<Vec2> inner = bezier({0.74, 0.08}, {0.3 + w - bend * 0.6, 0.44}, {0.3 + w + 0.04, 0.9}, 16);
  Polygon p(outer.begin(), outer.end());
  // The inner curve starts at the tip where the outer one ended, so its first point is skipped to
  // avoid a duplicate corner. The outer curve goes from root to tip and the inner one back, which
  // keeps the outline in one direction.
  p.insert(p.end(), inner.begin() + 1, inner.end());
  s.add(p, body);
  s.add({{0.26, 0.8}, {0.58, 0.8}, {0.58, 0.94}, {0.26, 0.94}}, k.c3);
}

void draw_candle(Sketch& s, const Look& k) {
  const double w = lerp(k.u[0], 0.12, 0.16);
  // The dish and its ring handle come first so that the candle stands in front of the dish.
  if (k.variant == 1) {
    s.add(ellipse(0.5, 0.88, 0.34, 0.08), k.c2);
    s.add_with_hole(ellipse(0.82, 0.8, 0.09, 0.09), ellipse(0.82, 0.8, 0.045, 0.045), k.c2);
  }
  const Rgb wax = light(k.c1, 0.25);
  s.add(round_rect(0.5 - w, 0.36, 0.5 + w, 0.88, 0.03), wax);
  s.add(ellipse(0.5, 0.37, w, 0.04), light(wax, 0.3), Tone::Flat);
  s.add(teardrop(0.5, 0.24, 0.08, 0.04), k.c3);
  s.add(teardrop(0.5, 0.26, 0.04, 0.14), light(k.c3, 0.6), Tone::Flat, false);
}

void draw_orb(Sketch& s, const Look& k) {
  const double r = lerp(k.u[0], 0.28, 0.33);
  if (k.variant == 0) {
    s.add({{0.32, 0.7}, {0.68, 0.7}, {0.76, 0.9}, {0.24, 0.9}}, k.c2);
    s.add(ellipse(0.5, 0.44, r, r), k.c1);
    // The two claws are added after the ball so that they grip it from the front, while the foot,
    // added before it, stays behind.
    s.add({{0.3, 0.7}, {0.36, 0.55}, {0.42, 0.72}}, k.c2);
    s.add({{0.58, 0.72}, {0.64, 0.55}, {0.7, 0.7}}, k.c2);
  } else {
    s.add(ellipse(0.5, 0.52, r + 0.06, r + 0.06), k.c1);
    s.add(arc_band(0.5, 0.52, r - 0.02, r - 0.12, -2.4, 0.4), k.c3, Tone::Flat, false);
  }
  // The highlight's height follows the ball's centre, which is 0.44 in the first variant and 0.52
  // in the others, so it stays in the upper left of the ball.
  s.add(ellipse(0.4, k.variant == 0 ? 0.34 : 0.4, 0.07, 0.05), light(k.c1, 0.7), Tone::Flat, false);
}

void draw_rune(Sketch& s, const Look& k) {
  if (k.variant == 0) {
    s.add(round_rect(0.2, 0.1, 0.8, 0.9, 0.12), k.c2);
  } else {
    s.add(lump(0.5, 0.5, 0.4, 8, k.u[7], 0.1), k.c2);
  }
  // For u[0] in [0, 1) this gives 0 to 5, with 5 handled by the default branch; u[0] = 0.5 selects
  // case 3. Adding a symbol means raising the factor as well as adding a case.
  const int glyph = static_cast<int>(k.u[0] * 6);
  const double w = 0.085;
  const Rgb c = k.c1;
  switch (glyph) {
    case 0:
      s.add(stroke({{0.5, 0.22}, {0.5, 0.78}}, w), c, Tone::Flat, false);
      s.add(stroke({{0.5, 0.3}, {0.68, 0.44}, {0.5, 0.56}}, w), c, Tone::Flat, false);
      break;
    case 1:
      s.add(stroke({{0.34, 0.24}, {0.66, 0.76}}, w), c, Tone::Flat, false);
      s.add(stroke({{0.66, 0.24}, {0.34, 0.76}}, w), c, Tone::Flat, false);
      break;
    case 2:
      s.add(stroke({{0.36, 0.78}, {0.36, 0.24}, {0.64, 0.5}, {0.64, 0.78}}, w), c, Tone::Flat, false);
      break;
    case 3:
      s.add(stroke({{0.5, 0.2}, {0.5, 0.8}}, w), c, Tone::Flat, false);
      s.add(stroke({{0.32, 0.36}, {0.5, 0.5}, {0.68, 0.36}}, w), c, Tone::Flat, false);
      break;
    case 4:
      s.add_with_hole(regular(0.5, 0.5, 0.24, 4, 0), regular(0.5, 0.5, 0.13, 4, 0), c, Tone::Flat, false);
      break;
    default:
      s.add(stroke({{0.36, 0.24}, {0.64, 0.38}, {0.36, 0.52}, {0.64, 0.66}, {0.36, 0.8}}, w), c, Tone::Flat, false);
      break;
  }
}

void draw_trophy(Sketch& s, const Look& k) {
  const double w = lerp(k.u[0], 0.24, 0.3);
  // The handles are half rings centred on the cup's sides, the left one opening to the right and
  // the right one to the left. They come before the cup, which hides their inner ends.
  s.add(arc_band(0.5 - w, 0.32, 0.14, 0.07, kPi / 2, 3 * kPi / 2), k.c2);
  s.add(arc_band(0.5 + w, 0.32, 0.14, 0.07, -kPi / 2, kPi / 2), k.c2);
  s.add(round_rect(0.3, 0.74, 0.7, 0.9, 0.03), k.c3);
  s.add(rect(0.45, 0.54, 0.55, 0.76), k.c2);
  s.add(mirrored({{0.5, 0.12}, {0.5 + w, 0.12}, {0.5 + w * 0.95, 0.34}, {0.5 + w * 0.6, 0.52}, {0.5, 0.58}}, 0.5),
        k.c2);
  s.add(ellipse(0.5, 0.3, 0.075, 0.075), k.c1);
}

void draw_shell(Sketch& s, const Look& k) {
  const Rgb c = light(k.c1, 0.3);
  if (k.variant == 1) {
    s.add(ellipse(0.5, 0.52, 0.38, 0.34), c);
    s.add(arc_band(0.52, 0.5, 0.26, 0.17, -kPi, kPi * 0.6), dark(c, 0.72), Tone::Flat, false);
    s.add(ellipse(0.52, 0.5, 0.09, 0.09), dark(c, 0.72), Tone::Flat, false);
    return;
  }
  const double r = lerp(k.u[0], 0.4, 0.45);
  Polygon fan{{0.5, 0.84}};
  for (int i = 0; i <= 20; ++i) {
    // The 21 rim points sweep from -pi + 0.35 to -0.35, which leaves a gap of 0.35 radians above
    // the horizontal on both sides. The fan starts with the hinge point, so closing the polygon
    // draws the two straight edges.
    const double a = -kPi + 0.35 + (kPi - 0.7) * i / 20;
    fan.push_back({0.5 + r * det_cos(a), 0.84 + r * 1.6 * det_sin(a) * 0.9});
  }
  s.add({{0.38, 0.78}, {0.62, 0.78}, {0.6, 0.92}, {0.4, 0.92}}, dark(c, 0.8));
  s.add(fan, c);
  for (int i = 0; i < 3; ++i) {
    // The three ribs begin 0.75 radians apart and are 0.32 wide, leaving nearly equal margins at
    // the two ends of the fan. Their height factor of 1.44 is the fan's 1.6 * 0.9, and 0.92 stops
    // them short of the rim; a change to the fan's proportions must be repeated here.
    const double a0 = -kPi + 0.65 + i * 0.75, a1 = a0 + 0.32;
    s.add({{0.5, 0.84},
           {0.5 + r * 0.92 * det_cos(a0), 0.84 + r * 1.44 * 0.92 * det_sin(a0)},
           {0.5 + r * 0.92 * det_cos(a1), 0.84 + r * 1.44 * 0.92 * det_sin(a1)}},
          dark(c, 0.78), Tone::Flat, false);
  }
}

void draw_glove(Sketch& s, const Look& k) {
  // Cloth or leather gloves in the main colour; variant 2 is a metal gauntlet.
  const Rgb hand = k.variant == 2 ? k.c2 : k.c1;
  const Rgb cuff = k.variant == 2 ? k.c1 : k.c3;
  const double cuff_top = lerp(k.u[0], 0.6, 0.7);
  s.add(capsule({0.34, 0.56}, {0.16, 0.38}, 0.12), hand);
  for (int i = 0; i < 4; ++i) {
    const double x = 0.36 + i * 0.095;
    // The two middle fingers reach up to 0.12 and the outer two to 0.17. Fingers are 0.095 apart
    // and 0.1 wide, so they touch, and the palm added next covers their lower ends.
    s.add(capsule({x, 0.36}, {x, 0.12 + (i == 1 || i == 2 ? 0 : 0.05)}, 0.1), hand);
  }
  s.add(round_rect(0.3, 0.3, 0.7, cuff_top + 0.04, 0.08), hand);
  s.add(round_rect(0.26, cuff_top, 0.74, 0.92, 0.03), cuff);
  if (k.variant == 1) s.add(ellipse(0.5, 0.48, 0.09, 0.09), k.c2);
}

void draw_hammer(Sketch& s, const Look& k) {
  const std::size_t from = s.size();
  s.add(capsule({0.5, 0.3}, {0.5, 0.96}, 0.1), k.c3);
  const double hw = lerp(k.u[0], 0.2, 0.26);
  if (k.variant == 1) {
    // Variant 1 is a head that is square on the left and tapers to a point on the right, 0.1
    // further out than the flat side.
    s.add({{0.5 - hw, 0.14}, {0.5 + 0.05, 0.14}, {0.5 + hw + 0.1, 0.24}, {0.5 + 0.05, 0.34}, {0.5 - hw, 0.34}}, k.c2);
  } else {
    s.add(round_rect(0.5 - hw, 0.1, 0.5 + hw, 0.36, 0.04), k.variant == 2 ? k.c3 : k.c2);
  }
  s.add(rect(0.42, 0.7, 0.58, 0.78), k.c1);
  s.rotate_from(from, -kPi / 4, {0.5, 0.5});
}

void draw_wand(Sketch& s, const Look& k) {
  const std::size_t from = s.size();
  s.add({{0.45, 0.32}, {0.55, 0.32}, {0.53, 0.96}, {0.47, 0.96}}, k.c2);
  s.add(rect(0.43, 0.38, 0.57, 0.46), k.c3);
  const double r = lerp(k.u[0], 0.13, 0.17);
  if (k.variant == 0) s.add(star(0.5, 0.2, r * 1.2, r * 0.55, 5, -kPi / 2), k.c1);
  // The prism's foot at 0.36 lies below the shaft's top at 0.32, so the crystal appears set into
  // the wand, and its tip comes to 0.02.
  if (k.variant == 1) s.add(prism(0.5, 0.36, 0.34, 0.09, 0), k.c1);
  if (k.variant == 2) s.add(ellipse(0.5, 0.22, r, r), k.c1);
  s.rotate_from(from, kPi / 4, {0.5, 0.5});
}

void draw_lantern(Sketch& s, const Look& k) {
  const double w = lerp(k.u[0], 0.17, 0.24);
  const Rgb glow = light(k.c3, 0.3);
  s.add_with_hole(ellipse(0.5, 0.15, 0.14, 0.1), ellipse(0.5, 0.15, 0.08, 0.05), k.c2);
  s.add(rect(0.5 - w, 0.32, 0.5 + w, 0.8), glow);
  s.add(teardrop(0.5, 0.64, 0.09, 0.42), k.c1, Tone::Flat, false);
  // The posts straddle the edges of the glowing pane, 0.05 inside and 0.02 outside, and follow w.
  // They and the roof come after the pane and cover its sides and top.
  s.add(rect(0.5 - w - 0.02, 0.32, 0.5 - w + 0.05, 0.8), k.c2);
  s.add(rect(0.5 + w - 0.05, 0.32, 0.5 + w + 0.02, 0.8), k.c2);
  if (k.variant == 1) {
    s.add({{0.5, 0.12}, {0.5 + w + 0.1, 0.34}, {0.5 - w - 0.1, 0.34}}, k.c2);
  } else {
    s.add({{0.5 - w + 0.06, 0.2}, {0.5 + w - 0.06, 0.2}, {0.5 + w + 0.06, 0.34}, {0.5 - w - 0.06, 0.34}}, k.c2);
  }
  s.add(round_rect(0.5 - w - 0.08, 0.78, 0.5 + w + 0.08, 0.9, 0.02), k.c2);
}

void draw_bottle(Sketch& s, const Look& k) {
  const Rgb glass = dark(k.c1, 0.85);
  const double w = lerp(k.u[0], 0.15, 0.2);
  if (k.variant == 1) {
    // The jug's handle goes on first so that the belly hides its inner side.
    s.add_with_hole(ellipse(0.74, 0.5, 0.12, 0.16), ellipse(0.74, 0.5, 0.06, 0.09), glass);
    s.add(ellipse(0.48, 0.62, 0.3, 0.28), glass);
    s.add(rect(0.42, 0.14, 0.54, 0.4), glass);
  } else {
    s.add(rect(0.44, 0.1, 0.56, 0.34), glass);
    s.add({{0.44, 0.3}, {0.56, 0.3}, {0.5 + w, 0.46}, {0.5 - w, 0.46}}, glass);
    // The body starts at 0.42, above the shoulder's lower edge at 0.46 and with the same
    // half-width w, so the two join without a seam.
    s.add(round_rect(0.5 - w, 0.42, 0.5 + w, 0.92, k.variant == 2 ? 0.02 : 0.06), glass);
    s.add(rect(0.5 - w, 0.56, 0.5 + w, 0.78), light(k.c2, 0.3), Tone::Shaded, false);
  }
  // The jug's neck ends at 0.54 and the other necks at 0.56, so the stopper's right edge moves by
  // the same 0.02 and keeps an equal overhang on that side.
  s.add(rect(0.42, 0.05, 0.58 - (k.variant == 1 ? 0.02 : 0), 0.14), k.c3);
}

}  // namespace pickwise::sample
