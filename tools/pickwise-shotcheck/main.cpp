// pickwise-shotcheck: checks a screenshot of Pickwise's overlay over a synthetic game screen
// against the screen's ground truth (pickwise-synth --truth):
//   pickwise-shotcheck SHOT.png TRUTH.json
//   pickwise-shotcheck --followed TRUTH.json      prints the number of followed items
// Every followed item must carry its frame's crisp line in its collection colour, no other
// item a frame, and the status badge must sit in the top-right corner with its text and
// green dot. Prints one line per item and exits 1 when a check fails.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/png_write.h"
#include "common/shot_check.h"
#include "img/decode.h"
#include "overlay/overlay_pixels.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: pickwise-shotcheck SHOT.png TRUTH.json | --followed TRUTH.json");
  const std::string first = argv[1];
  const auto truth_bytes = read_file(argv[2]);
  if (!truth_bytes) return fail(std::string("cannot read ") + argv[2]);
  const auto truth = nlohmann::json::parse(truth_bytes->begin(), truth_bytes->end(), nullptr, false);
  if (truth.is_discarded() || !truth.is_object() || !truth.contains("items") || !truth["items"].is_array()) {
    return fail(std::string("not a truth file: ") + argv[2]);
  }
  if (first == "--followed") {
    std::size_t followed = 0;
    for (const auto& item : truth["items"]) followed += is_followed(item) ? 1 : 0;
    std::printf("%zu\n", followed);
    return 0;
  }
  const auto shot_bytes = read_file(first);
  if (!shot_bytes) return fail("cannot read " + first);
  const auto shot = decode_image(*shot_bytes);
  if (!shot) return fail("not a PNG picture: " + first);

  int failures = 0;
  std::size_t framed = 0;
  for (const auto& item : truth["items"]) {
    const auto found = rect_of(item);
    if (!found) return fail("an item without its rectangle in the truth file");
    const Rect rect = *found;
    const std::string slug = item.contains("slug") && item["slug"].is_string() ? item["slug"].get<std::string>() : "?";
    if (is_followed(item)) {
      const std::string codes = item["codes"].get<std::string>();
      const std::uint32_t colour = frame_colour(codes);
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
