// menu_paint_bench: the collections menu as Windows (or Wine) paints it, on the primary
// screen: the icon cache build, then the paints a player waits for, each whole (as after the
// overlay forgot what it shows) and as the overlay does it, only the changed parts: a status
// refresh with the menu closed (the badge's line changes), the menu opening, and the hover
// moving between two tiles. A paint is the pixel work, the GDI text and UpdateLayeredWindowIndirect.
//   menu_paint_bench DATA [PAINTS]      DATA: a game data folder (collection-sets.json, icons/) or pack
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menu/collections_menu.h"
#include "app/overlay_state.h"
#include "vfs/vfs.h"

namespace {

using namespace pickwise;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<Vfs> load_data(const std::filesystem::path& data) {
  if (std::filesystem::is_directory(data)) return load_directory(data);
  std::ifstream in(data, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_pack(bytes);
}

// The time of each of `paints` calls, in ms.
template <class Paint>
std::vector<double> time_paints(int paints, Paint paint) {
  std::vector<double> times;
  for (int i = 0; i < paints; ++i) {
    const auto start = Clock::now();
    paint();
    times.push_back(ms_since(start));
  }
  return times;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) {
    std::fprintf(stderr, "usage: menu_paint_bench DATA [PAINTS]\n");
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  const int paints = argc > 2 ? std::max(1, _wtoi(argv[2])) : 50;
  LocalFree(argv);
  const std::optional<Vfs> store = load_data(dir);
  if (!store) {
    std::fprintf(stderr, "cannot read the game data\n");
    return 1;
  }

  OverlayState overlay;
  overlay.collections = load_collection_sets(*store);
  if (overlay.collections.empty()) {
    std::fprintf(stderr, "no collection sets in the game data (%zu entries)\n", store->entries().size());
    return 1;
  }
  std::vector<double> cache_ms;
  for (int i = 0; i < 6; ++i) {
    const auto start = Clock::now();
    overlay.menu_icons = build_menu_icon_cache(overlay.collections, *store);
    cache_ms.push_back(ms_since(start));
  }
  overlay.shared = std::make_shared<SharedOverlayState>();
  overlay.updates = std::make_shared<SharedUpdateState>();
  overlay.shared->filter = {overlay.collections.front().code};
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  overlay.data_dir = std::filesystem::path(temp) / "pickwise-menu-bench" / "data";
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  overlay.window = create_overlay_window(overlay, width, height);
  overlay.bitmap = create_overlay_bitmap(width, height);
  if (!overlay.window || !overlay.bitmap) {
    std::fprintf(stderr, "cannot create the overlay window\n");
    return 1;
  }

  // Each paint changes what it shows; `whole` forgets what the window shows first.
  const auto paints_of = [&](bool whole, auto change) {
    int i = 0;
    return time_paints(paints, [&] {
      change(i++);
      if (whole) overlay.shown_scene.reset();
      paint_overlay(overlay);
    });
  };
  overlay.shared->detections = {{{200, 300, 74, 74}, "BLame"}, {{width - 100, 30, 74, 74}, "SSabre"}};
  paint_overlay(overlay);
  const auto new_reading = [&](int i) {
    std::lock_guard lock(overlay.shared->mutex);
    overlay.shared->cpu_percent = 0.1 * (i % 50);
  };
  const std::vector<double> badge_whole = paints_of(true, new_reading);
  const std::vector<double> badge_part = paints_of(false, new_reading);
  const auto open_start = Clock::now();
  toggle_collections_menu(overlay.menu, menu_host(overlay));  // opening paints once
  const double first_ms = ms_since(open_start);
  // The hover moves from the first tile to one in the second row and back.
  const std::size_t far_tile = std::min<std::size_t>(8, overlay.collections.size() - 1);
  const auto move_hover = [&](int i) { overlay.menu.hovered_row = i % 2 ? far_tile : 0; };
  const std::vector<double> hover_whole = paints_of(true, move_hover);
  const std::vector<double> hover_part = paints_of(false, move_hover);
  // Presentation alone: what the window system costs for a part and for the whole.
  const Rect badge_box_part{width - 600, 44, 562, 26};
  const std::vector<double> present_part =
      time_paints(paints, [&] { present_overlay(overlay.window, *overlay.bitmap, &badge_box_part); });
  const std::vector<double> present_whole =
      time_paints(paints, [&] { present_overlay(overlay.window, *overlay.bitmap); });
  std::printf("screen %dx%d, %zu collections, %zu icons\n", width, height, overlay.collections.size(),
              overlay.menu_icons.size());
  std::printf("icon cache: first %.1f ms, warm median %.1f ms\n", cache_ms.front(),
              median(std::vector<double>(cache_ms.begin() + 1, cache_ms.end())));
  std::printf("status refresh, menu closed (badge line changed): whole paint median %.2f ms, changed parts %.2f ms\n",
              median(badge_whole), median(badge_part));
  std::printf("UpdateLayeredWindowIndirect alone: whole image median %.2f ms, a badge-sized part %.2f ms\n",
              median(present_whole), median(present_part));
  std::printf("menu open with its first paint: %.1f ms\n", first_ms);
  std::printf("hover moved to another tile: whole paint median %.2f ms (worst %.2f), ", median(hover_whole),
              *std::max_element(hover_whole.begin(), hover_whole.end()));
  std::printf("changed parts %.2f ms (worst %.2f), over %d\n", median(hover_part),
              *std::max_element(hover_part.begin(), hover_part.end()), paints);
  return 0;
}
