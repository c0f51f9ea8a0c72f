/*
 * Loads catalogs from small in-memory stores and checks the records, the scaled icons and the
 * failure messages. StoreBuilder collects items.json and icon files, with record() and array_of()
 * producing the JSON, and build() turns them into the Vfs that load_catalog reads. Expected pixels
 * are computed with the same decoder and resampler, so these tests cover how the catalog uses them
 * and not the filters themselves. Several tests repeat a load with different thread counts,
 * because neither the result nor the reported error may depend on how the work is shared.
 */
#include "data/catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "img/decode.h"
#include "img/encode_fixtures.h"
#include "img/resample.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

using test::encode_webp;
using test::pattern_rgba;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Exact pixels and quick to make: a PNG (the catalog reads it like a WebP).
Bytes exact_icon(std::uint32_t w, std::uint32_t h, std::uint32_t seed = 1) {
  return test::encode_png(pattern_rgba(w, h, seed), w, h, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
}

// A store with items.json and icons added one by one.
struct StoreBuilder {
  // Keyed by path inside the store, so adding the same file again replaces the earlier bytes.
  std::map<std::string, Bytes> entries;

  StoreBuilder& items(const std::string& json) {
    entries["items.json"] = bytes_of(json);
    return *this;
  }
  StoreBuilder& icon(const std::string& file, Bytes bytes) {
    entries["icons/" + file] = std::move(bytes);
    return *this;
  }
  StoreBuilder& icon(const std::string& file, std::uint32_t w, std::uint32_t h, std::uint32_t seed = 1) {
    return icon(file, exact_icon(w, h, seed));
  }
  // Const, so that a builder kept in a const table row can still build its store.
  Vfs build() const { return Vfs(entries); }
};

// The rarity is inserted as raw JSON: pass null, or a word with its own quotes as in "\"Epic\"".
// Slug and icon are put between quotes without escaping, so they must not contain quotes or
// backslashes.
std::string record(const std::string& slug, const std::string& icon, const std::string& rarity = "null") {
  std::string out = R"({"slug": ")";
  out.append(slug).append(R"(", "name": "Name )").append(slug).append(R"(", "rarity": )").append(rarity);
  return out.append(R"(, "type": null, "icon": ")").append(icon).append(R"("})");
}

// "stem<i>ext", appended piece by piece (GCC 12 wrongly warns about "literal" + std::string).
std::string numbered(const char* stem, std::size_t i, const char* ext = "") {
  std::string out(stem);
  return out.append(std::to_string(i)).append(ext);
}

std::string array_of(const std::vector<std::string>& records) {
  std::string out = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The separator goes before each record but the first, as JSON allows no trailing comma. An
    // empty list gives "[]".
    if (i > 0) out += ",\n";
    out += records[i];
  }
  return out + "]";
}

TEST(LoadCatalog, FailureMessages) {
  const std::string one = array_of({record("a", "a.webp")});
  Bytes cut = encode_webp(pattern_rgba(8, 8), 8, 8, true);
  // Takes off the last three bytes, so the file begins as a normal WebP and ends too early.
  cut.resize(cut.size() - 3);

  struct Case {
    const char* name;
    StoreBuilder store;
    std::string message;
    bool prefix_only;  // the reader's message follows
  };
  const Case cases[] = {
      {"no items.json", StoreBuilder{}.icon("a.webp", 4, 4), "items.json introuvable", false},
      {"not UTF-8", StoreBuilder{}.items("[\"\xff\"]"), "items.json introuvable", false},
      {"syntax", StoreBuilder{}.items("[{"), "items.json: ", true},
      {"shape", StoreBuilder{}.items(R"([{"slug": "a", "name": "A"}])"), "items.json: ", true},
      {"missing icon", StoreBuilder{}.items(one), "icons/a.webp introuvable", false},
      {"undecodable icon", StoreBuilder{}.items(one).icon("a.webp", bytes_of("not an image")),
       "icons/a.webp introuvable", false},
      {"truncated icon", StoreBuilder{}.items(one).icon("a.webp", cut), "icons/a.webp introuvable", false},
  };
  for (const Case& c : cases) {
    const auto catalog = load_catalog(c.store.build(), 1);
    ASSERT_FALSE(catalog) << c.name;
    if (c.prefix_only) {
      EXPECT_TRUE(catalog.error().starts_with(c.message)) << c.name << ": " << catalog.error();
      // The reader's own wording is left open, but the next check requires that something follows
      // the prefix.
      EXPECT_GT(catalog.error().size(), c.message.size()) << c.name;
    } else {
      EXPECT_EQ(catalog.error(), c.message) << c.name;
    }
  }
}

