#pragma once
// Lines the overlay writes to standard output: the ready line once set up, and the
// resource monitor's reading with OVERLAY_DEBUG.
#include <cstdint>
#include <string>

#include "data/settings.h"

namespace pickwise {

// "overlay ready, screen {w}x{h}. Collections: {pick}, show/hide: {toggle}, quit: {quit}
// (or the tray icon)." and a line feed.
std::string ready_line(std::int32_t width, std::int32_t height, const Hotkeys& hotkeys);

// "cpu {cpu} %, ram {ram} MB" and a line feed; one decimal for the CPU, none for the RAM.
std::string resource_line(double cpu_percent, double ram_mib);

// Process CPU use in percent of the whole machine, from the process's kernel plus user
// time spent (100 ns units) over a wall-clock interval; 0 for an empty interval.
double cpu_percent(std::uint64_t busy_100ns, double elapsed_seconds, std::uint32_t processors);

}  // namespace pickwise
