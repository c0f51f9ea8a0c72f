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
