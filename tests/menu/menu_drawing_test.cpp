#include "menu/menu_drawing.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

MenuIcon flat_icon(std::uint32_t w, std::uint32_t h, std::uint32_t word) {
  return {w, h, std::vector<std::uint32_t>(std::size_t{w} * h, word)};
}

// A 1400 x 700 screen with three collections: one chosen, one hovered, one plain.
class MenuDrawing : public ::testing::Test {
 protected:
  static constexpr std::int32_t kW = 1400;
  static constexpr std::int32_t kH = 700;
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(std::size_t{kW} * kH, 0xFF202020);
  PixelBuffer pixels{kW, kH, words.data()};
  std::vector<CollectionSet> collections = {
      {"SSabre", {{"red", "Rouge", 1}}},
      {"BLame", {{"a", "A", 1}, {"b", "B", 1}, {"c", "C", 1}, {"d", "D", 1}, {"e", "E", 1}}},
      {"UCouronne", {{"gone", "Absent", 1}}},
  };
  CollectionsMenuLayout layout = layout_collections_menu(collections, kW, kH);
  std::vector<std::string> filter = {"SSabre"};
  MenuIconCache icons = {
      {"red", flat_icon(20, 10, 0xFFFF0000)},
      {"a", flat_icon(40, 40, 0xFF0000FF)},
      {"e", flat_icon(40, 40, 0xFF00FF00)},
  };
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return words[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
  }
  MenuView view(std::optional<std::size_t> hovered = 1) {
    return {layout, collections, filter, hovered, icons, "Ctrl+Maj+C"};
  }
};

TEST_F(MenuDrawing, DimPanelTilesAndButtons) {
  draw_menu_pixels(pixels, view());
  const Rect& panel = layout.panel;
  EXPECT_EQ(at(0, 0), kMenuDimWord);  // the badge's place too
  EXPECT_EQ(at(kW - 1, kH - 1), kMenuDimWord);
  EXPECT_EQ(at(panel.x - 1, panel.y), kMenuDimWord);
  EXPECT_EQ(at(panel.x, panel.y), 0xFF3A3A3Eu);
  EXPECT_EQ(at(panel.x + 1, panel.y + 1), kMenuPanelWord);
  EXPECT_EQ(at(panel.x + panel.w - 1, panel.y + panel.h - 1), 0xFF3A3A3Eu);

  struct Case {
    const char* what;
    std::size_t row;
    std::int32_t border;
    std::uint32_t edge, fill;
  };
  const Case cases[] = {
      {"chosen", 0, 3, 0xFFE375FF, kMenuTileChosenWord},
      {"hovered", 1, 1, 0xFF67F835, kMenuTileHoveredWord},
      {"plain", 2, 1, 0xFF3A3A3E, kMenuTileWord},
  };
  for (const Case& c : cases) {
    const Rect& t = layout.rows[c.row];
    EXPECT_EQ(at(t.x + c.border - 1, t.y + 50), c.edge) << c.what;
    EXPECT_EQ(at(t.x + t.w - c.border, t.y + t.h - 1), c.edge) << c.what;
    EXPECT_EQ(at(t.x + c.border, t.y + c.border), c.fill) << c.what;
    EXPECT_EQ(at(t.x + t.w - 1 - c.border, t.y + t.h - 1 - c.border), c.fill) << c.what;
  }

  const Rect& all = layout.show_all;
  EXPECT_EQ(at(all.x, all.y), 0xFF55555Au);
  EXPECT_EQ(at(all.x + 1, all.y + 1), kMenuShowAllWord);
  const Rect& back = layout.back;
  EXPECT_EQ(at(back.x, back.y), kMenuBackWord);  // no border
  EXPECT_EQ(at(back.x + back.w - 1, back.y + back.h - 1), kMenuBackWord);
}

