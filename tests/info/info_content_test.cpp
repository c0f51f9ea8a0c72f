#include "info/info_content.h"

#include <gtest/gtest.h>

#include "vfs/vfs.h"

namespace pickwise {
namespace {

Vfs store_with_info(std::string_view text) {
  return Vfs({{"info.json", Bytes(text.begin(), text.end())}});
}

TEST(LoadInfoContent, ReadsSectionsPagesAndBlocks) {
  const auto data = load_info_content(store_with_info(R"({
    "fetched": "2024-05-01",
    "sections": [
      {"title": "Objets", "pages": [
        {"title": "Épée", "group": "Armes", "icon": "epee", "blocks": [
          {"k": "h", "t": "Épée", "img": "epee"},
          {"k": "kv", "t": "Rareté: Épique", "img": null},
          ["li", "Tranchante"]
        ]},
        ["Anneau", "", null, []]
      ]},
      {"title": "Lieux", "pages": [], "order": 2}
    ]
  })"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->fetched, "2024-05-01");
  ASSERT_EQ(data->sections.size(), 2u);
  const Section& items = data->sections[0];
  EXPECT_EQ(items.title, "Objets");
  ASSERT_EQ(items.pages.size(), 2u);
  const Page& sword = items.pages[0];
  EXPECT_EQ(sword.title, "Épée");
  EXPECT_EQ(sword.group, "Armes");
  EXPECT_EQ(sword.icon, "epee");
  ASSERT_EQ(sword.blocks.size(), 3u);
  EXPECT_EQ(sword.blocks[0].k, "h");
  EXPECT_EQ(sword.blocks[0].img, "epee");
  EXPECT_EQ(sword.blocks[1].img, std::nullopt);
  EXPECT_EQ(sword.blocks[2].k, "li");
  EXPECT_EQ(sword.blocks[2].t, "Tranchante");
  EXPECT_EQ(sword.blocks[2].img, std::nullopt);
  EXPECT_EQ(sword.rarity, "Épique");
  EXPECT_EQ(items.pages[1].rarity, std::nullopt);
  EXPECT_TRUE(data->sections[1].pages.empty());
}

TEST(LoadInfoContent, OptionalMembersTakeTheirDefaults) {
  const auto data = load_info_content(store_with_info(R"({"sections": [{"title": "S", "pages": [{"title": "P", "blocks": []}]}]})"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->fetched, "");
  const Page& page = data->sections[0].pages[0];
  EXPECT_EQ(page.group, "");
  EXPECT_EQ(page.icon, std::nullopt);
}

TEST(LoadInfoContent, PositionalRoot) {
  const auto data = load_info_content(store_with_info(R"([[["S", [["P", "G", "i", []]]]], "hier"])"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->fetched, "hier");
  EXPECT_EQ(data->sections[0].pages[0].icon, "i");

  // A root that is simply an array of sections is not InfoData.
  EXPECT_FALSE(load_info_content(store_with_info(R"([{"title": "S", "pages": []}])")));
}

TEST(LoadInfoContent, AnyProblemGivesNothing) {
  const char* texts[] = {
      R"({"sections": [{"title": "S", "pages": [{"title": "P"}]}]})",  // page without blocks
      R"({"sections": [{"title": "S", "pages": [["P", "G", null]]}]})",
      R"({"sections": [{"title": "S", "pages": [{"title": "P", "blocks": [{"k": "h"}]}]}]})",
      R"({"sections": [{"title": "S", "pages": [{"title": "P", "group": null, "blocks": []}]}]})",
      R"({"sections": [], "fetched": 5})",
      R"({"fetched": ""})",
      R"({"sections": []} [])",
      "{\"sections\": [], \"fetched\": \"\xE9t\xE9\"}",
  };
  for (const char* text : texts) EXPECT_FALSE(load_info_content(store_with_info(text))) << text;
  EXPECT_FALSE(load_info_content(Vfs()));
}

TEST(ParseInfoContent, ReportsTheReaderMessage) {
  const auto data = parse_info_content(R"({"sections": [{"title": "S", "pages": [{"title": "P"}]}]})");
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error(), R"(line 1, column 40: missing member "blocks")");
}

TEST(PageRarity, FirstBlockStartingWithThePrefix) {
  const auto blocks = [](std::vector<std::string> texts) {
    std::vector<Block> out;
    for (auto& t : texts) out.push_back(Block{"kv", std::move(t), std::nullopt});
    return out;
  };
  struct Case {
    std::vector<std::string> texts;
    std::optional<std::string> rarity;
  };
  const Case cases[] = {
      {{"Épée", "Rareté:   Épique "}, "Épique"},
      {{"Rareté: Commun", "Rareté:   Épique "}, "Commun"},
      {{"Rareté:"}, ""},
      {{"Rareté:  \t "}, ""},
      {{"Rareté :Épique"}, std::nullopt},
      {{"rareté: Épique"}, std::nullopt},
      {{"La Rareté: Épique"}, std::nullopt},
      {{"Rareté:\xC2\xA0Peu commun\xE3\x80\x80"}, "Peu commun"},  // Unicode white space is trimmed
      {{"Rareté:Mythique"}, "Mythique"},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(page_rarity(blocks(c.texts)), c.rarity) << ::testing::PrintToString(c.texts);
}

TEST(InfoIconEntry, NamesTheWebpUnderInfoIcons) {
  EXPECT_EQ(info_icon_entry("epee"), "info-icons/epee.webp");
  EXPECT_EQ(info_icon_entry("Épée longue"), "info-icons/Épée longue.webp");
}

}  // namespace
}  // namespace pickwise
