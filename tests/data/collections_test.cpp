/*
 * Checks how collection codes are formed, matched against a filter and attached to catalog items.
 * Collection sets come from an in-memory Vfs, while the user's collections.json is a real file in
 * a scratch folder. build_item_tags tries the user file first, then the sets, then falls back to
 * items of type Collectible, and reports in source which one it used. A source that can't be read
 * is passed over, but one that reads and then fails to parse ends the search with an error.
 * load_collection_sets reads the same sets in full and answers any problem with an empty list.
 */
#include "data/collections.h"

#include <gtest/gtest.h>

#include "support/failing_allocations.h"
#include "support/scratch_folder.h"
#include "text/text_file.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

// The code is the tier's first character followed by the set's first word, and a part that yields
// nothing becomes "?". For "Unique" and "  Couronne  ancienne", the leading blanks are skipped and
// the word ends at the next blank, which gives "UCouronne". A set of blanks only, with tier
// "Spéciale", gives "S?".
TEST(CollectionCode, FirstTierCharacterAndFirstWord) {
  struct Case {
    const char* tier;
    const char* set;
    const char* code;
  };
  const Case cases[] = {
      {"Basique", "Lame du veilleur", "BLame"},
      {"Unique", "  Couronne  ancienne", "UCouronne"},
      {"", "", "??"},
      {"", "Lame", "?Lame"},
      {"Spéciale", "   ", "S?"},
      {"Épique", "Été\tchaud", "ÉÉté"},  // first character, not first byte
      {"\xF0\x9F\x91\x91x", "a", "\xF0\x9F\x91\x91" "a"},
      {"A", "\xC2\xA0\xE2\x80\x83Mot\xE3\x80\x80suite", "AMot"},  // no-break, em and ideographic spaces
      {"A", "\nMot\r\nsuite", "AMot"},
  };
  for (const auto& c : cases) EXPECT_EQ(collection_code(c.tier, c.set), c.code) << c.tier << " / " << c.set;
}

// The first argument has the form of an item's tag text, the second is the list of codes to show.
// One code in common is enough, so "SLame, BLame" passes a filter that holds only "BLame".
TEST(FilterShows, EmptyFilterShowsAllElseNeedsACommonCode) {
  const std::vector<std::string> none;
  const std::vector<std::string> blame{"BLame"};
  EXPECT_TRUE(filter_shows("", none));
  EXPECT_TRUE(filter_shows("SLame", none));
  EXPECT_TRUE(filter_shows("BLame", blame));
  EXPECT_TRUE(filter_shows("SLame, BLame", blame));
  EXPECT_FALSE(filter_shows("SLame", blame));
  EXPECT_FALSE(filter_shows("", blame));
  // Pieces must be equal to a code as a whole: "BLames" starts with "BLame" and still doesn't
  // match.
  EXPECT_FALSE(filter_shows("BLames", blame));
  EXPECT_FALSE(filter_shows("BLame,SLame", blame));  // pieces are separated by comma and space
  EXPECT_TRUE(filter_shows("UX, SLame", {"AZ", "SLame"}));
}

// An item made without a type keeps std::nullopt, so the Collectible fallback leaves it out. The
// name just repeats the slug because no test here looks at it.
CatalogItem catalog_item(std::string slug, std::string icon, std::optional<std::string> type = std::nullopt) {
  CatalogItem item;
  item.record.slug = std::move(slug);
  item.record.name = item.record.slug;
  item.record.icon = std::move(icon);
  item.record.type = std::move(type);
  return item;
}

// The text is copied byte for byte with no decoding, which lets a test store invalid UTF-8.
Vfs store_with(std::map<std::string, std::string> texts) {
  std::map<std::string, Bytes> entries;
  for (const auto& [name, text] : texts) entries[name] = Bytes(text.begin(), text.end());
  return Vfs(std::move(entries));
}

// Mixes the object form with the positional one. The first and third sets both get the code
// "BLame", since only the first word of "Lame du veilleur" and "Lame noire" counts, so a ring
// found in both must still be tagged once.
constexpr const char* kTwoSets = R"([
  {"tier": "Basique", "set": "Lame du veilleur", "items": [{"id": "sword"}, {"id": "sword"}, {"id": "ring"}]},
  {"tier": "Spéciale", "set": "Lame", "items": [{"id": "sword", "name": "Épée", "count": 2}, {"id": "ghost"}]},
  ["Basique", "Lame noire", [{"id": "ring"}, ["gem"]]]
])";

