/*
 * Runs startup against an in-memory platform and checks what the player, the console and the
 * overlay would each get. A test sets the fake's inputs (environment, executable path, mutex
 * outcome, existing paths), calls run_startup or locate_data_root, then reads what the fake
 * recorded: attempts, sleeps, boxes, created folders and stderr text. OverlaySpy takes the
 * overlay's place at the end of the path, so an empty handover means startup ended before reaching
 * it. The fake counts and appends without resetting, so each run needs a fresh one. The
 * broken-collections test also writes a real folder on disk.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "common/png_write.h"
#include "vfs/vfs.h"

namespace pickwise {
namespace {

namespace fs = std::filesystem;

// The first group of fields holds inputs to set before the run, the second holds records to read
// after it. The defaults describe a first instance with no arguments, no environment variables and
// no existing paths.
class FakePlatform : public StartupPlatform {
 public:
  bool arguments = false;
  std::map<std::string, EnvVar> environment;
  // The LocateDataRoot cases count on this depth: /games/pickwise and /games, where they place
  // markers, are parents of this folder.
  std::optional<fs::path> exe = fs::path("/games/pickwise/bin/Pickwise.exe");
  int attempts_until_acquired = 1;  // 0: never
  // Wins over attempts_until_acquired, because try_single_instance tests it first.
  bool mutex_fails = false;
  std::set<fs::path> existing;
  bool creation_succeeds = true;

  int attempts = 0;
  std::vector<std::uint32_t> sleeps;
  std::vector<std::tuple<std::string, std::string, MessageBoxKind>> boxes;
  std::vector<fs::path> created;
  std::string stderr_text;
  std::optional<Vfs> store;

  // With valid false the variable is present but its value is unusable, which is a different state
  // from not being set at all.
  void set_env(const std::string& name, fs::path value, bool valid = true) {
    environment[name] = EnvVar{true, valid, std::move(value)};
  }

  bool has_arguments() override { return arguments; }
  EnvVar env(std::string_view name) override {
    auto it = environment.find(std::string(name));
    // An unset variable gives a default EnvVar. That must stay distinct from a variable set to an
    // empty path: an empty KELDAR_HOME still decides the data root.
    return it == environment.end() ? EnvVar{} : it->second;
  }
  std::optional<fs::path> executable_path() override { return exe; }
  MutexAttempt try_single_instance() override {
    ++attempts;
    if (mutex_fails) return MutexAttempt::failed;
    // With 5, attempts 1 to 4 report already_running and the fifth acquires. Zero needs its own
    // test, since attempts >= 0 would hold at once and "never" would become "immediately".
    return attempts_until_acquired != 0 && attempts >= attempts_until_acquired ? MutexAttempt::acquired
                                                                              : MutexAttempt::already_running;
  }
  void message_box(std::string_view text, std::string_view caption, MessageBoxKind kind) override {
    boxes.emplace_back(std::string(text), std::string(caption), kind);
  }
  // Only logs the delay, so a run of thirty attempts takes no real time.
  void sleep_ms(std::uint32_t ms) override { sleeps.push_back(ms); }
  bool exists(const fs::path& path) override { return existing.count(path) != 0; }
  bool create_directories(const fs::path& path) override {
    // Recorded before the outcome is given, so a refused creation is listed too.
    created.push_back(path);
    return creation_succeeds;
  }
  void write_stderr(std::string_view text) override { stderr_text += text; }
  const Vfs& install_store(Vfs vfs) override {
    // The first store is kept and a later one is dropped, so a reference already handed out stays
    // good. It points into this object, which must therefore outlive its users.
    if (!store) store = std::move(vfs);
    return *store;
  }
};

Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes icon_png() {
  RgbaImage icon{124, 124, std::vector<std::uint8_t>(124 * 124 * 4, 200)};
  return *encode_png(icon);
}

// The record's icon name has to match the entry under icons/, or the catalog would not load. One
// record is enough for the tests to expect a catalog of size 1.
Bytes good_pack() {
  return build_pack({
      {"items.json", text_bytes(R"([{"slug":"lame","name":"Lame","rarity":"Epic","type":"Collectible","icon":"lame.png"}])")},
      {"icons/lame.png", icon_png()},
  });
}

struct OverlaySpy {
  std::optional<StartupHandover> handover;
  std::optional<std::string> error_to_return;
  // The runner holds a pointer to this spy, so the spy must stay in place until run_startup
  // returns. Returning nullopt stands for an overlay that ended normally, a string for one that
  // failed.
  OverlayRunner runner() {
    return [this](StartupHandover h) {
      handover = std::move(h);
      return error_to_return;
    };
  }
};

TEST(Startup, NormalRunHandsEverythingToTheOverlay) {
  FakePlatform platform;
  // A root that does not exist keeps any user files of the test machine out of the run.
  platform.set_env("KELDAR_HOME", "/nonexistent-pickwise-root");
  OverlaySpy overlay;
  EXPECT_EQ(run_startup(platform, good_pack(), overlay.runner()), 0);
  EXPECT_EQ(platform.stderr_text, "");
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(platform.attempts, 1);
  ASSERT_TRUE(overlay.handover);
  EXPECT_EQ(overlay.handover->catalog.size(), 1u);
  EXPECT_EQ(overlay.handover->layouts[0].name, "container");
  EXPECT_EQ(overlay.handover->layouts[1].name, "bag");
  EXPECT_EQ(overlay.handover->data_dir, fs::path("/nonexistent-pickwise-root") / "data");
  // No collection sets in the pack: Collectible items are followed without codes.
  EXPECT_EQ(overlay.handover->tags, (ItemTags{{"lame", ""}}));
}

// Every fatal failure but the usage error is also shown in an error box (a player starting
// the program from Explorer has no console), unless KELDAR_NO_BOX is set.
TEST(Startup, ReportsEachFailureAsWritten) {
  struct Case {
    const char* what;
    bool arguments;
    Bytes pack;
    bool no_box;
    std::optional<std::string> overlay_error;
    std::string expected_message;
    bool boxed;
    bool overlay_runs;
  };
  const Bytes damaged{2, 0, 0, 0};
  // A readable pack that lacks items.json, so the failure comes from the catalog and not from the
  // pack itself.
  const Bytes no_items = build_pack({{"icons/lame.png", icon_png()}});
  const std::string monitor = "Failed to find the specified monitor.";
  const Case cases[] = {
      {"argument", true, good_pack(), false, std::nullopt, std::string(kUsageText), false, false},
      {"argument with a damaged pack", true, damaged, false, std::nullopt, "données endommagées", true, false},
      {"damaged pack", false, damaged, false, std::nullopt, "données endommagées", true, false},
      {"damaged pack, no box", false, damaged, true, std::nullopt, "données endommagées", false, false},
      {"no items.json", false, no_items, false, std::nullopt, "items.json introuvable", true, false},
      {"no items.json, no box", false, no_items, true, std::nullopt, "items.json introuvable", false, false},
      {"overlay error", false, good_pack(), false, monitor, monitor, true, true},
      {"overlay error, no box", false, good_pack(), true, monitor, monitor, false, true},
  };
  // The rows also fix the order of checks. With an argument and a damaged pack, the pack error is
  // reported instead of the usage text, and the mutex is not tried. Without arguments the mutex
  // comes first, so a damaged pack still shows one attempt.
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.arguments = c.arguments;
    platform.set_env("KELDAR_HOME", "/nonexistent-pickwise-root");
    // Set to an empty value: being present is what suppresses the box.
    if (c.no_box) platform.set_env("KELDAR_NO_BOX", "");
    OverlaySpy overlay;
    overlay.error_to_return = c.overlay_error;
    EXPECT_EQ(run_startup(platform, c.pack, overlay.runner()), 1) << c.what;
    // The console gets the message with a prefix and a newline, while the box below gets the bare
    // message.
    EXPECT_EQ(platform.stderr_text, "error: " + c.expected_message + "\n") << c.what;
    if (c.boxed) {
      ASSERT_EQ(platform.boxes.size(), 1u) << c.what;
      EXPECT_EQ(std::get<0>(platform.boxes[0]), c.expected_message) << c.what;
      EXPECT_EQ(std::get<1>(platform.boxes[0]), "Pickwise") << c.what;
      EXPECT_EQ(std::get<2>(platform.boxes[0]), MessageBoxKind::error) << c.what;
    } else {
      EXPECT_TRUE(platform.boxes.empty()) << c.what;
    }
    EXPECT_EQ(overlay.handover.has_value(), c.overlay_runs) << c.what;
    EXPECT_EQ(platform.attempts, c.arguments ? 0 : 1) << c.what;
  }
}

TEST(Startup, SingleInstanceRetryPolicy) {
  struct Case {
    const char* what;
    bool updated;
    int acquired_on;  // 0: never
    bool mutex_fails;
    int expected_attempts;
    int expected_exit;
    bool overlay_runs;
  };
  const Case cases[] = {
      {"second instance", false, 0, false, 1, 0, false},
      {"after update, old one never leaves", true, 0, false, 30, 0, false},
      {"after update, old one leaves", true, 5, false, 5, 0, true},
      {"mutex creation fails", false, 0, true, 1, 0, false},
      {"update retries past failures too", true, 0, true, 30, 0, false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.set_env("KELDAR_HOME", "/nonexistent-pickwise-root");
    // The value is empty here too, so the variable's presence alone turns on the retries.
    if (c.updated) platform.set_env("PICKWISE_UPDATED", "");
    platform.attempts_until_acquired = c.acquired_on;
    platform.mutex_fails = c.mutex_fails;
    OverlaySpy overlay;
    EXPECT_EQ(run_startup(platform, good_pack(), overlay.runner()), c.expected_exit) << c.what;
    EXPECT_EQ(platform.attempts, c.expected_attempts) << c.what;
    // Each failed attempt is followed by a sleep, even the last one before giving up: 30 failures
    // give 30 sleeps, while acquiring on attempt 5 leaves 4.
    const auto failed_attempts = static_cast<std::size_t>(c.overlay_runs ? c.expected_attempts - 1 : c.expected_attempts);
    EXPECT_EQ(platform.sleeps, std::vector<std::uint32_t>(failed_attempts, 300)) << c.what;
    EXPECT_EQ(overlay.handover.has_value(), c.overlay_runs) << c.what;
    if (!c.overlay_runs) {
      // A mutex that could not be created ends the same way as one held by another instance: same
      // box, exit code 0.
      ASSERT_EQ(platform.boxes.size(), 1u) << c.what;
      EXPECT_EQ(std::get<0>(platform.boxes[0]),
                "Pickwise est déjà lancé.\nSon icône est près de l'horloge (clic droit pour le menu).");
      EXPECT_EQ(std::get<1>(platform.boxes[0]), "Pickwise");
      EXPECT_EQ(std::get<2>(platform.boxes[0]), MessageBoxKind::information);
      EXPECT_FALSE(platform.store) << c.what << ": nothing is loaded on this path";
    }
    // Finding another instance is not an error, so the console stays silent.
    EXPECT_EQ(platform.stderr_text, "") << c.what;
  }
}

TEST(Startup, BrokenUserCollectionsFailStartup) {
  const auto root = fs::temp_directory_path() / ("pickwise-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(root);
  // Valid JSON of the wrong shape. The temporary stream closes at the end of this statement, so
  // the file is complete before startup reads it.
  std::ofstream(root / "collections.json") << R"({"items": 3})";
  FakePlatform platform;
  platform.set_env("KELDAR_HOME", root);
  OverlaySpy overlay;
  EXPECT_EQ(run_startup(platform, good_pack(), overlay.runner()), 1);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The rest of
  // the message is left open and printed on a mismatch.
  EXPECT_EQ(platform.stderr_text.rfind("error: collections.json: ", 0), 0u) << platform.stderr_text;
  EXPECT_EQ(platform.stderr_text.back(), '\n');
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ("error: " + std::get<0>(platform.boxes[0]) + "\n", platform.stderr_text);
  EXPECT_FALSE(overlay.handover);
  fs::remove_all(root);
}

// The order is KELDAR_HOME, then the Pickwise folder under APPDATA, then a marker search from the
// executable's folder upwards, then that folder itself, and finally an empty path.
TEST(LocateDataRoot, SearchesInOrder) {
  const fs::path exe_dir = "/games/pickwise/bin";
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> setup;
    fs::path expected;
  };
  const Case cases[] = {
      {"KELDAR_HOME wins, even missing", [](FakePlatform& p) { p.set_env("KELDAR_HOME", "/home/j/keldar"); p.set_env("APPDATA", "/appdata"); },
       "/home/j/keldar"},
      {"empty KELDAR_HOME is an empty path", [](FakePlatform& p) { p.set_env("KELDAR_HOME", ""); }, ""},
      {"invalid KELDAR_HOME is ignored", [](FakePlatform& p) { p.set_env("KELDAR_HOME", "x", false); p.set_env("APPDATA", "/appdata"); },
       fs::path("/appdata") / "Pickwise"},
      // Windows gives an APPDATA that is not valid Unicode as an empty value: it would make a
      // relative "Pickwise" folder in the current directory the data root.
      {"invalid APPDATA is ignored", [](FakePlatform& p) { p.set_env("APPDATA", "", false); p.existing.insert(fs::path("/games") / "data.pak"); },
       "/games"},
      {"APPDATA folder that cannot be created", [](FakePlatform& p) { p.set_env("APPDATA", "/appdata"); p.creation_succeeds = false; p.existing.insert(fs::path("/games") / "data.pak"); },
       "/games"},
      {"data.pak beside the executable", [&](FakePlatform& p) { p.existing.insert(exe_dir / "data.pak"); }, exe_dir},
      {"data/items.json two levels up", [](FakePlatform& p) { p.existing.insert(fs::path("/games") / "data" / "items.json"); }, "/games"},
      {"nearest marker wins", [&](FakePlatform& p) { p.existing.insert(fs::path("/") / "data.pak"); p.existing.insert(fs::path("/games/pickwise") / "data.pak"); },
       "/games/pickwise"},
      {"no marker: the executable's folder", [](FakePlatform&) {}, exe_dir},
      {"no executable path: empty", [](FakePlatform& p) { p.exe.reset(); }, ""},
  };
  for (const auto& c : cases) {
    // A fresh fake has no variables and no markers, so each row names just what differs from the
    // plain fallback to the executable's folder.
    FakePlatform platform;
    c.setup(platform);
    EXPECT_EQ(locate_data_root(platform), c.expected) << c.what;
  }
}

TEST(LocateDataRoot, CreatesTheAppDataFolder) {
  FakePlatform platform;
  platform.set_env("APPDATA", "/appdata");
  EXPECT_EQ(locate_data_root(platform), fs::path("/appdata") / "Pickwise");
  EXPECT_EQ(platform.created, std::vector<fs::path>{fs::path("/appdata") / "Pickwise"});

  FakePlatform invalid;
  // Joining an empty value with "Pickwise" would give a relative path, so nothing may be created
  // in this case.
  invalid.set_env("APPDATA", "", false);
  locate_data_root(invalid);
  EXPECT_TRUE(invalid.created.empty());
}

}  // namespace
}  // namespace pickwise