TEST(MenuDim, CoversEveryPixelOutsideThePanelOnAnyScreen) {
  const std::vector<CollectionSet> collections(9, CollectionSet{"BLame", {}});
  const MenuIconCache icons;
  const std::vector<std::string> filter;
  for (const auto& [w, h] : {std::pair{1400, 700}, std::pair{1000, 300}, std::pair{1284, 5}, std::pair{3, 3}}) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h, 0xFF123456);
    PixelBuffer pixels{w, h, words.data()};
    const CollectionsMenuLayout layout = layout_collections_menu(collections, w, h);
    draw_menu_pixels(pixels, {layout, collections, filter, std::nullopt, icons, ""});
    const Rect& p = layout.panel;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const bool in_panel = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
        const std::uint32_t word = words[static_cast<std::size_t>(y) * w + x];
        ASSERT_EQ(word == kMenuDimWord, !in_panel) << w << "x" << h << " at " << x << "," << y;
        ASSERT_EQ(word >> 24, in_panel ? 0xFFu : 0x99u) << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(MenuDrawing, IconsCentredInTheirCellsAndOverlappingWhenMany) {
  draw_menu_pixels(pixels, view());
  // One item: a 42-pixel cell; the 20 x 10 icon sits at +11 across and +15 down.
  const Rect& t0 = layout.rows[0];
  EXPECT_EQ(at(t0.x + 8 + 11, t0.y + 28 + 15), 0xFFFF0000u);
  EXPECT_EQ(at(t0.x + 8 + 30, t0.y + 28 + 24), 0xFFFF0000u);
  EXPECT_EQ(at(t0.x + 8 + 10, t0.y + 28 + 15), kMenuTileChosenWord);
  EXPECT_EQ(at(t0.x + 8 + 31, t0.y + 28 + 15), kMenuTileChosenWord);
  EXPECT_EQ(at(t0.x + 8 + 11, t0.y + 28 + 25), kMenuTileChosenWord);
  // Five items: cells of (168 - 16) / 5 = 30; a 40-wide icon starts (30 - 40) / 2 = -5 into
  // its cell, so the last one covers the end of the one before.
  const Rect& t1 = layout.rows[1];
  EXPECT_EQ(at(t1.x + 8 - 5, t1.y + 28), 0xFF0000FFu);   // item 0
  EXPECT_EQ(at(t1.x + 8 + 34, t1.y + 28), 0xFF0000FFu);  // item 0's last column
  const std::int32_t e_left = t1.x + 8 + 4 * 30 - 5;
  EXPECT_EQ(at(e_left - 1, t1.y + 40), kMenuTileHoveredWord);  // items b to d have no icon
  EXPECT_EQ(at(e_left, t1.y + 40), 0xFF00FF00u);
  EXPECT_EQ(at(e_left + 39, t1.y + 67), 0xFF00FF00u);
  // A missing icon leaves its cell empty.
  const Rect& t2 = layout.rows[2];
  EXPECT_EQ(at(t2.x + 8 + 21, t2.y + 48), kMenuTileWord);
}

TEST(MenuIconBlend, ComposesOverTheScreenAndSkipsWhatIsOff) {
  std::vector<std::uint32_t> words(4 * 3, 0xFF242427);
  words[11] = 0x99000000;  // the dim: the result is opaque all the same
  PixelBuffer pixels{4, 3, words.data()};
  const MenuIcon icon{2, 2, {0x80800000, 0x00FFFFFF, 0xFFFFFFFF, 0x80404040}};
  blend_menu_icon(pixels, icon, 2, 1);  // its bottom-right pixel lands on the dim
  EXPECT_EQ(words[11], 0xFF404040u);
  blend_menu_icon(pixels, icon, 3, 2);  // only its top-left pixel is on the screen
  EXPECT_EQ(words[11], 0xFF9F1F1Fu);    // 0x80 + 0x40 * 127 / 255 = 0x9F, ...
  words.assign(words.size(), 0xFF242427);
  blend_menu_icon(pixels, icon, -1, -1);  // only its bottom-right pixel is
  EXPECT_EQ(words[0], 0xFF515153u);       // 0x40 + 0x24 * 127 / 255 = 0x51, ...
  blend_menu_icon(pixels, icon, 0, 0);
  EXPECT_EQ(words[0], 0xFFA82829u);
  EXPECT_EQ(words[1], 0xFF242427u);  // alpha 0 is skipped
  EXPECT_EQ(words[4], 0xFFFFFFFFu);
  EXPECT_EQ(words[5], 0xFF515153u);
  const std::vector<std::uint32_t> before = words;
  blend_menu_icon(pixels, icon, 100, -100);  // wholly off: nothing
  blend_menu_icon(pixels, icon, 4, 0);       // just past the right edge: nothing on the next row
  EXPECT_EQ(words, before);
}

