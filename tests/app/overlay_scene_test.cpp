/*
 * Checks that repainting just the areas scene_damage names gives the same pixels as painting the
 * next scene from scratch, and that those areas stay small. Helpers build scenes with the menu,
 * with the info panel or with neither, and fake text drawers and a fake panel make the output
 * repeatable enough to compare word by word. The first test carries one image through a chain of
 * scenes, repainting it part by part, and sets it against a freshly painted image after each step.
 * The second test pins the exact rectangles, in order, for single changes between two scenes.
 */
#include "app/overlay_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "menu/menu_drawing.h"

namespace pickwise {
namespace {

constexpr std::int32_t kW = 1500;
constexpr std::int32_t kH = 860;

// The hash need only be stable within one run, because both images being compared are painted by
// the same process.
std::uint32_t text_key(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

// Text as GDI draws it for these checks: it keeps to the clip, reads the pixels under it
// (as ClearType's blending does) and leaves alpha at zero, so a part repainted without
// what lies under the text, or with the text missing or cut, comes out different.
void fake_text(PixelBuffer& pixels, std::string_view text, const Rect& rect, std::uint32_t rgb) {
  // Only the loop bounds depend on the clip. The pattern below is computed from buffer
  // coordinates, so a clipped repaint touches the same pixels as a whole one.
  const Rect area = intersection(rect, drawable_area(pixels));
  const std::uint32_t key = text_key(text);
  for (std::int32_t y = area.y; y < area.y + area.h; ++y) {
    for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
      // Marks about one pixel in five, shifted by the text's key: with key 0 on row 0 these are x
      // = 0, 5, 10 and so on. The sum is unsigned, so wrapping past 32 bits is well defined.
      if ((key + static_cast<std::uint32_t>(x * 7 + y * 13)) % 5 != 0) continue;
      std::uint32_t& p = pixels.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                                       static_cast<std::size_t>(x)];
      // XOR makes the result depend on the pixel below. Drawing the same text twice without
      // repainting the background would undo the first pass, so a part that skips its background
      // shows up as a difference. The last mask also drops any top byte that came in with rgb.
      p = ((p & 0xFFFFFF) ^ rgb ^ (key & 0x0F0F0F)) & 0xFFFFFF;
    }
  }
}

class FakeBadgeText final : public BadgeText {
 public:
  explicit FakeBadgeText(PixelBuffer& pixels) : pixels_(pixels) {}
  // Six pixels per byte, not per character, so "●" counts as three bytes in UTF-8. closed_scene
  // sizes its badge with the same 6 and 17, and the two must be changed together.
  TextSize measure_line(std::string_view text) override { return {static_cast<std::int32_t>(text.size()) * 6, 17}; }
  void fill(const TextBox& box, std::uint32_t rgb) override {
    fill_rect(pixels_, Rect{box.left, box.top, box.right - box.left, box.bottom - box.top}, rgb);  // alpha 0, as GDI
  }
  void draw_line(std::string_view text, const TextBox& box, std::uint32_t rgb) override {
    fake_text(pixels_, text, Rect{box.left, box.top, box.right - box.left, box.bottom - box.top}, rgb);
  }

 private:
  PixelBuffer& pixels_;
};

class FakeMenuText final : public MenuTextDrawer {
 public:
  explicit FakeMenuText(PixelBuffer& pixels) : pixels_(pixels) {}
  void draw(const MenuText& t) override {
    // Mixing the font into the colour makes the same text in another font give different pixels.
    fake_text(pixels_, t.text, t.rect, t.rgb + static_cast<std::uint32_t>(t.font));
  }