// Failures at records 13 (damaged) and 29 (missing), and again in the other order:
// the earlier record is named however many threads share the work. A damaged header
// fails before decoding, a damaged body only in decoding.
TEST(LoadCatalog, FirstFailingRecordWinsOnAnyThreadCount) {
  const Bytes good = encode_webp(test::icon_rgba(40, 40), 40, 40, false);
  Bytes cut_body = good;
  // Two thirds of the file keep the header intact and cut into the image data.
  cut_body.resize(cut_body.size() * 2 / 3);
  // Proves that the size can still be read, so the failure can come only from decoding.
  ASSERT_TRUE(read_image_size(cut_body));
  const Bytes damaged_files[] = {bytes_of("RIFF\x04\x00\x00\x00WEBPjunk"), cut_body};
  for (const Bytes& damaged_file : damaged_files) {
    for (const bool damaged_first : {true, false}) {
      std::vector<std::string> records;
      StoreBuilder store;
      for (int i = 0; i < 40; ++i) {
        const std::string file = numbered("i", i, ".webp");
        records.push_back(record(numbered("s", i), file));
        // The two kinds of fault trade places between rounds, while record 13 stays the earlier
        // failing one in both. The expected message is therefore the same throughout.
        const bool damaged = i == (damaged_first ? 13 : 29);
        const bool missing = i == (damaged_first ? 29 : 13);
        if (damaged) store.icon(file, damaged_file);
        // The missing record gets no file at all, although items.json still names it.
        if (!damaged && !missing) store.icon(file, good);
      }
      const Vfs vfs = store.items(array_of(records)).build();
      // With several threads, record 29 may well fail before record 13 has been looked at; the
      // error must still name 13.
      for (unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
        const auto catalog = load_catalog(vfs, threads);
        ASSERT_FALSE(catalog) << threads;
        EXPECT_EQ(catalog.error(), "icons/i13.webp introuvable") << "threads " << threads;
      }
    }
  }
}

// An empty list is a valid catalog and not a failure, and the spaces around the brackets are
// accepted.
TEST(LoadCatalog, EmptyListGivesEmptyCatalog) {
  const auto catalog = load_catalog(StoreBuilder{}.items(" [ ] ").build(), 2);
  ASSERT_TRUE(catalog) << catalog.error();
  EXPECT_TRUE(catalog->empty());
}