TEST_F(MenuDrawing, TextsWithTheirFontsPlacesColoursAndFlags) {
  collections = {{"SSabre", {{"red", "Rouge", 1}, {"ring", "Anneau", 3}}}, {"BLame", {{"a", "Épée", 0}}}};
  layout = layout_collections_menu(collections, 1920, 1080);
  const std::int32_t x = layout.panel.x, y = layout.panel.y;
  ASSERT_EQ(layout.panel, (Rect{318, 348, 1284, 384}));
  const Rect s = layout.rows[0], b = layout.rows[1];
  const std::uint32_t line = kTextSingleLine, ellipsis = kTextSingleLine | kTextEndEllipsis;
  const std::vector<MenuText> expected = {
      {MenuFont::title, "Collections à afficher", {x + 24, y + 14, 600, 30}, 0xFFFFFF, line},
      {MenuFont::small, "Affichées : SSabre · Échap ou Ctrl+Maj+C pour revenir au jeu", {x + 284, y + 20, 976, 20},
       0xA0A0A8, ellipsis | kTextRight},
      {MenuFont::section, "Spéciales", {x + 24, y + 58, 300, 20}, 0xE375FF, line},
      {MenuFont::section, "Basiques", {x + 24, y + 190, 300, 20}, 0x67F835, line},
      {MenuFont::section, "SSabre", {s.x + 8, s.y + 6, 40, 18}, 0xE375FF, line},
      {MenuFont::section, "✓", {s.x + 142, s.y + 5, 20, 18}, 0xE375FF, line},
      {MenuFont::small, "Rouge, Anneau ×3", {s.x + 8, s.y + 74, 152, 16}, 0xC8C8CE, ellipsis},
      {MenuFont::small, "×3", {s.x + 8 + 42, s.y + 54, 42, 14}, 0xFFFFFF, line | kTextRight | kTextNoPrefix},
      {MenuFont::section, "BLame", {b.x + 8, b.y + 6, 40, 18}, 0x67F835, line},
      {MenuFont::small, "Épée", {b.x + 8, b.y + 74, 152, 16}, 0xC8C8CE, ellipsis},
      {MenuFont::small, "BLame : Épée", {x + 24 + 226, y + 384 - 48 + 8, 1086 - 242, 20}, 0xE0E0E6, ellipsis},
      {MenuFont::section, "Toutes les collections", layout.show_all, 0xFFFFFF,
       kTextCenter | kTextVCenter | kTextSingleLine},
      {MenuFont::section, "Revenir au jeu", layout.back, 0x0B1A06, kTextCenter | kTextVCenter | kTextSingleLine},
  };
  const std::vector<MenuText> texts = menu_texts(view(1));
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i << ": " << texts[i].text;
}

TEST_F(MenuDrawing, SubtitleWithoutFilterAndNoHoverLine) {
  filter.clear();
  const std::vector<MenuText> texts = menu_texts(view(std::nullopt));
  EXPECT_EQ(texts[1].text,
            "Toutes affichées · clique pour n'en garder que certaines · Échap ou Ctrl+Maj+C pour revenir au jeu");
  for (const MenuText& t : texts) EXPECT_NE(t.rgb, 0xE0E0E6u) << t.text;
  for (const MenuText& t : texts) EXPECT_NE(t.text, "✓");
}

TEST(MenuItemsLine, CountsShownAboveOne) {
  EXPECT_EQ(menu_items_line({"B", {}}), "");
  EXPECT_EQ(menu_items_line({"B", {{"a", "Épée", 0}, {"b", "Anneau", 1}, {"c", "Gemme", 2}}}),
            "Épée, Anneau, Gemme ×2");
}

}  // namespace
}  // namespace pickwise
