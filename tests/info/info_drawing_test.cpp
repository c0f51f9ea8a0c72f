#include "info/info_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/fixed_text_measurer.h"
#include "img/encode_fixtures.h"
#include "info/info_fixtures.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

using namespace pickwise::test;

using testing::info_block;
using testing::info_data;
using testing::info_page;
using testing::info_section;

constexpr std::uint32_t kAccentPixel = 0xFFC8F035;

// A 1280 x 720 screen: panel (20, 20, 1240, 680); sections (38, 78, 210, 604); pages
// (260, 78, 380, 604); content (658, 78, 584, 604); close button (1112, 34, 130, 30).
class InfoDrawing : public ::testing::Test {
 protected:
  InfoDrawing() : pixels(1280 * 720, 0x12345678) {
    lay_out_info_panel(state, 1280, 720);
    // An opaque red 8 x 8 icon.
    std::vector<std::uint8_t> red(8 * 8 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    store = Vfs(std::map<std::string, Bytes>{{"info-icons/red.webp", encode_webp(red, 8, 8, true)}});
  }

  std::uint32_t at(std::int32_t x, std::int32_t y) const { return pixels[static_cast<std::size_t>(y) * 1280 + x]; }

  std::vector<TextLabel> paint(const InfoData& data) {
    const InfoSearchIndex index(data);
    PixelBuffer buffer{1280, 720, pixels.data()};
    return paint_info_panel_pixels(buffer, state, InfoPaintInputs{data, index, icons, &store, hint}, measurer);
  }

  // The first label with that text clipped to that column (a page's title shows in the list
  // and in the content, a section's title in the sections column and beside search results).
  static const TextLabel* find(const std::vector<TextLabel>& labels, std::string_view text,
                               const std::optional<Rect>& clip = std::nullopt) {
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [&](const TextLabel& l) { return l.text == text && l.clip == clip; });
    return it == labels.end() ? nullptr : &*it;
  }

  std::vector<std::uint32_t> pixels;
  InfoPanelState state;
  Vfs store;
  InfoIconCache icons;
  FixedTextMeasurer measurer;
  InfoHint hint{"\xC3\x89" "chap ou Ctrl+Maj+I", 0x80808A};
};

TEST_F(InfoDrawing, DimmedScreenPanelSearchBoxCloseButtonAndTheirTexts) {
  const auto labels = paint(info_data({}));
  EXPECT_EQ(at(0, 0), 0x99000000u);
  EXPECT_EQ(at(1279, 719), 0x99000000u);
  EXPECT_EQ(at(20, 20), 0xFF1B1B1Du);
  EXPECT_EQ(at(1259, 699), 0xFF1B1B1Du);
  EXPECT_EQ(at(1260, 699), 0x99000000u);
  EXPECT_EQ(at(700, 70), 0xFF3A3A3Eu);  // the line under the title
  EXPECT_EQ(at(260, 34), 0xFF2A2A2Eu);
  EXPECT_EQ(at(1112, 34), 0xFF39A814u);
  EXPECT_EQ(at(300, 100), 0xFF202023u);  // the empty pages column

  const std::vector<TextLabel> expected = {
      // The title stops 8 pixels short of the search box and ends in an ellipsis when longer.
      {"Pickwise \xC2\xB7 Infos KEL DAR", {38, 33, 214, 32}, kInfoFontTitle, std::nullopt, 0xFFFFFF,
       kTextSingleLine | kTextEndEllipsis},
      {"\xF0\x9F\x94\x8D  Tape pour chercher un objet, un guide\xE2\x80\xA6", {270, 34, 360, 30}, kInfoFontNormal,
       std::nullopt, 0x80808A, kTextEndEllipsis | kTextSingleLine | kTextVCenter},
      {"Revenir au jeu", {1112, 34, 130, 30}, kInfoFontBold, std::nullopt, 0x0B1A06,
       kTextSingleLine | kTextVCenter | kTextCenter},
      {"\xC3\x89" "chap ou Ctrl+Maj+I", {656, 40, 1112 - 20 - 652, 20}, kInfoFontSmall, std::nullopt, 0x80808A,
       kTextEndEllipsis | kTextSingleLine | kTextRight},
      {"Aucun r\xC3\xA9sultat", {272, 90, 356, 24}, kInfoFontNormal, std::nullopt, 0x80808A, kTextSingleLine},
  };
  ASSERT_GE(labels.size(), expected.size());
  EXPECT_EQ(std::vector<TextLabel>(labels.begin(), labels.begin() + 5), expected);
}

