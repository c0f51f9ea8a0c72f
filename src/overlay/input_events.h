#pragma once
// Which low-level mouse events count as user input. A plain move does not (the player
// looks around); a move with a button held is a drag and does.
#include <cstdint>

#include "analysis/input_signals.h"

namespace pickwise {

// Window message numbers the low-level mouse hook receives.
namespace mouse_message {
inline constexpr std::uint32_t move = 0x0200;
inline constexpr std::uint32_t left_down = 0x0201, left_up = 0x0202;
inline constexpr std::uint32_t right_down = 0x0204, right_up = 0x0205;
inline constexpr std::uint32_t middle_down = 0x0207, middle_up = 0x0208;
inline constexpr std::uint32_t wheel = 0x020A;
inline constexpr std::uint32_t x_down = 0x020B, x_up = 0x020C;
inline constexpr std::uint32_t hwheel = 0x020E;
}  // namespace mouse_message

// Updates whether a mouse button is held and tells whether the event is user input.
bool mouse_event_is_input(std::uint32_t message, bool& button_held);

// One user input at now_ms: records its time and forces the next analysis. Returns true
// when frames were shown, exactly once per published non-empty list: the overlay must then
// clear them.
bool record_input(InputSignals& signals, std::uint64_t now_ms);

}  // namespace pickwise
