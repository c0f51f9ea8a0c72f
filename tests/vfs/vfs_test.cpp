#include "vfs/vfs.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace pickwise {
namespace {

Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

std::string text(EntryBytes b) { return std::string(b.begin(), b.end()); }

TEST(ParsePack, AcceptsWellFormedPacks) {
  struct Case {
    const char* what;
    Bytes pack;
    std::map<std::string, std::string> expected;
  };
  const Case cases[] = {
      {"four zero bytes", bytes({0, 0, 0, 0}), {}},
      {"count 0 ignores what follows", bytes({0, 0, 0, 0, 9, 9}), {}},
      {"empty name and data", bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {{"", ""}}},
      {"later duplicate wins",
       bytes({2, 0, 0, 0, 1, 0, 'a', 1, 0, 0, 0, 'x', 1, 0, 'a', 2, 0, 0, 0, 'y', 'z'}),
       {{"a", "yz"}}},
      {"trailing bytes ignored", bytes({1, 0, 0, 0, 1, 0, 'n', 1, 0, 0, 0, 'd', 7, 7, 7}), {{"n", "d"}}},
  };
  for (const auto& c : cases) {
    auto vfs = parse_pack(c.pack);
    ASSERT_TRUE(vfs) << c.what;
    std::map<std::string, std::string> got;
    for (const auto& [name, data] : vfs->entries()) got[name] = text(data);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(ParsePack, RejectsMalformedPacks) {
  struct Case {
    const char* what;
    Bytes pack;
  };
  const Case cases[] = {
      {"shorter than the count", bytes({1, 0, 0})},
      {"count 2, one entry", bytes({2, 0, 0, 0, 1, 0, 'a', 1, 0, 0, 0, 'x'})},
      {"name length cut", bytes({1, 0, 0, 0, 5})},
      {"name cut", bytes({1, 0, 0, 0, 5, 0, 'a', 'b'})},
      {"data length cut", bytes({1, 0, 0, 0, 1, 0, 'a', 1, 0})},
      {"data cut", bytes({1, 0, 0, 0, 1, 0, 'a', 3, 0, 0, 0, 'x'})},
      {"huge data length", bytes({1, 0, 0, 0, 1, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 'x'})},
      {"invalid UTF-8 name", bytes({1, 0, 0, 0, 1, 0, 0xFF, 0, 0, 0, 0})},
      {"huge count", bytes({0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_pack(c.pack)) << c.what;
}

TEST(ParsePack, BuildThenParseRoundTrips) {
  const std::map<std::string, Bytes> entries{{"icons/a.webp", bytes({1, 2, 3})}, {"items.json", bytes({'[', ']'})}};
  const Bytes pack = build_pack(entries);
  auto vfs = parse_pack(pack);
  ASSERT_TRUE(vfs);
  EXPECT_EQ(vfs->copy_entries(), entries);

  // In place, the entries are the pack's own bytes, and stay so when the store moves.
  auto viewing = parse_pack_in_place(pack);
  ASSERT_TRUE(viewing);
  const Vfs moved = std::move(*viewing);
  EXPECT_EQ(moved.copy_entries(), entries);
  for (const auto& [name, data] : moved.entries()) {
    EXPECT_GE(data.data(), pack.data()) << name;
    EXPECT_LE(data.data() + data.size(), pack.data() + pack.size()) << name;
  }
  EXPECT_EQ(build_pack(moved.copy_entries()), pack);
  EXPECT_FALSE(parse_pack_in_place(Bytes(pack.begin(), pack.end() - 1)));

  // A store holding its entries keeps them good through a move too.
  Vfs held{std::map<std::string, Bytes>(entries)};
  const Vfs moved_held = std::move(held);
  EXPECT_EQ(moved_held.copy_entries(), entries);
}

TEST(Vfs, ReadsAreCopiesAndNamesAreExact) {
  Vfs vfs({{"icons/a.webp", bytes({1})}});
  auto copy = vfs.read("icons/a.webp");
  ASSERT_TRUE(copy);
  (*copy)[0] = 9;
  EXPECT_EQ((*vfs.read("icons/a.webp"))[0], 1);
  EXPECT_FALSE(vfs.read("icons\\a.webp"));
  EXPECT_FALSE(vfs.read("Icons/a.webp"));
}

TEST(LoadDirectory, NamesFilesByRelativePathFollowingLinkedFolders) {
  namespace fs = std::filesystem;
  testing::ScratchFolder scratch;
  scratch.write("elsewhere/art/a.webp", "A");
  scratch.write("elsewhere/b.png", "B");
  scratch.write("data/items.json", "[]");
  scratch.write("data/info-icons/c.webp", "C");
  fs::create_directory_symlink(scratch.path() / "elsewhere", scratch.path() / "data" / "icons");
  // Links back to folders being walked are not followed again.
  fs::create_directory_symlink(scratch.path() / "data", scratch.path() / "elsewhere" / "art" / "data-again");
  fs::create_directory_symlink("..", scratch.path() / "data" / "info-icons" / "up");

  const auto store = load_directory(scratch.path() / "data");
  ASSERT_TRUE(store);
  std::map<std::string, std::string> found;
  for (const auto& [name, data] : store->entries()) found[name] = text(data);
  const std::map<std::string, std::string> expected{
      {"icons/art/a.webp", "A"}, {"icons/b.png", "B"}, {"info-icons/c.webp", "C"}, {"items.json", "[]"}};
  EXPECT_EQ(found, expected);

  EXPECT_FALSE(load_directory(scratch.path() / "missing"));
}

TEST(Vfs, InstallsOnceAndReadsBeforeAreAbsent) {
  // The only test touching the process-wide store.
  EXPECT_FALSE(read_entry("x"));
  EXPECT_EQ(installed_vfs(), nullptr);
  EXPECT_TRUE(install_vfs(Vfs({{"x", bytes({1})}})));
  EXPECT_FALSE(install_vfs(Vfs({{"x", bytes({2})}})));
  auto x = read_entry("x");
  ASSERT_TRUE(x);
  EXPECT_EQ(*x, bytes({1}));
  EXPECT_FALSE(read_entry("y"));
}

// The directory form (and so every pack built from a folder) leaves dot-files and dot-folders out.
TEST(LoadDirectory, LeavesDotFilesOut) {
  testing::ScratchFolder folder;
  folder.write("items.json", "[]");
  folder.write("icons/a.webp", "A");
  folder.write(".stamp", "");
  folder.write("icons/.DS_Store", "x");
  folder.write(".git/config", "x");
  folder.write("icons/.cache/b.webp", "B");
  const auto store = load_directory(folder.path());
  ASSERT_TRUE(store);
  std::vector<std::string> names;
  for (const auto& [name, data] : store->entries()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"icons/a.webp", "items.json"}));
}

}  // namespace
}  // namespace pickwise