TEST(InfoHintText, UpdateStatusTakesThePlaceOfTheEscapeHint) {
  const InfoHint plain = info_hint(std::nullopt, "Ctrl+Maj+I");
  EXPECT_EQ(plain.text, "\xC3\x89" "chap ou Ctrl+Maj+I");
  EXPECT_EQ(plain.rgb, 0x80808Au);
  const InfoHint update = info_hint(std::string("Mise \xC3\xA0 jour 1.2 disponible"), "Ctrl+Maj+I");
  EXPECT_EQ(update.text, "Mise \xC3\xA0 jour 1.2 disponible");
  EXPECT_EQ(update.rgb, 0xFF8C1Au);
}

TEST_F(InfoDrawing, SectionsHighlightTheSelectedOneOnlyWithoutAQuery) {
  const InfoData data = info_data({info_section("Objets", {info_page("a"), info_page("b")}),
                                   info_section("Lieux", {})});
  state.selected_section = 0;
  auto labels = paint(data);
  EXPECT_EQ(at(38, 78), kAccentPixel);  // the bar along the left edge
  EXPECT_EQ(at(40, 109), kAccentPixel);
  EXPECT_EQ(at(41, 90), 0xFF2E3A1Cu);
  EXPECT_EQ(at(41, 116), 0xFF242427u);  // the second section
  EXPECT_EQ(at(41, 112), 0xFF1B1B1Du);  // the gap between them
  ASSERT_NE(find(labels, "Objets"), nullptr);
  EXPECT_EQ(find(labels, "Objets")->rgb, 0xC8F035u);
  EXPECT_EQ(find(labels, "Objets")->rect, (Rect{50, 78, 188, 32}));
  EXPECT_EQ(find(labels, "Lieux")->rgb, 0xE0E0E6u);
  EXPECT_EQ(find(labels, "2")->flags, kTextSingleLine | kTextVCenter | kTextRight);
  EXPECT_EQ(find(labels, "0")->rect, (Rect{50, 116, 188, 32}));

  state.query = "  ";  // blanks still browse, but the highlight goes
  labels = paint(data);
  EXPECT_EQ(at(38, 78), 0xFF242427u);
  EXPECT_EQ(find(labels, "Objets")->rgb, 0xE0E0E6u);
}

// The sections column is 604 high: 16 rows of 32 with their gaps fit; the 17th would reach
// past the panel's bottom (700) over the game.
TEST_F(InfoDrawing, OnlySectionsThatFitTheColumnAreDrawn) {
  std::vector<Section> sections;
  for (int i = 0; i < 20; ++i) sections.push_back(info_section("Rubrique " + std::to_string(i), {}));
  state.selected_section = 16;  // reached with Tab, not shown
  const auto labels = paint(info_data(sections));
  EXPECT_NE(find(labels, "Rubrique 15"), nullptr);
  EXPECT_EQ(find(labels, "Rubrique 15")->rect, (Rect{50, 78 + 15 * 38, 188, 32}));
  EXPECT_EQ(find(labels, "Rubrique 16"), nullptr);
  EXPECT_EQ(find(labels, "Rubrique 19"), nullptr);
  EXPECT_EQ(at(41, 78 + 15 * 38 + 31), 0xFF242427u);  // the last row that fits, to its bottom
  EXPECT_EQ(at(41, 78 + 16 * 38), 0xFF1B1B1Du);       // the panel where the next would start
  EXPECT_EQ(at(41, 705), 0x99000000u);                // the game below the panel stays dimmed
  EXPECT_EQ(at(41, 719), 0x99000000u);
}

TEST_F(InfoDrawing, TilesWithRarityGradientSelectionBorderAndIcon) {
  const InfoData data = info_data({info_section(
      "Objets", {info_page("Dague", "", "red", {info_block("p", "Raret\xC3\xA9: \xC3\x89pique")}),
                 info_page("Arc", "", "absent")})});
  state.selected_page = PageRef{0, 1};
  const auto labels = paint(data);
  // First tile (260, 78, 126, 104): gradient over its inner (264, 82, 118, 96).
  EXPECT_EQ(at(300, 82), 0xFF262626u);  // RGB(38, 38, 38) on top
  EXPECT_EQ(at(264, 177), 0xFF62396Eu);  // towards 0x633A6F at the bottom
  EXPECT_EQ(at(263, 100), 0xFF202023u);  // the column's fill around it
  // Its icon fitted to 58 in (272, 86, 102, 58): centred at x 294..351.
  EXPECT_EQ(at(300, 100), 0xFFFF0000u);
  EXPECT_NE(at(293, 100), 0xFFFF0000u);
  // Second tile selected: a 2-pixel border on its inner rectangle; its icon is missing.
  EXPECT_EQ(at(390, 120), kAccentPixel);
  EXPECT_EQ(at(391, 120), kAccentPixel);
  EXPECT_NE(at(392, 120), kAccentPixel);
  EXPECT_EQ(at(450, 84), 0xFF262626u);  // the gradient inside the border
  const TextLabel* title = find(labels, "Dague", state.pages_col);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->rect, (Rect{268, 144, 110, 32}));
  EXPECT_EQ(title->clip, state.pages_col);
  EXPECT_EQ(title->flags, kTextWordBreak | kTextCenter | kTextEndEllipsis);
}