 private:
  PixelBuffer& pixels_;
};

// Every paint of one buffer, whole or clipped, goes through one of these.
class FakeDrawing final : public SceneDrawing {
 public:
  // Keeps references to both arguments, so the buffer and the scene must outlive the drawing. The
  // clip travels with the buffer, which is how the text drawers made here stay inside the part
  // being repainted.
  FakeDrawing(PixelBuffer& pixels, const OverlayScene& scene) : pixels_(pixels), scene_(scene) {}
  std::unique_ptr<BadgeText> badge_text() override { return std::make_unique<FakeBadgeText>(pixels_); }
  std::unique_ptr<MenuTextDrawer> menu_text() override { return std::make_unique<FakeMenuText>(pixels_); }
  // The panel's look, by what it shows: dim, the panel, its query, its hint.
  void info_panel(PixelBuffer& pixels) override {
    fill_rect(pixels, Rect{0, 0, pixels.width, pixels.height}, 0x99000000);
    // Dereferenced without a check: this may only be called for a scene whose info is set.
    const InfoScene& info = *scene_.info;
    fill_rect(pixels, info.state.panel, 0xFF1B1B1D);
    fake_text(pixels, info.state.query, Rect{info.state.panel.x + 240, info.state.panel.y + 14, 380, 30}, 0xFFFFFF);
    fake_text(pixels, info.hint.text, Rect{info.state.panel.x + 636, info.state.panel.y + 20, 300, 20}, info.hint.rgb);
    // Has to come last, since fake_text leaves alpha at zero on the pixels it touches inside the
    // panel.
    make_opaque(pixels, info.state.panel);
  }

 private:
  PixelBuffer& pixels_;
  const OverlayScene& scene_;
};

MenuIcon flat_icon(std::uint32_t w, std::uint32_t h, std::uint32_t word) {
  return {w, h, std::vector<std::uint32_t>(std::size_t{w} * h, word)};
}

struct Fixture {
  std::vector<CollectionSet> collections;
  MenuIconCache icons;
  CollectionsMenuLayout layout;

