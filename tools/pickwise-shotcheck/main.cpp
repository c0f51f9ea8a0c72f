// pickwise-shotcheck: checks a screenshot of Pickwise's overlay over a synthetic game screen
// against the screen's ground truth (pickwise-synth --truth):
//   pickwise-shotcheck SHOT.png TRUTH.json [CODE...]
//   pickwise-shotcheck --followed TRUTH.json [CODE...]   prints the number of items framed
//   pickwise-shotcheck --menu SHOT.png SCREEN.png DATA [CODE...]
//   pickwise-shotcheck --badge SHOT.png BADGE.png...
// CODE...: the collections filter (none: every collection shown). Every followed item the
// filter shows must carry its frame's crisp line in the colour of its shown codes, no other
// item a frame, and the status badge must sit in the top-right corner with its text and
// green dot. Prints one line per item and exits 1 when a check fails.
// --menu checks a screenshot of the open collections menu over the game screen SCREEN.png,
// with the collections and icons of DATA (a data folder or pack) and CODE... chosen, then
// prints "tile CODE X Y" with the centre of every tile.
// --badge checks that the screenshot's status badge is, pixel for pixel, one of the badges
// drawn apart (each BADGE.png as wide as the screenshot, badge in the same place).
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/png_write.h"
#include "common/menu_shot_check.h"
#include "common/shot_check.h"
#include "img/decode.h"
#include "overlay/overlay_picture.h"
#include "draw/overlay_pixels.h"
#include "vfs/vfs.h"

namespace {

using namespace pickwise;

// The crisp line may lose a few pixels where another frame's line crossed it first.
constexpr double kFramedShare = 0.9;
constexpr double kUnframedShare = 0.3;

int fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 2;
}

std::optional<std::int32_t> int_member(const nlohmann::json& j, const char* name) {
  if (!j.is_object() || !j.contains(name) || !j[name].is_number_integer()) return std::nullopt;
  const auto v = j[name].get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<Rect> rect_of(const nlohmann::json& item) {
  if (!item.is_object() || !item.contains("rect")) return std::nullopt;
  const nlohmann::json& j = item["rect"];
  const auto x = int_member(j, "x"), y = int_member(j, "y"), w = int_member(j, "w"), h = int_member(j, "h");
  if (!x || !y || !w || !h) return std::nullopt;
  return Rect{*x, *y, *w, *h};
}

bool is_followed(const nlohmann::json& item) { return item.contains("codes") && item["codes"].is_string(); }

// The colour of the item's frame under the filter, or nothing when it has none.
std::optional<std::uint32_t> expected_frame(const nlohmann::json& item, const Rect& rect,
                                            const std::vector<std::string>& filter) {
  if (!is_followed(item)) return std::nullopt;
  const std::vector<ItemFrame> frames = build_item_frames({{rect, item["codes"].get<std::string>()}}, filter);
  if (frames.empty()) return std::nullopt;
  return frames.front().colour;
}

std::optional<RgbaImage> read_picture(const std::string& path) {
  const auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return decode_image(*bytes);
}

int check_menu(const std::string& shot_path, const std::string& screen_path, const std::string& data,
               const std::vector<std::string>& filter) {
  const auto shot = read_picture(shot_path);
  const auto screen = read_picture(screen_path);
  if (!shot || !screen) return fail("cannot read the pictures " + shot_path + ", " + screen_path);
  std::optional<Vfs> store;
  if (std::filesystem::is_directory(data)) {
    store = load_directory(data);
  } else if (const auto pack = read_file(data)) {
    store = parse_pack(*pack);
  }
  if (!store) return fail("cannot read the game data " + data);
  const std::vector<CollectionSet> collections = load_collection_sets(*store);
  const MenuShotReport report =
      check_menu_shot(*shot, *screen, collections, build_menu_icon_cache(collections, *store), filter);
  for (const std::string& m : report.first_mismatches) std::printf("FAIL panel pixel %s\n", m.c_str());
  const bool panel_ok = report.panel_pixels > 0 && report.panel_mismatches == 0;
  // A few samples may fall on windows above the overlay (Wine's own tray window).
  const std::size_t dimmed = std::max(report.dim_blended, report.dim_black);
  const bool dim_ok = report.dim_samples > 0 && dimmed * 100 >= report.dim_samples * 99;
  std::printf("%s panel %d,%d %dx%d: %zu of %zu pixels outside the text as drawn\n", panel_ok ? "ok  " : "FAIL",
              report.layout.panel.x, report.layout.panel.y, report.layout.panel.w, report.layout.panel.h,
              report.panel_pixels - report.panel_mismatches, report.panel_pixels);
  std::printf("%s dim: of %zu samples outside the panel, %zu show the game dimmed, %zu the dim alone (black)\n",
              dim_ok ? "ok  " : "FAIL", report.dim_samples, report.dim_blended, report.dim_black);
  for (std::size_t i = 0; i < collections.size() && i < report.layout.rows.size(); ++i) {
    const Rect& r = report.layout.rows[i];
    std::printf("tile %s %d %d\n", collections[i].code.c_str(), r.x + r.w / 2, r.y + r.h / 2);
  }
  return panel_ok && dim_ok ? 0 : 1;
}

}  // namespace