TEST(LoadCatalog, FootprintsAndScaledSizes) {
  struct Case {
    std::uint32_t w, h;
    std::uint32_t cells_w, cells_h;
    std::uint32_t scaled_w, scaled_h;
  };
  // Width and height are treated separately: 133x132 needs two cells across and one down, since
  // 133 is just over the 132 limit, and scales to 41x40.
  const Case cases[] = {
      {124, 124, 1, 1, 38, 38}, {248, 124, 2, 1, 76, 38}, {132, 264, 1, 2, 40, 81},
      {133, 132, 2, 1, 41, 40}, {3, 3, 1, 1, 1, 1},       {1, 1, 1, 1, 1, 1},
  };
  std::vector<std::string> records;
  StoreBuilder store;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string file = numbered("icon", i, ".png");
    records.push_back(record(numbered("s", i), file));
    // The index serves as the seed, so icons differ in content and a mix-up between records would
    // show in the pixels.
    store.icon(file, cases[i].w, cases[i].h, static_cast<std::uint32_t>(i));
  }
  const Vfs vfs = store.items(array_of(records)).build();
  const auto catalog = load_catalog(vfs, 1);
  ASSERT_TRUE(catalog) << catalog.error();
  ASSERT_EQ(catalog->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const CatalogItem& item = (*catalog)[i];
    EXPECT_EQ(item.cells_w, c.cells_w) << c.w << "x" << c.h;
    EXPECT_EQ(item.cells_h, c.cells_h) << c.w << "x" << c.h;
    EXPECT_EQ(item.icon.width, c.scaled_w) << c.w << "x" << c.h;
    EXPECT_EQ(item.icon.height, c.scaled_h) << c.w << "x" << c.h;
    // Four bytes per pixel. ASSERT stops here if the buffer has the wrong length, before the pixel
    // comparison.
    ASSERT_EQ(item.icon.pixels.size(), std::size_t{c.scaled_w} * c.scaled_h * 4);

    // Lanczos-scaled from the decoded pixels, or those pixels themselves when the size holds.
    const auto decoded = decode_image(*vfs.read("icons/" + item.record.icon));
    ASSERT_TRUE(decoded);
    // Among these rows only 1x1 keeps its size, so it alone expects the decoded pixels untouched.
    const auto expected = c.w == c.scaled_w && c.h == c.scaled_h
                              ? decoded->pixels
                              : resample(decoded->pixels.data(), c.w, c.h, 4, c.scaled_w, c.scaled_h,
                                         ResampleKernel::lanczos3);
    EXPECT_EQ(item.icon.pixels, expected) << c.w << "x" << c.h;
  }
}

TEST(LoadCatalog, KeepsRecordsInFileOrder) {
  // A record may be an object or an array of slug, name, rarity, type and icon in that order. The
  // unknown key "extra" is ignored, and a repeated slug is not an error.
  const std::string json = R"([
    {"slug": "x", "name": "Épée", "rarity": "Legendary", "type": "Collectible", "icon": "x.png", "extra": 1},
    ["y", "Bouclier", null, null, "y.webp"],
    {"slug": "x", "name": "Encore", "rarity": "common", "type": "Tool", "icon": "y.webp"}
  ])";
  const std::vector<std::uint8_t> png_pixels = pattern_rgba(2, 3, 9);
  const Vfs vfs = StoreBuilder{}
                      .items(json)
                      .icon("x.png", test::encode_png(png_pixels, 2, 3, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA))
                      .icon("y.webp", 124, 248)
                      .build();
  const auto catalog = load_catalog(vfs, 2);
  ASSERT_TRUE(catalog) << catalog.error();
  ASSERT_EQ(catalog->size(), 3u);

  const CatalogItem& x = (*catalog)[0];
  EXPECT_EQ(x.record.slug, "x");
  EXPECT_EQ(x.record.name, "Épée");
  EXPECT_EQ(x.record.type, "Collectible");
  EXPECT_EQ(x.rarity_rank, 3);
  // Scaling 2x3 would give less than one pixel a side before rounding; both sides end at 1.
  EXPECT_EQ(x.icon.width, 1u);  // a PNG icon is accepted and scaled like any other
  EXPECT_EQ(x.icon.height, 1u);
  // Loading leaves the masks unfilled.
  EXPECT_TRUE(x.masks.empty());

  EXPECT_EQ((*catalog)[1].record.slug, "y");
  // This record has a null rarity; the third has "common" in lower case, and both end without a
  // rank.
  EXPECT_EQ((*catalog)[1].rarity_rank, kNoRarity);
  EXPECT_EQ((*catalog)[1].cells_h, 2u);
  EXPECT_EQ((*catalog)[2].record.name, "Encore");  // duplicated slug, its own entry
  EXPECT_EQ((*catalog)[2].rarity_rank, kNoRarity);
  EXPECT_EQ((*catalog)[2].icon.pixels, (*catalog)[1].icon.pixels);
}

