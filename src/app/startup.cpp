#include "app/startup.h"

#include <utility>

#include "vfs/vfs.h"

namespace pickwise {

namespace {

constexpr std::uint32_t kRetryPauseMs = 300;
// After an update the new instance waits for the old one to finish exiting.
constexpr int kAttemptsAfterUpdate = 30;

void report_error(StartupPlatform& platform, std::string_view message) {
  std::string line = "error: ";
  line += message;
  line += '\n';
  platform.write_stderr(line);
}

// A fatal start-up failure: the standard-error line, and the same text in an error box, since a
// player who starts the program from Explorer has no console to read.
void report_fatal(StartupPlatform& platform, std::string_view message) {
  report_error(platform, message);
  if (!platform.env("KELDAR_NO_BOX").present) platform.message_box(message, "Pickwise", MessageBoxKind::error);
}

bool acquire_single_instance(StartupPlatform& platform) {
  const int attempts = platform.env("PICKWISE_UPDATED").present ? kAttemptsAfterUpdate : 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (platform.try_single_instance() == MutexAttempt::acquired) return true;
    platform.sleep_ms(kRetryPauseMs);
  }
  return false;
}

// Parses and installs the carried pack, viewed in place; nothing (after the fatal report)
// when damaged.
const Vfs* open_store(StartupPlatform& platform, std::span<const std::uint8_t> pack) {
  auto parsed = parse_pack_in_place(pack);
  if (!parsed) {
    report_fatal(platform, kDamagedDataText);
    return nullptr;
  }
  return &platform.install_store(std::move(*parsed));
}

}  // namespace

std::filesystem::path locate_data_root(StartupPlatform& platform) {
  const EnvVar home = platform.env("KELDAR_HOME");
  if (home.present && home.valid_unicode) return home.value;

  const EnvVar appdata = platform.env("APPDATA");
  if (appdata.present && appdata.valid_unicode) {
    const auto candidate = appdata.value / "Pickwise";
    if (platform.create_directories(candidate)) return candidate;
  }

  const auto exe = platform.executable_path();
  if (!exe) return {};
  const auto exe_dir = exe->parent_path();
  for (auto dir = exe_dir; !dir.empty(); dir = dir.parent_path()) {
    if (platform.exists(dir / "data.pak") || platform.exists(dir / "data" / "items.json")) return dir;
    if (dir == dir.parent_path()) break;  // the root
  }
  return exe_dir;
}

int run_startup(StartupPlatform& platform, std::span<const std::uint8_t> pack, const OverlayRunner& run_overlay) {
  if (platform.has_arguments()) {
    // A damaged store is still reported on this path; the instance guard is not taken.
    locate_data_root(platform);
    if (!open_store(platform, pack)) return 1;
    report_error(platform, kUsageText);
    return 1;
  }

  if (!acquire_single_instance(platform)) {
    platform.message_box(kAlreadyRunningText, "Pickwise", MessageBoxKind::information);
    return 0;
  }

  const auto data_root = locate_data_root(platform);
  const Vfs* store = open_store(platform, pack);
  if (!store) return 1;
  const auto data_dir = data_root / "data";

  auto catalog = load_catalog(*store);
  if (!catalog) {
    report_fatal(platform, catalog.error());
    return 1;
  }
  auto tags = build_item_tags(data_dir, *catalog, *store);
  if (!tags) {
    report_fatal(platform, tags.error());
    return 1;
  }

  StartupHandover handover{std::move(*catalog), panel_layouts(), std::move(tags->tags), data_dir};
  if (auto error = run_overlay(std::move(handover))) {
    report_fatal(platform, *error);
    return 1;
  }
  return 0;
}

}  // namespace pickwise
