/*
 * Checks that parse_item_records turns a JSON array into records in file order, or else returns a
 * message that begins with the line and column of the problem. Records may be objects or
 * positional arrays, and both forms can be mixed in one file.
 */
#include "data/item_records.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

// Object members are found by name, so their order is free and the unknown "price" is skipped.
// Positional values are slug, name, rarity, type, icon.
TEST(ParseItemRecords, ReadsBothFormsInFileOrder) {
  const auto records = parse_item_records(R"([
    {"slug": "a", "name": "Alpha", "rarity": "Epic", "type": "Collectible", "icon": "a.webp", "price": 3},
    {"icon": "b.webp", "name": "Beta", "slug": "b"},
    ["c", "Gamma", null, "Tool", "c.png"],
    {"slug": "a", "name": "Again", "rarity": null, "type": null, "icon": "a2.webp"}
  ])");
  ASSERT_TRUE(records) << records.error();
  ASSERT_EQ(records->size(), 4u);
  const ItemRecord& a = (*records)[0];
  EXPECT_EQ(a.slug, "a");
  EXPECT_EQ(a.name, "Alpha");
  EXPECT_EQ(a.rarity, "Epic");
  EXPECT_EQ(a.type, "Collectible");
  EXPECT_EQ(a.icon, "a.webp");
  EXPECT_EQ((*records)[1].rarity, std::nullopt);
  EXPECT_EQ((*records)[1].type, std::nullopt);
  EXPECT_EQ((*records)[2].slug, "c");
  EXPECT_EQ((*records)[2].type, "Tool");
  EXPECT_EQ((*records)[2].icon, "c.png");
  EXPECT_EQ((*records)[3].name, "Again");  // duplicated slugs stay separate
}

TEST(ParseItemRecords, EmptyArrayIsEmptyList) {
  const auto records = parse_item_records(" [ ] ");
  ASSERT_TRUE(records);
  EXPECT_TRUE(records->empty());
}

TEST(ParseItemRecords, RejectsShapeErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positional values fill the members strictly in order. In the third row "a.webp" lands in type,
  // the fourth place, so the error names icon as missing. In the row after it, 5 sits in that same
  // place, which accepts a string or null.
  const Case cases[] = {
      {R"({"slug": "a"})", "line 1, column 1: expected an array, found an object"},
      {"[\n {\"name\": \"A\", \"icon\": \"a.webp\"}]", R"(line 2, column 2: missing member "slug")"},
      {R"([["a", "A", null, "a.webp"]])", R"(line 1, column 2: missing value for member "icon")"},
      {R"([["a", "A", null, 5, "a.webp"]])", "line 1, column 19: expected a string or null, found 5"},
      {R"([["a", "A", null, null]])", R"(line 1, column 2: missing value for member "icon")"},
      {R"([{"slug": "a", "slug": "b", "name": "A", "icon": "i"}])", R"(line 1, column 16: duplicate member "slug")"},
      {R"([{"slug": "a", "name": "A", "icon": 5}])", "line 1, column 37: expected a string, found 5"},
      {"[] []", "line 1, column 4: syntax error"},
  };
  for (const auto& c : cases) {
    const auto records = parse_item_records(c.text);
    ASSERT_FALSE(records) << c.text;
    // Only the start is compared, so a row can leave out any detail that follows, as after "syntax
    // error".
    EXPECT_TRUE(records.error().starts_with(c.message)) << c.text << ": " << records.error();
  }
}

}  // namespace
}  // namespace pickwise
