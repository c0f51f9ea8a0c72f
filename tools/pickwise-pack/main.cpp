// pickwise-pack: builds, lists and checks the game data pack the program carries.
//   pickwise-pack build DIR OUT.pak
//   pickwise-pack list PAK
//   pickwise-pack check DIR|PAK [--data-root ROOT]
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/png_write.h"
#include "common/tool_main.h"
#include "pack_check.h"
#include "vfs/vfs.h"

namespace fs = std::filesystem;
using namespace pickwise;

namespace {

using tools::fail;
using tools::usage;
using tools::utf8_path;

constexpr const char* kUsage =
    "usage: pickwise-pack build DIR OUT.pak\n"
    "       pickwise-pack list PAK\n"
    "       pickwise-pack check DIR|PAK [--data-root ROOT]\n";

int build(const fs::path& dir, const fs::path& out) {
  auto store = load_directory(dir);
  if (!store) return fail(dir.string() + " illisible");
  for (const auto& [name, data] : store->entries()) {
    if (name.size() > 0xFFFF) return fail("nom d'entrée trop long : " + name);
    if (data.size() > 0xFFFFFFFFull) return fail("entrée trop grande : " + name);
  }
  if (store->entries().size() > 0xFFFFFFFFull) return fail("trop d'entrées");
  if (!write_file(out, build_pack(store->copy_entries()))) return fail(out.string() + " : écriture impossible");
  std::printf("%s : %zu entrées\n", out.string().c_str(), store->entries().size());
  return 0;
}

int list(const fs::path& pak) {
  auto store = open_data(pak);
  if (!store) return fail(store.error());
  for (const auto& [name, data] : store->entries()) std::printf("%10zu  %s\n", data.size(), name.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") return build(utf8_path(args[1]), utf8_path(args[2]));
  if (args.size() == 2 && args[0] == "list") return list(utf8_path(args[1]));
  if ((args.size() == 2 || (args.size() == 4 && args[2] == "--data-root")) && args[0] == "check") {
    std::optional<fs::path> root;
    if (args.size() == 4) root = utf8_path(args[3]);
    auto report = check_data(utf8_path(args[1]), root);
    if (!report) return fail(report.error());
    std::fputs(report->c_str(), stdout);
    return 0;
  }
  return usage(kUsage);
}
