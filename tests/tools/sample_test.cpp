// The generated sample data folder: what the other tests, the benchmarks and the
// demos rely on, and that a second run writes the same bytes.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSample = PICKWISE_SAMPLE_DIR;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Json read_json(const fs::path& path) { return Json::parse(read_text(path)); }

// The members of an item record, object or positional form.
struct Item {
  std::string slug, icon, type;
  bool type_null = false;
  int rank = 5;
};

int rarity_rank(const Json& rarity) {
  static const char* const words[] = {"Common", "Uncommon", "Epic", "Legendary", "Exotic"};
  for (int i = 0; i < 5; ++i) {
    if (rarity.is_string() && rarity.get<std::string>() == words[i]) return i;
  }
  return 5;
}

Item item_of(const Json& record) {
  Item item;
  const bool positional = record.is_array();
  const Json none;
  const Json& slug = positional ? record.at(0) : record.at("slug");
  const Json& rarity = positional ? record.at(2) : record.value("rarity", none);
  const Json& type = positional ? record.at(3) : record.value("type", none);
  const Json& icon = positional ? record.at(4) : record.at("icon");
  item.slug = slug.get<std::string>();
  item.icon = icon.get<std::string>();
  item.rank = rarity_rank(rarity);
  item.type_null = type.is_null();
  if (type.is_string()) item.type = type.get<std::string>();
  return item;
}

std::string stem_of(const std::string& icon) { return icon.substr(0, icon.size() - 5); }

// Tier letter and the set name's first word, as the collection code is made.
std::string code_of(const Json& set) {
  const std::string tier = set.at("tier");
  const std::string name = set.at("set");
  std::istringstream words(name);
  std::string first;
  words >> first;
  return tier.substr(0, 1) + (first.empty() ? "?" : first);
}

class SampleData : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::vector<Item> items = [] {
      std::vector<Item> out;
      for (const Json& record : read_json(kSample / "items.json")) out.push_back(item_of(record));
      return out;
    }();
    items_ = &items;
  }
  const std::vector<Item>* items_ = nullptr;
};

TEST_F(SampleData, ItemsCoverRaritiesTypesAndRecordForms) {
  const Json items = read_json(kSample / "items.json");
  ASSERT_GE(items_->size(), 1500u);
  std::set<int> ranks;
  std::set<std::string> slugs;
  int positional = 0, collectible = 0, null_type = 0, duplicate_slugs = 0;
  for (const Json& record : items) positional += record.is_array();
  for (const Item& item : *items_) {
    ranks.insert(item.rank);
    collectible += item.type == "Collectible";
    null_type += item.type_null;
    duplicate_slugs += !slugs.insert(item.slug).second;
  }
  EXPECT_EQ(ranks, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_GT(positional, 0);
  EXPECT_GT(collectible, 100);
  EXPECT_GT(null_type, 0);
  EXPECT_GE(duplicate_slugs, 1);
}

TEST_F(SampleData, EveryIconExistsAtAGameSize) {
  std::map<std::pair<int, int>, int> sizes;
  std::set<std::string> stems;
  for (const Item& item : *items_) {
    EXPECT_TRUE(stems.insert(stem_of(item.icon)).second) << item.icon;
    const std::string bytes = read_text(kSample / "icons" / item.icon);
    int w = 0, h = 0;
    ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h)) << item.icon;
    ++sizes[{w, h}];
  }
  auto count = [&](int w, int h) { return sizes[std::make_pair(w, h)]; };
  EXPECT_EQ(sizes.size(), 4u);
  for (const auto& [w, h] : {std::pair{124, 124}, {124, 248}, {248, 124}, {248, 248}}) {
    EXPECT_GT(count(w, h), 50) << w << "x" << h;
  }
  EXPECT_GT(count(124, 124), static_cast<int>(items_->size() / 2));
}

TEST_F(SampleData, IconsAreOpaqueObjectsOnTransparentGround) {
  for (std::size_t i = 0; i < items_->size(); i += 97) {
    const std::string bytes = read_text(kSample / "icons" / (*items_)[i].icon);
    int w = 0, h = 0;
    std::uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h);
    ASSERT_NE(rgba, nullptr);
    int clear = 0, opaque = 0;
    for (int p = 0; p < w * h; ++p) {
      clear += rgba[p * 4 + 3] == 0;
      opaque += rgba[p * 4 + 3] == 255;
    }
    EXPECT_EQ(rgba[3], 0) << "top-left corner of " << (*items_)[i].icon;
    EXPECT_GT(clear, w * h / 10);
    EXPECT_GT(opaque, w * h / 12);
    WebPFree(rgba);
  }
}

