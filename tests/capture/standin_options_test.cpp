// The capture stand-in's settings (a test tool, not the program): faults and pacing from its
// environment variables, and a clear word for each unusable value.
#include "win/standin/standin_options.h"

#include <gtest/gtest.h>

#include <map>

namespace standin {
namespace {

// Feeds the parser from a map instead of the process environment, so tests cannot disturb each
// other. A missing key gives nullopt, while a key with an empty value gives an empty string; the
// parser treats the two differently.
ParsedOptions parse(const std::map<std::string, std::string>& env) {
  return parse_standin_options([&env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

TEST(StandInOptions, NothingSetIsAHealthySystem) {
  const ParsedOptions parsed = parse({});
  EXPECT_TRUE(parsed.errors.empty());
  const StandInOptions& o = parsed.options;
  EXPECT_TRUE(o.cursor_property && o.border_property && o.interval_property && o.border_consent);
  EXPECT_EQ(o.api, ApiState::present);
  // Joined with ||, so a single fault that is on by default fails the check.
  EXPECT_FALSE(o.item_fails || o.frame_ms || o.resize_after || o.close_item_after || o.remove_device_after);
  EXPECT_TRUE(o.picture.empty() && o.trace.empty());
}

TEST(StandInOptions, ReadsEveryFault) {
  const ParsedOptions parsed = parse({{"CAPTURE_STANDIN_MISSING", "IsBorderRequired,MinUpdateInterval"},
                                      {"CAPTURE_STANDIN_API", "unsupported"},
                                      {"CAPTURE_STANDIN_ITEM", "fail"},
                                      {"CAPTURE_STANDIN_BORDER_CONSENT", "denied"},
                                      {"CAPTURE_STANDIN_FRAME_MS", "50"},
                                      {"CAPTURE_STANDIN_RESIZE", "30:1920x1200"},
                                      {"CAPTURE_STANDIN_CLOSE_ITEM_AFTER", "20"},
                                      {"CAPTURE_STANDIN_REMOVE_DEVICE_AFTER", "0"}});
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  const StandInOptions& o = parsed.options;
  // Not named in the MISSING list, so it stays available while the two listed properties go.
  EXPECT_TRUE(o.cursor_property);
  EXPECT_FALSE(o.border_property || o.interval_property);
  EXPECT_EQ(o.api, ApiState::unsupported);
  EXPECT_TRUE(o.item_fails);
  EXPECT_FALSE(o.border_consent);
  EXPECT_EQ(o.frame_ms, 50u);
  // One setting fills three fields: "30:1920x1200" gives the count before the colon and the width
  // and height around the x.
  EXPECT_EQ(o.resize_after, 30u);
  EXPECT_EQ(o.resize_width, 1920);
  EXPECT_EQ(o.resize_height, 1200);
  EXPECT_EQ(o.close_item_after, 20u);
  // Zero is accepted for this count, although a frame time of 0 is refused in the next test.
  EXPECT_EQ(o.remove_device_after, 0u);
}

// A mistyped setting would otherwise make a fault test pass without its fault.
TEST(StandInOptions, NamesEachUnusableValue) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {{"CAPTURE_STANDIN_MISSING", "IsBorderRequired,Border"},
               {"CAPTURE_STANDIN_API", "gone"},
               {"CAPTURE_STANDIN_ITEM", "1"},
               {"CAPTURE_STANDIN_BORDER_CONSENT", "no"},
               {"CAPTURE_STANDIN_FRAME_MS", "0"},
               {"CAPTURE_STANDIN_FRAME_MS", "-5"},
               {"CAPTURE_STANDIN_CLOSE_ITEM_AFTER", "ten"},
               {"CAPTURE_STANDIN_REMOVE_DEVICE_AFTER", ""},
               {"CAPTURE_STANDIN_RESIZE", "30:1920"},
               {"CAPTURE_STANDIN_RESIZE", "30:0x1200"},
               {"CAPTURE_STANDIN_RESIZE", "1920x1200"},
               {"CAPTURE_STANDIN_RESIZE", "x:1920x1200"}};
  for (const auto& c : cases) {
    // Only one variable is set, so an error can come from no other setting.
    const ParsedOptions parsed = parse({{c.name, c.value}});
    // Exactly one error is expected, even for a list such as "IsBorderRequired,Border" where just
    // the second word is unknown. ASSERT also stops the test before front() is called on an empty
    // list.
    ASSERT_EQ(parsed.errors.size(), 1u) << c.name << "=" << c.value;
    // The variable's name must appear in the message, so that the user knows which setting to
    // correct.
    EXPECT_NE(parsed.errors.front().find(c.name), std::string::npos) << parsed.errors.front();
  }
}

}  // namespace
}  // namespace standin