// data_dir is <root>/data, which is never created; the user's files sit in <root>.
class BuildItemTags : public ::testing::Test {
 protected:
  std::filesystem::path data_dir() const { return root_.path() / "data"; }
  void user_file(std::string_view text) const { root_.write("collections.json", text); }

  // Set item ids are matched against icon names without ".webp". The suffix is removed repeatedly
  // and with exact case: "ring.webp.webp" gives "ring", while "gem.png" and "gem.WEBP" give no
  // stem for "gem". The mixed spellings of "Collectible" matter to the fallback test, where case
  // counts too.
  ItemCatalog catalog_ = [] {
    ItemCatalog c;
    c.push_back(catalog_item("sword-1", "sword.webp", "Weapon"));
    c.push_back(catalog_item("ring-1", "ring.webp.webp", "Collectible"));
    c.push_back(catalog_item("ring-2", "ring.webp", "collectible"));  // same stem, later wins
    c.push_back(catalog_item("gem-1", "gem.png", "Collectible"));
    c.push_back(catalog_item("gem-2", "gem.WEBP"));
    return c;
  }();
  testing::ScratchFolder root_;
};

TEST_F(BuildItemTags, CodesFromCollectionSets) {
  const Vfs store = store_with({{"collection-sets.json", kTwoSets}});
  const auto loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::collection_sets);
  // sword: BLame once though listed twice, then SLame; ring: BLame from two sets, once;
  // "gem" matches no ".webp" stem and "ghost" nothing.
  const ItemTags expected{{"sword-1", "BLame, SLame"}, {"ring-2", "BLame"}};
  EXPECT_EQ(loaded->tags, expected);
}

// At start-up only the item ids are used, so a missing name and a count of -1 do no harm.
// load_collection_sets is stricter and rejects a set file whose item lacks its count.
TEST_F(BuildItemTags, StartupReaderIgnoresItemNamesAndCounts) {
  const Vfs store = store_with({{"collection-sets.json", R"([{"tier": "U", "set": "X", "items": [{"id": "sword", "count": -1}]}])"}});
  const auto loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->tags, (ItemTags{{"sword-1", "UX"}}));
}

// Entries of the user file become keys as they stand: "unknown" is kept although the catalog has
// no such slug, and the repeated "ring-1" collapses into one. The extra member "note" is ignored.
TEST_F(BuildItemTags, UserCollectionsWinOverSets) {
  const Vfs store = store_with({{"collection-sets.json", kTwoSets}});
  user_file(R"({"items": ["ring-1", "unknown", "ring-1"], "note": 1})");
  auto loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::user_collections);
  EXPECT_EQ(loaded->tags, (ItemTags{{"ring-1", ""}, {"unknown", ""}}));

  // An empty list is still the user's answer, so it must not fall through to the sets.
  user_file(R"([[]])");  // positional form, nothing followed
  loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::user_collections);
  EXPECT_TRUE(loaded->tags.empty());
}

TEST_F(BuildItemTags, UnreadableUserFileFallsThrough) {
  const Vfs store = store_with({{"collection-sets.json", kTwoSets}});
  user_file("{\"items\": [\"\xFF\"]}");  // not UTF-8
  auto loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::collection_sets);

  // Valid, but over the size of a user file.
  std::string big = R"({"items": ["ring-1"]})";
  // White space after the closing brace keeps the JSON valid, so only the size, one byte over the
  // limit, can cause the fall-through.
  big.resize(kMaxUserFileBytes + 1, '\n');
  user_file(big);
  loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::collection_sets);

  // Valid, but its tree does not fit in the memory left.
  std::string many = R"({"items": ["ring-1")";
  // Each round adds four bytes, about 80,000 in all. That stays well below the 262,144 bytes
  // allowed further down, so reading the text succeeds and building the tree is what runs out.
  for (int i = 0; i < 20000; ++i) many += ",\"x\"";
  user_file(many + "]}");
  {
    const testing::FailingAllocations out_of_memory(256 << 10);
    loaded = build_item_tags(data_dir(), catalog_, store);
  }
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::collection_sets);

  // The file has to go first, because create_directory fails when a regular file already has that
  // name.
  std::filesystem::remove(root_.path() / "collections.json");
  std::filesystem::create_directory(root_.path() / "collections.json");
  loaded = build_item_tags(data_dir(), catalog_, store);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->source, TagSource::collection_sets);
}