TEST_F(SampleData, CollectionSetsSpanTiersFootprintsAndOddEntries) {
  const Json sets = read_json(kSample / "collection-sets.json");
  ASSERT_GE(sets.size(), 40u);
  std::map<std::string, const Item*> by_stem;
  for (const Item& item : *items_) by_stem[stem_of(item.icon)] = &item;
  std::set<std::string> tiers;
  std::set<std::pair<int, int>> footprints;
  std::map<std::string, int> codes, sets_of_id;
  int leading_spaces = 0, unknown_ids = 0, collectible = 0, other = 0;
  for (const Json& set : sets) {
    tiers.insert(set.at("tier").get<std::string>());
    ++codes[code_of(set)];
    leading_spaces += set.at("set").get<std::string>().rfind("  ", 0) == 0;
    std::set<std::string> ids;
    for (const Json& entry : set.at("items")) {
      const std::string id = entry.at("id");
      EXPECT_TRUE(entry.at("count").is_number_unsigned());
      if (!ids.insert(id).second) continue;
      ++sets_of_id[id];
      const auto it = by_stem.find(id);
      if (it == by_stem.end()) {
        ++unknown_ids;
        continue;
      }
      (it->second->type == "Collectible" ? collectible : other) += 1;
      const std::string bytes = read_text(kSample / "icons" / (id + ".webp"));
      int w = 0, h = 0;
      if (WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h)) {
        footprints.insert({w / 124, h / 124});
      }
    }
  }
  EXPECT_EQ(tiers, (std::set<std::string>{"Additionnelle", "Basique", "Spéciale", "Unique"}));
  int shared_codes = 0;
  for (const auto& [code, n] : codes) shared_codes += n > 1;
  EXPECT_EQ(shared_codes, 1) << "one deliberate pair of sets shares a code";
  EXPECT_EQ(codes.count("UCouronne"), 1u);
  EXPECT_EQ(leading_spaces, 1);
  EXPECT_EQ(footprints.size(), 4u);
  EXPECT_GT(unknown_ids, 0);
  EXPECT_GT(collectible, other);
  EXPECT_GT(other, 0);
  int shared = 0;
  for (const auto& [id, n] : sets_of_id) shared += n > 1;
  EXPECT_GT(shared, 5);
}

void collect_icon_names(const Json& node, std::set<std::string>& names) {
  if (node.is_object()) {
    for (const char* key : {"icon", "img"}) {
      if (node.contains(key) && node.at(key).is_string()) names.insert(node.at(key).get<std::string>());
    }
  }
  if (node.is_object() || node.is_array()) {
    for (const Json& child : node) collect_icon_names(child, names);
  }
}

TEST_F(SampleData, InformationContentHasEveryBlockKindAndItsIcons) {
  const Json info = read_json(kSample / "info.json");
  ASSERT_GE(info.at("sections").size(), 6u);
  EXPECT_TRUE(info.at("fetched").is_string());
  std::set<std::string> kinds, rarities;
  int grouped = 0, ungrouped = 0, with_icon = 0, without_icon = 0;
  for (const Json& section : info.at("sections")) {
    for (const Json& page : section.at("pages")) {
      (page.value("group", std::string()).empty() ? ungrouped : grouped) += 1;
      (page.value("icon", Json()).is_string() ? with_icon : without_icon) += 1;
      for (const Json& block : page.at("blocks")) {
        const std::string k = block.at("k"), t = block.at("t");
        kinds.insert(k == "h" || k == "s" || k == "li" || k == "kv" || k == "p" ? k : "other");
        if (t.rfind("Rareté:", 0) == 0) rarities.insert(t.substr(std::string("Rareté:").size()));
      }
    }
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"h", "s", "li", "kv", "p", "other"}));
  for (const char* r : {" Commun", " Peu commun", " Épique", " Légendaire", " Exotique"}) {
    EXPECT_EQ(rarities.count(r), 1u) << r;
  }
  EXPECT_GT(grouped, 0);
  EXPECT_GT(ungrouped, 0);
  EXPECT_GT(with_icon, 0);
  EXPECT_GT(without_icon, 0);
  std::set<std::string> names;
  collect_icon_names(info, names);
  EXPECT_GE(names.size(), 24u);
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::is_regular_file(kSample / "info-icons" / (name + ".webp"))) << name;
  }
}

std::map<std::string, std::string> folder_bytes(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == ".stamp") continue;
    files[fs::relative(entry.path(), dir).generic_string()] = read_text(entry.path());
  }
  return files;
}

TEST(SampleGenerator, SecondRunWritesTheSameBytes) {
  // Named after the build, so that two build trees on one machine keep apart.
  const fs::path out = fs::temp_directory_path() /
                       ("pickwise-sample-test-" + std::to_string(std::hash<std::string>{}(kSample.string())));
  fs::remove_all(out);
  fs::create_directories(out / "icons");
  std::ofstream(out / "icons" / "stale.webp") << "left by an older run";
  std::ofstream(out / "keep.txt") << "not ours";
  std::string command = "\"";
  command += (fs::path(PICKWISE_BIN_DIR) / "pickwise-sample").string();
  command += "\" \"" + out.string() + "\" > \"" + out.string() + ".log\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_FALSE(fs::exists(out / "icons" / "stale.webp"));
  EXPECT_TRUE(fs::exists(out / "keep.txt"));
  fs::remove(out / "keep.txt");
  const auto built = folder_bytes(kSample);
  const auto again = folder_bytes(out);
  EXPECT_EQ(built.size(), again.size());
  int different = 0;
  for (const auto& [name, bytes] : built) {
    const auto it = again.find(name);
    if (it == again.end() || it->second != bytes) ++different;
  }
  EXPECT_EQ(different, 0);
  fs::remove_all(out);
  fs::remove(out.string() + ".log");
}

}  // namespace
