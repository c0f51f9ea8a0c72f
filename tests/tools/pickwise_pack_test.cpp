// The data maintainers' pack tool, run as a command on the build's sample data.
#include <gtest/gtest.h>

#include "common/png_write.h"
#include "support/run_command.h"
#include "support/scratch_folder.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

const std::string kTool = std::string(PICKWISE_BIN_DIR) + "/pickwise-pack";

class PickwisePack : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;

  testing::CommandResult run(const std::string& args) { return testing::run_command(kTool + " " + args, scratch.path()); }

  // The sample as a pack, with one change applied to its entries.
  std::string sample_pack_with(const std::function<void(std::map<std::string, Bytes>&)>& change) {
    auto store = load_directory(PICKWISE_SAMPLE_DIR);
    EXPECT_TRUE(store);
    auto entries = store->copy_entries();
    change(entries);
    const auto path = scratch.path() / "data.pak";
    EXPECT_TRUE(write_file(path, build_pack(entries)));
    return path.string();
  }
};

TEST_F(PickwisePack, BuildListAndCheckTheSample) {
  const auto pak = (scratch.path() / "sample.pak").string();
  auto built = run("build " PICKWISE_SAMPLE_DIR " " + pak);
  ASSERT_EQ(built.exit_code, 0) << built.err;

  auto listed = run("list " + pak);
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_NE(listed.out.find("  items.json\n"), std::string::npos);
  EXPECT_NE(listed.out.find("  collection-sets.json\n"), std::string::npos);

  auto pack = read_file(pak);
  ASSERT_TRUE(pack);
  auto parsed = parse_pack(*pack);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->copy_entries(), load_directory(PICKWISE_SAMPLE_DIR)->copy_entries());
  EXPECT_EQ(parsed->entries().count(".stamp"), 0u) << "the sample's build marker is no game data";

  auto checked = run("check " + pak);
  ASSERT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_EQ(checked.err, "");
  for (const char* line : {"objets : ", "  emprise : 1x1 ", "  rareté : Common ", "ensembles : ",
                           "objets suivis : ", "(source : collection-sets.json", "information : 7 sections",
                           "chargement : "}) {
    EXPECT_NE(checked.out.find(line), std::string::npos) << line << "\n" << checked.out;
  }
}

TEST_F(PickwisePack, CheckReadsTheUserFilesOfTheDataRoot) {
  scratch.write("root/collections.json", R"({"items": ["a", "b"]})");
  scratch.write("root/settings.json", R"({"hotkeys": {"pick": [2, 80], "toggle": [6, 72], "quit": [6, 81]}, "filter": ["BLame"]})");
  auto checked = run("check " PICKWISE_SAMPLE_DIR " --data-root " + (scratch.path() / "root").string());
  ASSERT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_NE(checked.out.find("objets suivis : 2 (source : collections.json"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("pick Ctrl+P"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("filtre : BLame"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("(fichier)"), std::string::npos) << checked.out;
}

TEST_F(PickwisePack, CheckPrintsTheProgramsMessages) {
  struct Case {
    const char* what;
    std::function<void(std::map<std::string, Bytes>&)> change;
    std::string expected_start;
  };
  std::string removed_icon;
  const Case cases[] = {
      {"icon removed",
       [&](auto& entries) {
         auto it = entries.lower_bound("icons/");
         removed_icon = it->first;
         entries.erase(it);
       },
       "error: icons/"},
      {"broken items.json", [](auto& entries) { entries["items.json"] = Bytes{'[', '\n', '{', '"', 's', '"'}; },
       "error: items.json: line 2, column "},
      {"no items.json", [](auto& entries) { entries.erase("items.json"); }, "error: items.json introuvable\n"},
      {"broken collection sets", [](auto& entries) { entries["collection-sets.json"] = Bytes{'{'}; },
       "error: collection-sets.json: line 1, column "},
  };
  for (const auto& c : cases) {
    const auto pak = sample_pack_with(c.change);
    auto checked = run("check " + pak);
    EXPECT_EQ(checked.exit_code, 1) << c.what;
    EXPECT_EQ(checked.err.rfind(c.expected_start, 0), 0u) << c.what << ": " << checked.err;
    EXPECT_EQ(checked.out, "") << c.what;
  }
  ASSERT_FALSE(removed_icon.empty());
  const auto pak = sample_pack_with([&](auto& entries) { entries.erase(removed_icon); });
  EXPECT_EQ(run("check " + pak).err, "error: " + removed_icon + " introuvable\n");
}

TEST_F(PickwisePack, RejectsDamagedPacksAndBadArguments) {
  scratch.write("damaged.pak", std::string("\x02\x00\x00\x00", 4));
  auto damaged = run("check " + (scratch.path() / "damaged.pak").string());
  EXPECT_EQ(damaged.exit_code, 1);
  EXPECT_EQ(damaged.err, "error: données endommagées\n");

  auto missing = run("check " + (scratch.path() / "missing.pak").string());
  EXPECT_EQ(missing.exit_code, 1);

  auto usage = run("frobnicate");
  EXPECT_EQ(usage.exit_code, 2);
  EXPECT_NE(usage.err.find("usage: pickwise-pack"), std::string::npos);
}

// The Windows build's pack step: data that does not load fails it with the program's message and
// leaves no pack behind; good data gives the pack.
TEST_F(PickwisePack, BuildStepRefusesDataThatDoesNotLoad) {
  const auto pack_step = [&](const std::string& data_dir) {
    return testing::run_command(std::string(PICKWISE_CMAKE) + " -DPACK_TOOL=" + kTool + " -DDATA_DIR=" + data_dir +
               " -DOUTPUT=" + (scratch.path() / "data.pak").string() + " -P " PICKWISE_SOURCE_DIR "/cmake/PackData.cmake",
                                scratch.path());
  };
  scratch.write("broken/items.json",
                R"([{"slug":"lame","name":"Lame","rarity":"Epic","type":"Collectible","icon":"lame.webp"}])");
  auto refused = pack_step((scratch.path() / "broken").string());
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("icons/lame.webp introuvable"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data.pak"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data.pak.unchecked"));

  auto packed = pack_step(PICKWISE_SAMPLE_DIR);
  ASSERT_EQ(packed.exit_code, 0) << packed.err;
  const auto pack = read_file(scratch.path() / "data.pak");
  ASSERT_TRUE(pack);
  EXPECT_TRUE(parse_pack(*pack));
}

}  // namespace
}  // namespace pickwise