TEST_F(InfoDrawing, SearchRowsShowSwatchesRaritiesSectionTitlesAndUpperCasedHeadings) {
  const InfoData data = info_data({info_section(
      "L\xC3\xA9gendaire",
      {info_page("Stra\xC3\x9F" "e", "", "red", {info_block("p", "Raret\xC3\xA9: Commun")}),
       info_page("Pont", "", std::nullopt, {info_block("p", "Une stra\xC3\x9F" "e")})})});
  state.query = "stra\xC3\x9F";
  state.selected_page = PageRef{0, 0};
  const auto labels = paint(data);
  // Row 0 selected (260, 78, 380, 32), with a swatch at (266, 81) and the icon in it.
  EXPECT_EQ(at(640 - 2, 80), 0xFF2E3A1Cu);
  EXPECT_EQ(at(266, 81), 0xFFFF0000u);  // the icon covers its 26-pixel swatch
  EXPECT_EQ(at(291, 106), 0xFFFF0000u);
  EXPECT_EQ(at(292, 106), 0xFF2E3A1Cu);
  const TextLabel* title = find(labels, "Stra\xC3\x9F" "e", state.pages_col);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->rect, (Rect{300, 78, 332, 32}));
  EXPECT_EQ(title->rgb, 0xC8F035u);
  EXPECT_EQ(find(labels, "Commun", state.pages_col)->rgb, 0xB0B0B0u);
  EXPECT_EQ(find(labels, "MENTIONN\xC3\x89 DANS", state.pages_col)->rect, (Rect{268, 114, 364, 24}));
  // The mention's row has no rarity: its section's title, coloured as a rarity name would be.
  const TextLabel* section = find(labels, "L\xC3\xA9gendaire", state.pages_col);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->rect, (Rect{270, 138, 362, 32}));
  EXPECT_EQ(section->rgb, 0xFFD500u);
}

TEST_F(InfoDrawing, ListScrollIsClampedAndRowsAreClippedToTheColumn) {
  std::vector<Page> pages(40, info_page("p"));
  pages[39] = info_page("derniere");
  const InfoData data = info_data({info_section("S", pages)});
  state.list_scroll = 100000;
  auto labels = paint(data);
  EXPECT_EQ(state.list_scroll, 40 * 32 - 604);
  const TextLabel* last = find(labels, "derniere", state.pages_col);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->rect.y + last->rect.h, 78 + 604);
  // Only rows touching the column are laid out: 604 / 32 rounds up to 19, plus one touching its top.
  EXPECT_LE(std::count_if(labels.begin(), labels.end(), [](const TextLabel& l) { return l.text == "p"; }), 20);

  // Row 21 starts 4 pixels above the column: its selection fill stops at the column's top.
  state.selected_page = PageRef{0, 21};
  paint(data);
  EXPECT_EQ(at(300, 77), 0xFF1B1B1Du);
  EXPECT_EQ(at(300, 78), 0xFF2E3A1Cu);
}

TEST_F(InfoDrawing, ContentWithoutAPageShowsTheHelp) {
  const auto labels = paint(info_data({info_section("S", {info_page("a")})}));
  const TextLabel& help = labels.back();
  EXPECT_TRUE(help.text.starts_with("Choisis une rubrique \xC3\xA0 gauche"));
  EXPECT_EQ(help.rect, (Rect{658, 86, 584, 80}));
  EXPECT_EQ(help.clip, std::nullopt);
}