// An absent sets file and one that isn't UTF-8 are treated alike: neither is an error.
TEST_F(BuildItemTags, CollectiblesWhenNoSets) {
  for (const Vfs& store : {Vfs(), store_with({{"collection-sets.json", "[\"\xC3\""}})}) {
    const auto loaded = build_item_tags(data_dir(), catalog_, store);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->source, TagSource::collectible_fallback);
    // Only the exact spelling "Collectible" counts, which leaves out "ring-2". The icon plays no
    // part, so "gem-1" is included despite its ".png".
    EXPECT_EQ(loaded->tags, (ItemTags{{"ring-1", ""}, {"gem-1", ""}}));
  }
}

TEST_F(BuildItemTags, DamagedFilesFailWithTheirName) {
  const Vfs bad_store = store_with({{"collection-sets.json", R"([{"tier": "B", "items": []}])"}});
  auto loaded = build_item_tags(data_dir(), catalog_, bad_store);
  ASSERT_FALSE(loaded);
  // A missing member is reported where its object starts: column 2, just after the opening
  // bracket.
  EXPECT_EQ(loaded.error(), R"(collection-sets.json: line 1, column 2: missing member "set")");

  // Positional items hold one value at start-up: name and count are extra values there.
  const Vfs positional = store_with({{"collection-sets.json", R"([["B", "X", [["sword", "Épée", 1]]]])"}});
  EXPECT_FALSE(build_item_tags(data_dir(), catalog_, positional));

  // The store holds valid sets here, yet the syntax error in the user file is returned instead of
  // being hidden by them. Column 16 is the bracket after the trailing comma.
  user_file("{\"items\": [\"a\",]}");
  loaded = build_item_tags(data_dir(), catalog_, store_with({{"collection-sets.json", kTwoSets}}));
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(loaded.error().starts_with("collections.json: line 1, column 16: syntax error")) << loaded.error();

  user_file(R"({"items": "a"})");
  loaded = build_item_tags(data_dir(), catalog_, Vfs());
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "collections.json: line 1, column 11: expected an array, found a string");
}

// Sets stay separate and in file order even when they share a code, as the last two do with
// "BLame". Object members may come in any order, while positional items are id, name, count.
TEST(LoadCollectionSets, OneEntryPerSetWithFullItems) {
  const Vfs store = store_with({{"collection-sets.json", R"([
    {"tier": "Unique", "set": "  Couronne  ancienne", "items": [{"id": "crown", "name": "Couronne", "count": 1}]},
    ["Basique", "Lame", [["sword", "Épée", 4294967295], {"count": 2, "name": "Anneau", "id": "ring"}]],
    {"tier": "Basique", "set": "Lame", "items": []}
  ])"}});
  const auto sets = load_collection_sets(store);
  // An ASSERT rather than an EXPECT, because the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].code, "UCouronne");
  ASSERT_EQ(sets[0].items.size(), 1u);
  EXPECT_EQ(sets[0].items[0].id, "crown");
  EXPECT_EQ(sets[0].items[0].name, "Couronne");
  EXPECT_EQ(sets[0].items[0].count, 1u);
  EXPECT_EQ(sets[1].code, "BLame");
  ASSERT_EQ(sets[1].items.size(), 2u);
  EXPECT_EQ(sets[1].items[0].name, "Épée");
  EXPECT_EQ(sets[1].items[0].count, 4294967295u);
  EXPECT_EQ(sets[1].items[1].id, "ring");
  EXPECT_EQ(sets[2].code, "BLame");
  EXPECT_TRUE(sets[2].items.empty());
}

// One bad item discards the whole file, and the caller gets no error text: a damaged file looks
// the same as an absent one.
TEST(LoadCollectionSets, AnyProblemGivesNoSets) {
  const char* texts[] = {
      R"([{"tier": "B", "set": "X", "items": [{"id": "a", "name": "A"}]}])",  // no count
      R"([{"tier": "B", "set": "X", "items": [{"id": "a", "name": "A", "count": 1.5}]}])",
      R"({"tier": "B", "set": "X", "items": []})",
      "[] x",
      "[\"\xFF\"]",
  };
  for (const char* text : texts) EXPECT_TRUE(load_collection_sets(store_with({{"collection-sets.json", text}})).empty()) << text;
  EXPECT_TRUE(load_collection_sets(Vfs()).empty());
}

}  // namespace
}  // namespace pickwise
