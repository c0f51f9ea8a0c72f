#include "standin_options.h"

#include <charconv>

namespace standin {
namespace {

// A whole decimal number without sign, or nothing.
std::optional<std::uint32_t> number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions parse_standin_options(const std::function<std::optional<std::string>(const char*)>& lookup) {
  ParsedOptions parsed;
  StandInOptions& o = parsed.options;
  auto bad = [&parsed](const char* name, const std::string& value) {
    parsed.errors.push_back(std::string(name) + ": unusable value \"" + value + "\"");
  };
  auto count = [&](const char* name, std::optional<std::uint32_t>& into) {
    if (auto value = lookup(name)) {
      into = number(*value);
      if (!into) bad(name, *value);
    }
  };

  if (auto value = lookup("CAPTURE_STANDIN_PICTURE")) o.picture = *value;
  count("CAPTURE_STANDIN_FRAME_MS", o.frame_ms);
  if (o.frame_ms == 0u) {
    bad("CAPTURE_STANDIN_FRAME_MS", "0");
    o.frame_ms.reset();
  }
  if (auto value = lookup("CAPTURE_STANDIN_MISSING")) {
    std::string_view rest = *value;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view name = rest.substr(0, comma);
      if (name == "IsCursorCaptureEnabled") o.cursor_property = false;
      else if (name == "IsBorderRequired") o.border_property = false;
      else if (name == "MinUpdateInterval") o.interval_property = false;
      else bad("CAPTURE_STANDIN_MISSING", std::string(name));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  if (auto value = lookup("CAPTURE_STANDIN_API")) {
    if (*value == "absent") o.api = ApiState::absent;
    else if (*value == "unsupported") o.api = ApiState::unsupported;
    else bad("CAPTURE_STANDIN_API", *value);
  }
  if (auto value = lookup("CAPTURE_STANDIN_ITEM")) {
    if (*value == "fail") o.item_fails = true;
    else bad("CAPTURE_STANDIN_ITEM", *value);
  }
  if (auto value = lookup("CAPTURE_STANDIN_BORDER_CONSENT")) {
    if (*value == "denied") o.border_consent = false;
    else if (*value != "allowed") bad("CAPTURE_STANDIN_BORDER_CONSENT", *value);
  }
  if (auto value = lookup("CAPTURE_STANDIN_RESIZE")) {
    // N:WxH
    const std::string_view text = *value;
    const std::size_t colon = text.find(':');
    const std::size_t x = text.find('x', colon == std::string_view::npos ? 0 : colon);
    std::optional<std::uint32_t> after, w, h;
    if (colon != std::string_view::npos && x != std::string_view::npos) {
      after = number(text.substr(0, colon));
      w = number(text.substr(colon + 1, x - colon - 1));
      h = number(text.substr(x + 1));
    }
    if (after && w && h && *w > 0 && *h > 0 && *w <= 16384 && *h <= 16384) {
      o.resize_after = after;
      o.resize_width = static_cast<std::int32_t>(*w);
      o.resize_height = static_cast<std::int32_t>(*h);
    } else {
      bad("CAPTURE_STANDIN_RESIZE", *value);
    }
  }
  count("CAPTURE_STANDIN_CLOSE_ITEM_AFTER", o.close_item_after);
  count("CAPTURE_STANDIN_REMOVE_DEVICE_AFTER", o.remove_device_after);
  if (auto value = lookup("CAPTURE_STANDIN_TRACE")) o.trace = *value;
  return parsed;
}

}  // namespace standin
