/*
 * Checks how the hotkeys and the collection filter are written to settings.json, read back and
 * protected from loss. read_settings_file returns nothing for a file it can't use, and
 * load_settings turns that into the defaults. save_settings writes the form made by settings_text
 * through a temporary file, and first moves a damaged file to settings.json.bad. Each SettingsFile
 * test works on real files in its own scratch folder.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include "support/failing_allocations.h"
#include "support/scratch_folder.h"
#include "text/text_file.h"

namespace pickwise {
namespace {

// data_dir is <root>/data, which is never created; settings.json sits in <root>.
class SettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path data_dir() const { return root_.path() / "data"; }
  void file(std::string_view text) const { root_.write("settings.json", text); }

  testing::ScratchFolder root_;
};

// The exact text saved for the default hotkeys with no filter. The vk numbers 67, 72, 81 and 73
// are the letters C, H, Q and I, and the empty filter stays on one line.
constexpr const char* kDefaultText = R"({
  "hotkeys": {
    "pick": {
      "mods": 6,
      "vk": 67
    },
    "toggle": {
      "mods": 6,
      "vk": 72
    },
    "quit": {
      "mods": 6,
      "vk": 81
    },
    "guide": {
      "mods": 6,
      "vk": 73
    }
  },
  "filter": []
})";

// Pins the layout to the byte: two-space indentation, fixed member order and no newline at the
// end. Quotes and backslashes are escaped, while "é" is written as it is. The value 4294967295 is
// the largest that 32 unsigned bits hold.
TEST(SettingsText, ExactPrettyForm) {
  const Hotkeys keys{{2, 80}, {0, 0}, {1, 4294967295u}, {8, 9}};
  EXPECT_EQ(settings_text(keys, {"BLame", "Spé\"ciale\\"}), R"({
  "hotkeys": {
    "pick": {
      "mods": 2,
      "vk": 80
    },
    "toggle": {
      "mods": 0,
      "vk": 0
    },
    "quit": {
      "mods": 1,
      "vk": 4294967295
    },
    "guide": {
      "mods": 8,
      "vk": 9
    }
  },
  "filter": [
    "BLame",
    "Spé\"ciale\\"
  ]
})");
}

// A first start: Ctrl+Shift+C, H, Q and I, every collection shown.
TEST_F(SettingsFile, MissingFileGivesDefaults) {
  // Only the lower-level reader shows that there was no file; load_settings hides it behind the
  // defaults.
  EXPECT_EQ(read_settings_file(data_dir()), std::nullopt);
  EXPECT_EQ(load_settings(data_dir()), (AppSettings{{{6, 'C'}, {6, 'H'}, {6, 'Q'}, {6, 'I'}}, {}}));
}

// Objects and positional arrays can be nested in each other. Hotkeys come in the order pick,
// toggle, quit, guide, each as mods then vk. A file without guide is still valid and gets {6, 73},
// the default Ctrl+Shift+I, and one without filter gets an empty list. Unknown members such as
// "version" are skipped.
TEST_F(SettingsFile, ReadsObjectAndPositionalForms) {
  struct Case {
    const char* text;
    AppSettings expected;
  };
  const Case cases[] = {
      {R"({"hotkeys": {"pick": {"mods": 2, "vk": 80}, "toggle": {"mods": 6, "vk": 72}, "quit": {"mods": 6, "vk": 81}}})",
       {{{2, 80}, {6, 72}, {6, 81}, {6, 73}}, {}}},
      {R"({"version": 3, "filter": ["BLame", "SÉté"], "hotkeys": {"guide": [1, 2], "quit": [0, 0], "toggle": [4, 5],
          "pick": {"vk": 7, "mods": 8, "name": "x"}}})",
       {{{8, 7}, {4, 5}, {0, 0}, {1, 2}}, {"BLame", "SÉté"}}},
      {R"([[[2, 80], [6, 72], [6, 81]]])", {{{2, 80}, {6, 72}, {6, 81}, {6, 73}}, {}}},
      {R"([[[2, 80], [6, 72], [6, 81], [0, 0]], ["UCouronne"]])", {{{2, 80}, {6, 72}, {6, 81}, {0, 0}}, {"UCouronne"}}},
      {"\n{\"hotkeys\": [[1, 1], [2, 2], [3, 3]], \"filter\": []}  \r\n", {{{1, 1}, {2, 2}, {3, 3}, {6, 73}}, {}}},
  };
  for (const auto& c : cases) {
    file(c.text);
    const auto read = read_settings_file(data_dir());
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(*read, c.expected) << c.text;
    EXPECT_EQ(load_settings(data_dir()), c.expected) << c.text;
  }
}

TEST_F(SettingsFile, DamagedFileFallsBackToDefaultsAsAWhole) {
  // Many rows hold a valid pick of 2 and 80, which differs from the default, so keeping the good
  // part of a damaged file would show up as a mismatch. Numbers must be whole and fit 32 unsigned
  // bits: 4294967296 is one too many.
  const char* texts[] = {
      R"({"hotkeys": {"pick": {"mods": 2, "vk": 80}, "toggle": {"mods": 6, "vk": 72}}})",  // no quit
      R"({"hotkeys": {"pick": {"mods": -1, "vk": 80}, "toggle": [6, 72], "quit": [6, 81]}})",
      R"({"hotkeys": {"pick": {"mods": 6.5, "vk": 80}, "toggle": [6, 72], "quit": [6, 81]}})",
      R"({"hotkeys": {"pick": {"mods": 2, "vk": 4294967296}, "toggle": [6, 72], "quit": [6, 81]}})",
      R"({"hotkeys": {"pick": {"mods": "2", "vk": 80}, "toggle": [6, 72], "quit": [6, 81]}})",
      R"({"hotkeys": {"pick": [2, 80], "toggle": [6, 72], "quit": [6, 81]}} {})",  // a second value
      R"({"hotkeys": {"pick": [2, 80], "toggle": [6, 72], "quit": [6, 81]}, "filter": [1]})",
      R"({"hotkeys": {"pick": [2, 80], "toggle": [6, 72], "quit": [6, 81]}, "filter": null})",
      R"({"hotkeys": {"pick": [2, 80], "pick": [2, 80], "toggle": [6, 72], "quit": [6, 81]}})",
      R"([[[2, 80], [6, 72], [6, 81], [0, 0], [1, 1]]])",  // an extra hotkey
      R"([[[2, 80], [6, 72], [6]]])",
      R"({"filter": []})",
      "",
      "{\"hotkeys\": [[2, 80], [6, 72], [6, 81]], \"filter\": [\"\xE9\"]}",  // Latin-1, not UTF-8
  };
  for (const char* text : texts) {
    file(text);
    EXPECT_EQ(read_settings_file(data_dir()), std::nullopt) << text;
    EXPECT_EQ(load_settings(data_dir()), default_settings()) << text;
    // Loading never repairs or moves the file; setting it aside is left to the next save.
    EXPECT_EQ(root_.read("settings.json"), text);  // left untouched
  }
}

TEST_F(SettingsFile, SaveWritesExactTextAndReadsBack) {
  // This file is valid, so the save replaces it entirely and its unknown "version" member is lost.
  file("{\"hotkeys\": [[1, 1], [2, 2], [3, 3]], \"version\": 2}");
  save_settings(data_dir(), default_settings().hotkeys, {});
  EXPECT_EQ(root_.read("settings.json"), kDefaultText);

  const Hotkeys keys{{2, 80}, {6, 72}, {6, 81}, {0, 0}};
  const std::vector<std::string> filter{"BLame", "SÉté"};
  save_settings(data_dir(), keys, filter);
  // The hotkeys and filter must survive a full round trip, including a guide of {0, 0}, which is a
  // stored value and must not be replaced by the default.
  EXPECT_EQ(root_.read("settings.json"), settings_text(keys, filter));
  EXPECT_EQ(load_settings(data_dir()), (AppSettings{keys, filter}));

  // Only settings.json remains: the temporary file was renamed over it.
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::filesystem::path>{"settings.json"});
}

// A settings file padded with white space to a given size: valid but for its size.
std::string padded_settings(std::size_t size) {
  std::string text = R"({"hotkeys": [[2, 80], [6, 72], [6, 81]]})";
  // The size must be at least the length of the text, as resize would otherwise cut the JSON
  // short.
  text.resize(size, ' ');
  return text;
}

// The limit is inclusive: a file of exactly kMaxUserFileBytes loads, and one more byte makes it
// unreadable.
TEST_F(SettingsFile, FileOverSixteenMebibytesIsUnreadable) {
  file(padded_settings(kMaxUserFileBytes));
  EXPECT_EQ(load_settings(data_dir()).hotkeys.pick, (Hotkey{2, 80}));
  file(padded_settings(kMaxUserFileBytes + 1));
  EXPECT_EQ(read_settings_file(data_dir()), std::nullopt);
  EXPECT_EQ(load_settings(data_dir()), default_settings());
}

TEST_F(SettingsFile, AllocationFailureWhileLoadingGivesDefaults) {
  // Big enough for its text (read) or its tree (parse) to ask for more than the limit.
  std::string long_note = R"({"hotkeys": [[2, 80], [6, 72], [6, 81]], "note": ")" + std::string(1 << 20, 'x') + "\"}";
  // About 40,000 bytes of text, which fits in the 262,144 allowed below, so the failure comes
  // while the tree is built. The note of 1 MiB above is already too big as text.
  std::string many_values = R"({"hotkeys": [[2, 80], [6, 72], [6, 81]], "note": [0)";
  for (int i = 0; i < 20000; ++i) many_values += ",0";
  many_values += "]}";
  for (const std::string& text : {long_note, many_values}) {
    file(text);
    // Loading once without the limit proves that the file is valid, so the defaults seen
    // afterwards can only come from the failed allocation.
    ASSERT_EQ(load_settings(data_dir()).hotkeys.pick, (Hotkey{2, 80}));
    // Declared inside the loop so that it is destroyed before the next round writes its file.
    const testing::FailingAllocations out_of_memory(256 << 10);
    EXPECT_EQ(load_settings(data_dir()), default_settings());
  }
}

// A damaged settings.json is the player's own text: the first save keeps it aside.
TEST_F(SettingsFile, SaveKeepsAnUnreadableFileAsBad) {
  const Hotkeys keys{{2, 80}, {6, 72}, {6, 81}, {0, 0}};
  const std::string valid = settings_text(keys, {"BLame"});
  struct Case {
    const char* what;
    std::string before;
    std::string kept;  // settings.json.bad afterwards
  };
  // A file counts as damaged exactly when it can't be loaded. The one with an extra member loads,
  // so it is overwritten without a copy.
  const Case cases[] = {
      {"no file", "", "<absent>"},
      {"valid file, extra members", R"({"hotkeys": [[1, 1], [2, 2], [3, 3]], "version": 2})", "<absent>"},
      {"syntax error", R"({"hotkeys": [[1, 1], [2, 2], [3, 3],]})", R"({"hotkeys": [[1, 1], [2, 2], [3, 3],]})"},
      {"missing member", R"({"hotkeys": [[1, 1], [2, 2]]})", R"({"hotkeys": [[1, 1], [2, 2]]})"},
      {"not UTF-8", "{\"hotkeys\": [[1, 1], [2, 2], [3, 3]], \"filter\": [\"\xE9\"]}",
       "{\"hotkeys\": [[1, 1], [2, 2], [3, 3]], \"filter\": [\"\xE9\"]}"},
      {"too large", padded_settings(kMaxUserFileBytes + 1), padded_settings(kMaxUserFileBytes + 1)},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(root_.path() / "settings.json.bad");
    // The older copy shows whether the save touched settings.json.bad: it must survive when there
    // is nothing to keep, and be replaced when there is.
    root_.write("settings.json.bad", "an older one");
    // Removes what the previous round saved; otherwise the "no file" row would start with a valid
    // file.
    std::filesystem::remove(root_.path() / "settings.json");
    if (!c.before.empty()) file(c.before);
    save_settings(data_dir(), keys, {"BLame"});
    EXPECT_EQ(root_.read("settings.json"), valid) << c.what;
    EXPECT_EQ(root_.read("settings.json.bad"), c.kept == "<absent>" ? "an older one" : c.kept) << c.what;
    // The next save goes over our own file: the kept one stays.
    save_settings(data_dir(), default_settings().hotkeys, {});
    EXPECT_EQ(root_.read("settings.json"), kDefaultText) << c.what;
    EXPECT_EQ(root_.read("settings.json.bad"), c.kept == "<absent>" ? "an older one" : c.kept) << c.what;
  }
}

TEST_F(SettingsFile, NothingIsWrittenWhenTheDamagedFileCannotBeKept) {
  file("{damaged");
  // A folder with something in it can't be replaced by renaming a file over it, so setting the
  // damaged file aside fails. The save must then stop before writing, or the player's text would
  // be lost.
  std::filesystem::create_directories(root_.path() / "settings.json.bad" / "in-the-way");
  save_settings(data_dir(), default_settings().hotkeys, {});
  EXPECT_EQ(root_.read("settings.json"), "{damaged");
  EXPECT_FALSE(std::filesystem::exists(root_.path() / "settings.json.tmp"));
}

TEST_F(SettingsFile, SaveFailuresAreSilent) {
  // A data root that does not exist is not created.
  const auto missing_root = root_.path() / "missing";
  // The call must return normally although nothing can be saved.
  save_settings(missing_root / "data", default_settings().hotkeys, {});
  EXPECT_FALSE(std::filesystem::exists(missing_root));

  // A folder where the file should be: the rename fails and the temporary goes away.
  std::filesystem::create_directory(root_.path() / "settings.json");
  save_settings(data_dir(), default_settings().hotkeys, {});
  // The folder stays in place, so it isn't moved to settings.json.bad as a damaged file would be.
  EXPECT_TRUE(std::filesystem::is_directory(root_.path() / "settings.json"));
  EXPECT_FALSE(std::filesystem::exists(root_.path() / "settings.json.tmp"));
}

TEST(SettingsPath, DataRootIsTheDataDirectorysParent) {
  EXPECT_EQ(settings_path(std::filesystem::path("root") / "data"), std::filesystem::path("root") / "settings.json");
  // A bare "data" has an empty parent path, so the result has to stay relative and not turn into a
  // path from the file system root.
  EXPECT_EQ(settings_path("data"), std::filesystem::path("settings.json"));
}

}  // namespace
}  // namespace pickwise
