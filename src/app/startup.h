#pragma once
// Program start-up: single-instance guard, data root, data store, catalog and tags, and
// the hand-over to the overlay. Written against a small platform interface so that the
// whole sequence runs the same on Windows and under test fakes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/catalog.h"
#include "data/collections.h"
#include "geometry/panel_layout.h"
#include "process/env_var.h"

namespace pickwise {

class Vfs;

enum class MutexAttempt { acquired, already_running, failed };
enum class MessageBoxKind { information, error };

class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;
  // Whether the process received at least one argument besides the program name.
  virtual bool has_arguments() = 0;
  virtual EnvVar env(std::string_view name) = 0;
  virtual std::optional<std::filesystem::path> executable_path() = 0;
  // One attempt at the named single-instance mutex; a handle obtained for a mutex that
  // already existed is closed again.
  virtual MutexAttempt try_single_instance() = 0;
  virtual void message_box(std::string_view text, std::string_view caption, MessageBoxKind kind) = 0;
  virtual void sleep_ms(std::uint32_t ms) = 0;
  virtual bool exists(const std::filesystem::path& path) = 0;
  // Creates the folder with all missing parents; true when it exists afterwards.
  virtual bool create_directories(const std::filesystem::path& path) = 0;
  virtual void write_stderr(std::string_view text) = 0;
  // Installs the process-wide data store (first install wins) and returns it.
  virtual const Vfs& install_store(Vfs store) = 0;
};

// What start-up hands to the overlay, which owns it from then on.
struct StartupHandover {
  ItemCatalog catalog;
  PanelLayouts layouts;
  ItemTags tags;
  std::filesystem::path data_dir;
};

// Runs the overlay; returns an error text, or nothing after a normal quit.
using OverlayRunner = std::function<std::optional<std::string>(StartupHandover)>;

inline constexpr std::string_view kInstanceMutexName = "Local\\Pickwise.SingleInstance";
inline constexpr std::string_view kAlreadyRunningText =
    "Pickwise est déjà lancé.\nSon icône est près de l'horloge (clic droit pour le menu).";
inline constexpr std::string_view kDamagedDataText = "données endommagées";
inline constexpr std::string_view kUsageText = "usage : Pickwise.exe se lance sans argument";

std::filesystem::path locate_data_root(StartupPlatform& platform);

// The whole start-up sequence; returns the process exit code. The store installed views
// `pack` in place: it must be there as long as the process uses the store.
int run_startup(StartupPlatform& platform, std::span<const std::uint8_t> pack, const OverlayRunner& run_overlay);

}  // namespace pickwise