TEST_F(InfoDrawing, ContentBlocksLayOutUnderTheTitle) {
  const InfoData data = info_data({info_section(
      "Objets",
      {info_page("Dague", "Armes", "red",
                 {info_block("h", "Histoire"), info_block("kv", "Type:  Arme "), info_block("p", "Raret\xC3\xA9: Exotique"),
                  info_block("li", "Pique"), info_block("p", "Vendue", "red"), info_block("s", "Fin")})})});
  state.selected_page = PageRef{0, 0};
  const auto labels = paint(data);
  // The 132-pixel gradient square and its icon; text starts at 658 + 150.
  EXPECT_EQ(at(658, 78), 0xFF262626u);
  EXPECT_EQ(at(720, 140), 0xFFFF0000u);
  const auto label_at = [&](std::string_view text) {
    const TextLabel* l = find(labels, text, state.content_col);
    EXPECT_NE(l, nullptr) << text;
    return l ? *l : TextLabel{};
  };
  EXPECT_EQ(label_at("Dague").rect, (Rect{808, 78, 434, 32}));  // the title; measured one line of 32
  EXPECT_EQ(label_at("Armes").rect, (Rect{808, 114, 400, 18}));
  EXPECT_EQ(label_at("Exotique").rect, (Rect{808, 136, 300, 20}));
  EXPECT_EQ(label_at("Exotique").rgb, 0xFF5A4Au);
  EXPECT_EQ(find(labels, "Raret\xC3\xA9: Exotique", state.content_col), nullptr);  // not shown as body text
  // Blocks from 78 + 150 = 228: "h" 14 lower with its line 6 above, then 20 high + 6.
  EXPECT_EQ(at(658, 236), 0xFF3A3A3Eu);
  EXPECT_EQ(at(1231, 236), 0xFF3A3A3Eu);
  EXPECT_EQ(at(1232, 236), 0xFF1B1B1Du);
  // "kv" at 268: the key, then the trimmed value after the key's width (5 x 8) and 6 pixels.
  EXPECT_EQ(label_at("Type:").rect, (Rect{658, 268, 574, 20}));
  EXPECT_EQ(label_at("Type:").rgb, 0x9A9AA2u);
  EXPECT_EQ(label_at("Arme").rect, (Rect{658 + 40 + 6, 268, 584 - 40 - 16, 20}));
  EXPECT_EQ(label_at("Arme").flags, kTextWordBreak);
  // "li" at 292 with its bullet, indented 18.
  EXPECT_EQ(label_at("\xE2\x80\xA2").rect, (Rect{662, 292, 12, 20}));
  EXPECT_EQ(label_at("Pique").rect, (Rect{676, 292, 556, 20}));
  // The image block at 316: a grey ramp 44 high (38 to 54) holding the icon, 46 high at least.
  EXPECT_EQ(at(658, 316), 0xFF262626u);
  EXPECT_EQ(at(701, 359), 0xFF363636u);
  EXPECT_EQ(at(680, 338), 0xFFFF0000u);
  EXPECT_EQ(label_at("Vendue").rect, (Rect{712, 316, 520, 46}));
  // "s" 8 below the image block's 46 + 8.
  EXPECT_EQ(label_at("Fin").rect, (Rect{658, 378, 574, 20}));
  EXPECT_EQ(label_at("Fin").rgb, 0xFFFFFFu);
  EXPECT_EQ(label_at("Fin").clip, state.content_col);
}

TEST_F(InfoDrawing, ContentScrollIsPulledBackToTheEndOfThePage) {
  std::vector<Block> blocks(30, info_block("p", "x"));
  const InfoData data = info_data({info_section("S", {info_page("T", "", std::nullopt, blocks)})});
  state.selected_page = PageRef{0, 0};
  // Blocks from the title's 32 + 40, 28 each: the end lies 72 + 840 below the top; the column
  // ends at 682, with 20 pixels to spare.
  state.content_scroll = 100000;
  paint(data);
  EXPECT_EQ(state.content_scroll, 78 + 912 - 682 + 20);
  state.content_scroll = 100;
  const auto labels = paint(data);
  EXPECT_EQ(state.content_scroll, 100);
  EXPECT_EQ(find(labels, "T", state.content_col)->rect.y, 78 - 100);

  const InfoData short_page = info_data({info_section("S", {info_page("T")})});
  paint(short_page);
  EXPECT_EQ(state.content_scroll, 0);
}

TEST(InfoRarity, ColoursByExactName) {
  struct Case {
    std::optional<std::string> rarity;
    std::uint32_t tile, text;
  };
  const Case cases[] = {
      {"Commun", 0x373737, 0xB0B0B0},        {"Peu commun", 0x2D4C27, 0x67F835},
      {"\xC3\x89pique", 0x633A6F, 0xE375FF}, {"Exotique", 0x962828, 0xFF5A4A},
      {"L\xC3\xA9gendaire", 0xA0861E, 0xFFD500}, {"epique", 0x373737, 0x6A6A72},
      {std::nullopt, 0x373737, 0x6A6A72},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rarity_tile_colour(c.rarity), c.tile);
    EXPECT_EQ(rarity_text_colour(c.rarity), c.text);
  }
}

}  // namespace
}  // namespace pickwise
