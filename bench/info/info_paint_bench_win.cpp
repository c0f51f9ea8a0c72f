// info_paint_bench SAMPLE_DIR: the information panel's full paint on Windows (or Wine) as
// the overlay does it: pixel work, then every label drawn with GDI, then the opaque fix-up,
// into a screen-sized DIB section, at 1920x1080 and 3840x2160. Prints the first paint
// (icons decoded then) apart from the median and best of the warm ones.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/info_scene.h"
#include "info/info_drawing.h"
#include "info/info_overlay_win.h"
#include "app/overlay_state.h"
#include "text/wide_text.h"
#include "vfs/vfs.h"

namespace {

using namespace pickwise;

double paint_ms(const OverlayBitmap& bitmap, InfoPanelState& state, const InfoPaintInputs& inputs) {
  const auto start = std::chrono::steady_clock::now();
  paint_info_panel(bitmap, Rect{0, 0, bitmap.width, bitmap.height}, state, inputs);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) {
    std::fprintf(stderr, "usage: info_paint_bench SAMPLE_DIR\n");
    return 1;
  }
  const std::optional<Vfs> store = load_directory(std::filesystem::path(argv[1]));
  LocalFree(argv);
  const std::optional<InfoData> data = store ? load_info_content(*store) : std::nullopt;
  if (!data) {
    std::fprintf(stderr, "info_paint_bench: no information content there\n");
    return 1;
  }
  const InfoSearchIndex index(*data);
  constexpr int kWarmRuns = 30;
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::optional<OverlayBitmap> bitmap = create_overlay_bitmap(width, height);
    if (!bitmap) {
      std::fprintf(stderr, "info_paint_bench: no %dx%d bitmap: %s\n", width, height, last_os_error_text().c_str());
      return 1;
    }
    InfoIconCache icons;
    InfoPanelState state = info_scene_state(*data, width, height);
    const InfoPaintInputs inputs{*data, index, icons, &*store, {"\xC3\x89" "chap ou Ctrl+Maj+I", 0x80808A}};
    const double first = paint_ms(*bitmap, state, inputs);
    std::vector<double> warm;
    for (int i = 0; i < kWarmRuns; ++i) warm.push_back(paint_ms(*bitmap, state, inputs));
    std::sort(warm.begin(), warm.end());
    std::printf("info panel full paint %dx%d: first %.2f ms, warm median %.2f ms, best %.2f ms (%d runs)\n", width,
                height, first, warm[warm.size() / 2], warm.front(), kWarmRuns);
    DeleteObject(bitmap->dib);
    DeleteDC(bitmap->dc);
  }
  return 0;
}
