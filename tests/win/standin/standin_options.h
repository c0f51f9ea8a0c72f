#pragma once
// What the capture stand-in is asked to do, from its environment variables (read by the
// stand-in only, never by the program):
//   CAPTURE_STANDIN_PICTURE=FILE          the PNG shown on the monitor (its size), else grey
//   CAPTURE_STANDIN_FRAME_MS=N            a frame every N ms whatever MinUpdateInterval asks (a
//                                         stress setting); unset: every MinUpdateInterval, or
//                                         16 ms when that is 0
//   CAPTURE_STANDIN_MISSING=P[,P...]      properties this system lacks: IsCursorCaptureEnabled,
//                                         IsBorderRequired, MinUpdateInterval
//   CAPTURE_STANDIN_API=absent|unsupported  the session type absent from the metadata, or
//                                         present but IsSupported false
//   CAPTURE_STANDIN_ITEM=fail             CreateForMonitor fails
//   CAPTURE_STANDIN_RESIZE=N:WxH          after N frames the monitor's mode becomes W x H
//   CAPTURE_STANDIN_CLOSE_ITEM_AFTER=N    after N frames the capture item closes
//   CAPTURE_STANDIN_REMOVE_DEVICE_AFTER=N after N frames the Direct3D device is removed
//   CAPTURE_STANDIN_BORDER_CONSENT=denied the player refuses capture without a border (default:
//                                         allowed, as an unpackaged program gets it)
//   CAPTURE_STANDIN_TRACE=FILE            a line per event into FILE (frames rendered, read,
//                                         closed, how long their handlers took; pools recreated;
//                                         faults struck); standard error stays for problems
// (CAPTURE_STANDIN_NO_HARDWARE=1, read by the d3d11 proxy, refuses hardware devices.)
// Each fault strikes once per process: a session started afterwards runs normally.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin {

enum class ApiState { present, absent, unsupported };

struct StandInOptions {
  std::string picture;
  std::optional<std::uint32_t> frame_ms;
  bool cursor_property = true;
  bool border_property = true;
  bool interval_property = true;
  ApiState api = ApiState::present;
  bool item_fails = false;
  bool border_consent = true;
  std::optional<std::uint32_t> resize_after;
  std::int32_t resize_width = 0;
  std::int32_t resize_height = 0;
  std::optional<std::uint32_t> close_item_after;
  std::optional<std::uint32_t> remove_device_after;
  std::string trace;  // file name, empty: no trace
};

struct ParsedOptions {
  StandInOptions options;
  std::vector<std::string> errors;  // one per unusable variable, naming it
};

// `lookup` gives a variable's value, or nothing when it is not set.
ParsedOptions parse_standin_options(const std::function<std::optional<std::string>(const char*)>& lookup);

}  // namespace standin