  Fixture() {
    const char* codes[] = {"ALune",  "ASoleil", "BLame",  "BArc",   "BHache",   "BDague",
                           "BMasse", "BFleau",  "SSabre", "SBrume", "UCouronne"};
    int n = 0;
    for (const char* code : codes) {
      CollectionSet set{code, {}};
      // Set sizes run from 1 to 6 and then start over: the sixth code (n = 5) gets 6 items, the
      // seventh (n = 6) gets 1 again.
      for (int k = 0; k <= n % 6; ++k) {
        // The code followed by the index gives each item its own key in the icon cache, such as
        // "BLame0".
        const std::string id = std::string(code) + std::to_string(k);
        set.items.push_back({id, "Objet " + std::to_string(k), static_cast<std::uint32_t>(1 + k % 3)});
        // Opaque, half-transparent and odd-sized icons: the blend reads what lies under it.
        icons[id] = flat_icon(40 - static_cast<std::uint32_t>(k) * 3, 40, k % 2 ? 0x80402010u : 0xFF10A0F0u);
      }
      collections.push_back(set);
      ++n;
    }
    // Must follow the loop, as the layout is computed from the filled collections.
    layout = layout_collections_menu(collections, kW, kH);
  }
  SceneAssets assets() const { return {collections, icons}; }
};

OverlayScene closed_scene(std::vector<ItemFrame> frames, std::string line) {
  OverlayScene scene;
  scene.width = kW;
  scene.height = kH;
  scene.frames = std::move(frames);
  scene.status_line = std::move(line);
  // Measures scene.status_line and not line, which has been moved from by now. A caller that
  // changes status_line afterwards keeps the box of the old text.
  scene.badge = badge_box(kW, {static_cast<std::int32_t>(scene.status_line.size()) * 6, 17});
  return scene;
}

// The hovered value is an index in the order of the fixture's codes, so 2 is "BLame" and 3 is
// "BArc".
OverlayScene menu_scene(const Fixture& f, std::vector<std::string> filter, std::optional<std::size_t> hovered,
                        std::string pick = "Ctrl+Maj+C") {
  OverlayScene scene = closed_scene({}, "●  Overlay actif · sac : 3 item(s)");
  scene.menu = MenuScene{f.layout, std::move(filter), hovered, std::move(pick)};
  return scene;
}

OverlayScene info_scene(std::string query, std::string hint) {
  OverlayScene scene = closed_scene({}, "●  Overlay actif");
  InfoPanelState state;
  lay_out_info_panel(state, kW, kH);
  state.open = true;
  state.query = std::move(query);
  scene.info = InfoScene{state, InfoHint{std::move(hint), 0x80808A}};
  return scene;
}

struct Image {
  // Starting from a nonzero pattern exposes a whole paint that relies on a cleared buffer:
  // leftovers of this fill would differ from the earlier scene's pixels in the image carried
  // between steps.
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(std::size_t{kW} * kH, 0xDEADBEEF);
  // The buffer points into words, so it is valid only while this image lives and words is not
  // resized.
  PixelBuffer whole() { return PixelBuffer{kW, kH, words.data()}; }
};

void paint_whole(Image& image, const OverlayScene& scene, const SceneAssets& assets) {
  PixelBuffer pixels = image.whole();
  FakeDrawing drawing(pixels, scene);
  paint_scene(pixels, scene, assets, drawing);
}

// The first pixel where the two differ, as "x, y: a vs b", or nothing.
std::string first_difference(const Image& a, const Image& b) {
  // Pixels are stored row by row, so index 3010 is x = 10, y = 2 at a width of 1500. The two words
  // are printed in decimal.
  for (std::size_t i = 0; i < a.words.size(); ++i) {
    if (a.words[i] != b.words[i]) {
      return std::to_string(i % kW) + ", " + std::to_string(i / kW) + ": " + std::to_string(a.words[i]) + " vs " +
             std::to_string(b.words[i]);
    }
  }
  return "";
}

// Overlapping rectangles are counted once each, which matches the work done, as each part is
// painted separately.
std::int64_t area(const std::vector<Rect>& rects) {
  std::int64_t total = 0;
  for (const Rect& r : rects) total += std::int64_t{r.w} * r.h;
  return total;
}

const ItemFrame kUnderBadge{{kW - 120, 40, 60, 60}, 0xFFD500};  // its glow runs under the badge
const ItemFrame kLeftEdge{{-20, 300, 64, 64}, 0x67F835};
const ItemFrame kA{{400, 300, 64, 64}, 0x67F835};
const ItemFrame kB{{460, 300, 64, 64}, 0xE375FF};  // overlaps A's glow
const ItemFrame kC{{900, 700, 64, 64}, 0xFFD500};
// Starts at 1470, 830, so only 30 x 30 of its 64 x 64 pixels lie on the screen.
const ItemFrame kCorner{{kW - 30, kH - 30, 64, 64}, 0xE375FF};

TEST(OverlayScene, PartRepaintsEqualWholeRepaints) {
  const Fixture f;
  const std::string idle = "●  Overlay actif · coffre + sac : 3 item(s) · CPU 0.0 % · RAM 84 Mo";
  struct Case {
    const char* what;
    std::vector<OverlayScene> steps;  // painted whole first, then each one over the one before
    std::int64_t most;                // pixels each step after the first may redraw at most
  };
  // 1500 x 860 is 1,290,000 pixels, so a bound of kScreen / 20 allows 64,500 per step and kScreen
  // / 40 allows 32,250. Cases bounded by kScreen itself may repaint everything, as opening the
  // menu does.
  constexpr std::int64_t kScreen = std::int64_t{kW} * kH;
  // The steps include awkward input on purpose: a hovered index of 99 with only eleven
  // collections, frames partly off the screen, and a list that swaps two overlapping frames and
  // repeats one.
  const Case cases[] = {
      {"hover moves over tiles, chosen ones, off the tiles and back",
       {menu_scene(f, {"BLame"}, std::nullopt), menu_scene(f, {"BLame"}, 0), menu_scene(f, {"BLame"}, 1),
        menu_scene(f, {"BLame"}, 8), menu_scene(f, {"BLame"}, 2), menu_scene(f, {"BLame"}, 3),
        menu_scene(f, {"BLame"}, std::nullopt), menu_scene(f, {"BLame"}, 10), menu_scene(f, {"BLame"}, 99)},
       kScreen / 20},
      {"clicks change the filter and its order; the pick hotkey changes",
       {menu_scene(f, {}, 4), menu_scene(f, {"BHache"}, 4), menu_scene(f, {"BHache", "ALune"}, 0),
        menu_scene(f, {"ALune"}, 4), menu_scene(f, {}, 4), menu_scene(f, {}, 4, "Ctrl+Maj+F5")},
       kScreen / 20},
      {"the badge's line grows, shrinks and changes over a frame's glow",
       {closed_scene({kUnderBadge, kA}, idle),
        closed_scene({kUnderBadge, kA}, "●  Overlay actif · coffre + sac : 3 item(s) · CPU 12.5 % · RAM 84 Mo"),
        closed_scene({kUnderBadge, kA}, "●  Overlay actif"),
        closed_scene({kUnderBadge, kA}, "●  Overlay actif · en attente d'un coffre ou de l'inventaire · CPU 0.1 %"),
        closed_scene({kUnderBadge, kA}, "●  Overlay actif · en attente d'un coffre ou de l'inventaire · CPU 0.2 %")},
       kScreen / 40},
      {"detections come, move, overlap, change colour, reach the edges and go",
       {closed_scene({}, idle), closed_scene({kA, kB}, idle), closed_scene({kA, kB, kC, kLeftEdge, kCorner}, idle),
        closed_scene({kA, {kB.rect, 0xFFD500}, kC}, idle), closed_scene({kB, kA, kA}, idle), closed_scene({kA}, idle),
        closed_scene({{{410, 300, 64, 64}, 0x67F835}, kUnderBadge}, idle), closed_scene({}, idle)},
       kScreen / 10},
      {"frames hidden, then shown again, with the line",
       {closed_scene({kA, kB, kC}, idle), closed_scene({}, idle + " · cadres masqués"),
        closed_scene({kA, kB, kC}, idle)},
       kScreen / 20},
      {"the panel's search and hint change",
       {info_scene("", "Échap ou Ctrl+Maj+I"), info_scene("f", "Échap ou Ctrl+Maj+I"),
        info_scene("fée", "Échap ou Ctrl+Maj+I"), info_scene("fée", "Mise à jour 1.2 prête")},
       kScreen},
      {"the menu and the panel open and close over frames",
       {closed_scene({kA, kUnderBadge}, idle), menu_scene(f, {}, std::nullopt), closed_scene({kA}, idle),
        info_scene("", "Échap"), closed_scene({kA, kC}, idle)},
       kScreen},
  };
  for (const Case& c : cases) {
    // Kept across the steps of a case, so a pixel left stale by one step can still be caught at a
    // later one.
    Image shown;
    paint_whole(shown, c.steps.front(), f.assets());
    for (std::size_t s = 1; s < c.steps.size(); ++s) {
      const OverlayScene& next = c.steps[s];
      // Damage is taken between neighbouring steps, because the image holds exactly the scene of
      // step s - 1 at this point.
      const std::vector<Rect> damage = scene_damage(c.steps[s - 1], next, f.assets());
      for (const Rect& part : damage) {
        // The fourth value is the clip. Each part paints the complete next scene through it, so
        // content reaching across the edge of a part must join up with what is already there.
        PixelBuffer pixels{kW, kH, shown.words.data(), part};
        FakeDrawing drawing(pixels, next);
        paint_scene(pixels, next, f.assets(), drawing);
      }
      Image whole;
      paint_whole(whole, next, f.assets());
      EXPECT_EQ(first_difference(shown, whole), "") << c.what << ", step " << s;
      EXPECT_LE(area(damage), c.most) << c.what << ", step " << s;
    }
  }
}

TEST(OverlayScene, DamageNamesWhatChanged) {
  const Fixture f;
  const Rect screen{0, 0, kW, kH};
  const Rect hover_line = menu_hover_line_rect(f.layout);
  const Rect subtitle = menu_subtitle_rect(f.layout);
  const OverlayScene badge_a = closed_scene({kA}, "●  Overlay actif · CPU 0.1 %");
  const OverlayScene badge_b = closed_scene({kA}, "●  Overlay actif · CPU 10.1 %");
  // Turns the badge's edges into the x, y, width and height form that the damage list uses.
  const auto box = [](const OverlayScene& s) {
    return Rect{s.badge.left, s.badge.top, s.badge.right - s.badge.left, s.badge.bottom - s.badge.top};
  };
  struct Case {
    const char* what;
    // Empty means that nothing has been painted yet, in which case the whole screen is expected.
    std::optional<OverlayScene> shown;
    OverlayScene next;
    std::vector<Rect> damage;
  };
  // The lists are compared exactly, so order counts as well as content. A badge change names both
  // the old box, to be erased, and the new one: "10.1" is one byte longer than "0.1", which makes
  // the second box's text 6 pixels wider. For the corner frame, the glow starts 11 pixels out at
  // 1459, 819, and cutting it at 1500 and 860 leaves 41 x 41.
  const Case cases[] = {
      {"nothing shown yet", std::nullopt, badge_a, {screen}},
      {"the same scene", badge_a, badge_a, {}},
      {"only the badge's line", badge_a, badge_b, {box(badge_a), box(badge_b)}},
      {"a frame came", badge_a, closed_scene({kA, kC}, badge_a.status_line), {glow_area(kC.rect)}},
      {"a frame at the corner went: its glow on the screen",
       closed_scene({kCorner}, "x"),
       closed_scene({}, "x"),
       {Rect{kCorner.rect.x - 11, kCorner.rect.y - 11, 41, 41}}},
      {"hover onto a tile", menu_scene(f, {}, std::nullopt), menu_scene(f, {}, 3), {f.layout.rows[3], hover_line}},
      {"hover from tile to tile",
       menu_scene(f, {}, 3),
       menu_scene(f, {}, 5),
       {f.layout.rows[3], f.layout.rows[5], hover_line}},
      {"hover onto a chosen tile: only its line",
       menu_scene(f, {"BLame"}, std::nullopt),
       menu_scene(f, {"BLame"}, 2),
       {hover_line}},
      {"a click chooses the hovered tile",
       menu_scene(f, {}, 3),
       menu_scene(f, {"BArc"}, 3),
       {f.layout.rows[3], subtitle}},
      {"the badge changes under the menu",
       menu_scene(f, {}, 3),
       [&] {
         // Only the text changes here, not the badge box. The empty list expected below means that
         // a new status line costs no repaint while the menu is open.
         OverlayScene s = menu_scene(f, {}, 3);
         s.status_line += " · CPU 3.0 %";
         return s;
       }(),
       {}},
      {"the menu opens", badge_a, menu_scene(f, {}, std::nullopt), {screen}},
      {"the panel's query", info_scene("a", "h"), info_scene("ab", "h"), {info_scene("", "").info->state.panel}},
      {"the panel's hint stays", info_scene("a", "h"), info_scene("a", "h"), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene_damage(c.shown, c.next, f.assets()), c.damage) << c.what;
  }
  // The union spans x from 10 to 40 and y from 2 to 15, hence 30 wide and 13 high. An empty list
  // gives an empty rectangle.
  EXPECT_EQ(bounding_rect({Rect{10, 10, 5, 5}, Rect{30, 2, 10, 4}}), (Rect{10, 2, 30, 13}));
  EXPECT_EQ(bounding_rect({}), Rect{});
}

}  // namespace
}  // namespace pickwise