// Icons whose pixels were let go come back from their files exactly as loaded; icons
// without a file (made in memory) stay as they are.
TEST(ItemIcon, DecodesLetGoPixelsAgainAsLoaded) {
  StoreBuilder store;
  store.icon("a.webp", encode_webp(test::icon_rgba(124, 248, 3), 124, 248, false)).icon("b.png", 62, 62, 4);
  const Vfs vfs = store.items(array_of({record("a", "a.webp"), record("b", "b.png")})).build();
  auto catalog = load_catalog(vfs, 1);
  ASSERT_TRUE(catalog) << catalog.error();
  for (CatalogItem& item : *catalog) {
    // A copy, because the item's own pixels are dropped on the next line and compared with this
    // afterwards.
    const RgbaImage loaded = item.icon;
    // Only the pixels go. Width and height stay.
    item.icon.pixels = {};
    const RgbaImage& again = item_icon(item);
    // The pixels are restored inside the item itself, so the returned reference lives only as long
    // as the item.
    EXPECT_EQ(&again, &item.icon);
    EXPECT_EQ(again.width, loaded.width);
    EXPECT_EQ(again.height, loaded.height);
    EXPECT_EQ(again.pixels, loaded.pixels) << item.record.slug;
  }

  CatalogItem made;
  made.icon = RgbaImage{1, 1, {1, 2, 3, 4}};
  EXPECT_EQ(item_icon(made).pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // With no file to read from, let-go pixels cannot come back, and the call returns the empty icon
  // instead of failing.
  made.icon.pixels = {};
  EXPECT_TRUE(item_icon(made).pixels.empty());
}

TEST(LoadCatalog, ThreadCountDoesNotChangeTheResult) {
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{124, 124}, {248, 124}, {124, 248}, {248, 248}, {1, 1}};
  std::vector<Bytes> icons;  // lossy, as the game ships them
  for (std::uint32_t i = 0; i < std::size(sizes); ++i) {
    const auto [w, h] = sizes[i];
    icons.push_back(encode_webp(test::icon_rgba(w, h, i), w, h, false));
  }
  std::vector<std::string> records;
  StoreBuilder store;
  // 23 records do not divide evenly by 2, 3 or 7, and 64 threads outnumber them, so uneven shares
  // and idle threads are both covered.
  for (std::uint32_t i = 0; i < 23; ++i) {
    const std::string file = numbered("i", i, ".webp");
    records.push_back(record(numbered("s", i), file, i % 2 ? R"("Epic")" : "null"));
    // Five icons are shared in turn: records 0, 5, 10, 15 and 20 use the same bytes under
    // different file names.
    store.icon(file, icons[i % icons.size()]);
  }
  const Vfs vfs = store.items(array_of(records)).build();

  // The single-threaded load is the reference that the other thread counts are compared with, item
  // by item and in order.
  const auto single = load_catalog(vfs, 1);
  ASSERT_TRUE(single) << single.error();
  for (unsigned threads : {2u, 3u, 7u, 64u, 0u}) {
    const auto multi = load_catalog(vfs, threads);
    ASSERT_TRUE(multi) << multi.error();
    ASSERT_EQ(multi->size(), single->size());
    for (std::size_t i = 0; i < single->size(); ++i) {
      const CatalogItem& a = (*single)[i];
      const CatalogItem& b = (*multi)[i];
      EXPECT_EQ(a.record.slug, b.record.slug) << threads;
      EXPECT_EQ(a.record.icon, b.record.icon) << threads;
      EXPECT_EQ(a.icon.width, b.icon.width) << threads;
      EXPECT_EQ(a.icon.height, b.icon.height) << threads;
      EXPECT_EQ(a.icon.pixels, b.icon.pixels) << threads << " item " << i;
      EXPECT_EQ(a.cells_w, b.cells_w) << threads;
      EXPECT_EQ(a.cells_h, b.cells_h) << threads;
      EXPECT_EQ(a.rarity_rank, b.rarity_rank) << threads;
    }
  }
}

}  // namespace
}  // namespace pickwise