bool same_pixels(const RgbaImage& a, const RgbaImage& b, const BadgeFound& box) {
  for (std::int32_t y = box.top; y < box.bottom; ++y) {
    for (std::int32_t x = box.left; x < box.right; ++x) {
      if (y >= static_cast<std::int32_t>(a.height) || y >= static_cast<std::int32_t>(b.height)) return false;
      const std::size_t ia = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
      const std::size_t ib = (static_cast<std::size_t>(y) * b.width + static_cast<std::size_t>(x)) * 4;
      if (!std::equal(&a.pixels[ia], &a.pixels[ia] + 3, &b.pixels[ib])) return false;
    }
  }
  return true;
}

int check_badge(const std::string& shot_path, const std::vector<std::string>& badge_paths) {
  const auto shot = read_picture(shot_path);
  if (!shot) return fail("cannot read " + shot_path);
  const auto found = find_badge(*shot);
  if (!found) {
    std::printf("FAIL badge not found\n");
    return 1;
  }
  for (const std::string& path : badge_paths) {
    const auto badge = read_picture(path);
    if (!badge || badge->width != shot->width) return fail("not a badge strip as wide as the screenshot: " + path);
    const auto drawn = find_badge(*badge);
    if (!drawn || drawn->left != found->left || drawn->bottom != found->bottom) continue;
    if (!same_pixels(*shot, *badge, *found)) continue;
    std::printf("ok   badge %d,%d,%d,%d as drawn in %s\n", found->left, found->top, found->right, found->bottom,
                path.c_str());
    return 0;
  }
  std::printf("FAIL badge %d,%d,%d,%d is none of the %zu drawn apart\n", found->left, found->top, found->right,
              found->bottom, badge_paths.size());
  return 1;
}

int main(int argc, char** argv) {
  const std::string usage =
      "usage: pickwise-shotcheck SHOT.png TRUTH.json [CODE...] | --followed TRUTH.json [CODE...] | "
      "--menu SHOT.png SCREEN.png DATA [CODE...] | --badge SHOT.png BADGE.png...";
  if (argc < 3) return fail(usage);
  const std::string first = argv[1];
  if (first == "--menu") {
    if (argc < 5) return fail(usage);
    return check_menu(argv[2], argv[3], argv[4], std::vector<std::string>(argv + 5, argv + argc));
  }
  if (first == "--badge") return check_badge(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  const std::vector<std::string> filter(argv + 3, argv + argc);
  const auto truth_bytes = read_file(argv[2]);
  if (!truth_bytes) return fail(std::string("cannot read ") + argv[2]);
  const auto truth = nlohmann::json::parse(truth_bytes->begin(), truth_bytes->end(), nullptr, false);
  if (truth.is_discarded() || !truth.is_object() || !truth.contains("items") || !truth["items"].is_array()) {
    return fail(std::string("not a truth file: ") + argv[2]);
  }
  if (first == "--followed") {
    std::size_t followed = 0;
    for (const auto& item : truth["items"]) {
      const auto rect = rect_of(item);
      followed += rect && expected_frame(item, *rect, filter) ? 1 : 0;
    }
    std::printf("%zu\n", followed);
    return 0;
  }
  const auto shot = read_picture(first);
  if (!shot) return fail("cannot read the PNG picture " + first);

  int failures = 0;
  std::size_t framed = 0;
  for (const auto& item : truth["items"]) {
    const auto found = rect_of(item);
    if (!found) return fail("an item without its rectangle in the truth file");
    const Rect rect = *found;
    const std::string slug = item.contains("slug") && item["slug"].is_string() ? item["slug"].get<std::string>() : "?";
    if (const auto expected = expected_frame(item, rect, filter)) {
      const std::string codes = item["codes"].get<std::string>();
      const std::uint32_t colour = *expected;
      const OutlineMatch m = outline_match(*shot, rect, colour);
      const bool ok = m.share() >= kFramedShare;
      failures += ok ? 0 : 1;
      framed += ok ? 1 : 0;
      std::printf("%s framed %-28s %5d,%-5d #%06X %zu/%zu (%s)\n", ok ? "ok  " : "FAIL", slug.c_str(), rect.x, rect.y,
                  colour, m.matching, m.total, codes.c_str());
    } else {
      double worst = 0;
      for (const std::uint32_t colour : {kUniqueColour, kSpecialColour, kBasicColour}) {
        worst = std::max(worst, outline_match(*shot, rect, colour).share());
      }
      const bool ok = worst < kUnframedShare;
      failures += ok ? 0 : 1;
      if (!ok) std::printf("FAIL unframed %-26s %5d,%-5d carries a frame\n", slug.c_str(), rect.x, rect.y);
    }
  }

  const auto badge = find_badge(*shot);
  const bool badge_ok = badge && badge->right - badge->left > 100 && badge->bottom - badge->top >= 14 &&
                        badge->bottom - badge->top <= 40 && badge->white_pixels >= 50 && badge->green_pixels >= 4;
  failures += badge_ok ? 0 : 1;
  if (badge) {
    std::printf("%s badge %d,%d,%d,%d with %zu white and %zu green pixels\n", badge_ok ? "ok  " : "FAIL", badge->left,
                badge->top, badge->right, badge->bottom, badge->white_pixels, badge->green_pixels);
  } else {
    std::printf("FAIL badge not found\n");
  }
  std::printf("%zu framed item(s), %d failure(s)\n", framed, failures);
  return failures ? 1 : 0;
}
