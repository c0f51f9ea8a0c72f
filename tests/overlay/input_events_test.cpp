#include "overlay/input_events.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

using namespace mouse_message;

TEST(InputEvents, MouseSequences) {
  struct Step {
    std::uint32_t message;
    bool input;
    bool held_after;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a move alone is not input", {{move, false, false}, {move, false, false}}},
      {"a drag is", {{left_down, true, true}, {move, true, true}, {left_up, true, false}, {move, false, false}}},
      {"every button", {{right_down, true, true}, {right_up, true, false}, {middle_down, true, true},
                        {middle_up, true, false}, {x_down, true, true}, {x_up, true, false}}},
      {"wheels keep the held state", {{wheel, true, false}, {left_down, true, true}, {hwheel, true, true}}},
      {"other messages", {{0x0203 /* double click */, false, false}, {0x0000, false, false}}},
  };
  for (const auto& c : cases) {
    bool held = false;
    for (const auto& s : c.steps) {
      EXPECT_EQ(mouse_event_is_input(s.message, held), s.input) << c.what << " " << s.message;
      EXPECT_EQ(held, s.held_after) << c.what << " " << s.message;
    }
  }
}

}  // namespace
}  // namespace pickwise

namespace pickwise {
namespace {

TEST(InputEvents, RecordInputTellsTheOverlayOncePerShownList) {
  InputSignals signals;
  signals.frames_shown = true;
  EXPECT_TRUE(record_input(signals, 1200));
  EXPECT_EQ(signals.last_input_ms.load(), 1200u);
  EXPECT_TRUE(signals.force_analysis.load());
  EXPECT_FALSE(signals.frames_shown.load());
  // More input before the analysis publishes again: no further message.
  EXPECT_FALSE(record_input(signals, 1210));
  EXPECT_FALSE(record_input(signals, 1220));
  EXPECT_EQ(signals.last_input_ms.load(), 1220u);
  // The analysis took the flag and published frames again.
  signals.force_analysis.exchange(false);
  signals.frames_shown = true;
  EXPECT_TRUE(record_input(signals, 5000));
  EXPECT_TRUE(signals.force_analysis.load());
}

}  // namespace
}  // namespace pickwise
