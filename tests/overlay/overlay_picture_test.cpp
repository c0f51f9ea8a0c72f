#include "overlay/overlay_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/frames_paint.h"

namespace pickwise {
namespace {

using testing::paint_frames_and_status;

TEST(ItemFrames, FilterDecidesFramesAndColours) {
  struct Case {
    const char* what;
    std::vector<std::string> filter;
    std::vector<std::uint32_t> colours;  // one per frame, in detection order
  };
  const std::vector<Detection> detections = {
      {{10, 10, 40, 40}, "B3, U1"},
      {{60, 10, 40, 40}, "SBrume"},
      {{110, 10, 40, 40}, "A2"},
      {{160, 10, 40, 40}, ""},
  };
  const Case cases[] = {
      {"no filter: every detection, colour of all its codes", {}, {0xFFD500, 0xE375FF, 0x67F835, 0x67F835}},
      {"only B3: the unique code no longer counts", {"B3"}, {0x67F835}},
      {"a code nobody has", {"Z9"}, {}},
      {"two codes in the filter", {"U1", "SBrume"}, {0xFFD500, 0xE375FF}},
      {"codes match exactly", {"b3", "B"}, {}},
  };
  for (const auto& c : cases) {
    const auto frames = build_item_frames(detections, c.filter);
    std::vector<std::uint32_t> colours;
    for (const auto& f : frames) colours.push_back(f.colour);
    EXPECT_EQ(colours, c.colours) << c.what;
  }
  EXPECT_EQ(build_item_frames(detections, {"A2"}).at(0).rect, (Rect{110, 10, 40, 40}));
}

struct Picture {
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(200 * 100, 0xDEADBEEF);
  PixelBuffer buffer{200, 100, words.data()};
  std::size_t lit() const {
    return static_cast<std::size_t>(std::count_if(words.begin(), words.end(), [](std::uint32_t w) { return w != 0; }));
  }
};

TEST(OverlayPicture, ClearsDrawsFramesAndComposesTheLine) {
  SharedOverlayState shared;
  shared.detections = {{{20, 20, 40, 40}, "B3, U1"}};
  shared.panel_kinds = {"container", "bag"};
  shared.cpu_percent = 3.26;
  shared.ram_mib = 84.6;
  Picture picture;
  const std::string line = paint_frames_and_status(picture.buffer, shared, {}, std::nullopt);
  EXPECT_EQ(line, "●  Overlay actif · coffre + sac : 1 item(s) · CPU 3.3 % · RAM 85 Mo");
  EXPECT_EQ(picture.words[20 * 200 + 20], 0xFFFFD500u);  // the outline, opaque
  EXPECT_EQ(picture.words[0], 0u);                        // cleared, beyond the glow
  EXPECT_EQ(picture.words[99 * 200 + 199], 0u);
  EXPECT_GT(picture.lit(), 0u);
}

TEST(OverlayPicture, NothingDrawnUnderMenuPanelOrHiddenFramesButStillCounted) {
  struct Case {
    const char* what;
    PaintModes modes;
    bool hidden;
    const char* line;
  };
  const Case cases[] = {
      {"menu", {true, false}, false, "●  Overlay actif · sac : 1 item(s) · CPU 0.0 % · RAM 0 Mo"},
      {"panel", {false, true}, false, "●  Overlay actif · sac : 1 item(s) · CPU 0.0 % · RAM 0 Mo"},
      {"hidden", {}, true, "●  Overlay actif · sac : 1 item(s) · cadres masqués · CPU 0.0 % · RAM 0 Mo"},
  };
  for (const auto& c : cases) {
    SharedOverlayState shared;
    shared.detections = {{{20, 20, 40, 40}, "B1"}};
    shared.panel_kinds = {"bag"};
    shared.frames_hidden = c.hidden;
    Picture picture;
    EXPECT_EQ(paint_frames_and_status(picture.buffer, shared, c.modes, std::nullopt), c.line) << c.what;
    EXPECT_EQ(picture.lit(), 0u) << c.what;
  }
}

TEST(OverlayPicture, FilteredCountAndUpdateStatus) {
  SharedOverlayState shared;
  shared.detections = {{{20, 20, 40, 40}, "B1"}, {{120, 20, 40, 40}, "U2"}};
  shared.panel_kinds = {"container"};
  shared.filter = {"U2"};
  Picture picture;
  const std::string line = paint_frames_and_status(picture.buffer, shared, {}, "Mise à jour échouée : réseau");
  EXPECT_EQ(line,
            "●  Overlay actif · coffre : 1 item(s) · collections U2 · CPU 0.0 % · RAM 0 Mo · Mise à jour échouée : "
            "réseau");
  EXPECT_EQ(picture.words[20 * 200 + 20], 0u);          // B1 filtered out
  EXPECT_EQ(picture.words[20 * 200 + 120], 0xFFFFD500u);  // U2 framed
}

TEST(OverlayPicture, OpaqueFixUpOfTheBadgeBoxIsClipped) {
  Picture picture;
  std::fill(picture.words.begin(), picture.words.end(), 0x00202020u);
  make_opaque(picture.buffer, TextBox{-50, 10, 30, 20});
  EXPECT_EQ(picture.words[10 * 200 + 0], 0xFF202020u);
  EXPECT_EQ(picture.words[19 * 200 + 29], 0xFF202020u);
  EXPECT_EQ(picture.words[19 * 200 + 30], 0x00202020u);
  EXPECT_EQ(picture.words[20 * 200 + 0], 0x00202020u);
}

}  // namespace
}  // namespace pickwise
