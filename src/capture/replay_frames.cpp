#include "capture/replay_frames.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "img/decode.h"
#include "text/utf8.h"

namespace pickwise {
namespace {

// Far above any screen's PNG; a bigger file is not a picture we would use.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // Room for the whole file at once: growing a screen-sized buffer step by step would hold
  // two copies of it for a moment.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size <= kMaxFileBytes) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + got > kMaxFileBytes) return std::nullopt;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

Status decode_replay_picture_into(std::span<const std::uint8_t> bytes, std::uint64_t screen_width,
                                  std::uint64_t screen_height, const std::string& name, FrameImage& frame) {
  // Checked first, a row at a time: decoding beside the frame in hand would hold two
  // screen-sized pictures at once, and decoding over it would spoil it when the file is damaged.
  const std::optional<ImageSize> size = read_image_size(bytes);
  if (!size || !image_decodes(bytes)) {
    return Failure{"Cannot read replay picture " + name + ": not a PNG picture, or a damaged one"};
  }
  if (size->width != screen_width || size->height != screen_height) {
    return Failure{"Replay picture " + name + " is " + std::to_string(size->width) + "x" +
                   std::to_string(size->height) + ", the screen is " + std::to_string(screen_width) + "x" +
                   std::to_string(screen_height)};
  }
  RgbaImage picture;
  picture.pixels = std::move(frame.pixels);
  const bool decoded = decode_image_into(bytes, picture);
  frame.pixels = std::move(picture.pixels);
  // The bytes were just decoded whole, so this decode cannot meet anything new.
  if (!decoded) return Failure{"Cannot read replay picture " + name + ": not a PNG picture, or a damaged one"};
  // RGBA to BGRA in place: the capture hands out blue first.
  for (std::size_t i = 0; i + 3 < frame.pixels.size(); i += 4) std::swap(frame.pixels[i], frame.pixels[i + 2]);
  frame.screen_width = screen_width;
  frame.screen_height = screen_height;
  frame.origin_x = 0;
  frame.origin_y = 0;
  frame.width = static_cast<std::int64_t>(screen_width);
  frame.height = static_cast<std::int64_t>(screen_height);
  frame.bytes_per_pixel = 4;
  frame.bgr_order = true;
  return Ok{};
}

Result<FrameImage> decode_replay_picture(std::span<const std::uint8_t> bytes, std::uint64_t screen_width,
                                         std::uint64_t screen_height, const std::string& name) {
  FrameImage frame;
  if (Status decoded = decode_replay_picture_into(bytes, screen_width, screen_height, name, frame); !decoded) {
    return Failure{decoded.error()};
  }
  return frame;
}

Result<ReplayPicture> ReplayPicture::load(std::filesystem::path path, std::uint64_t screen_width,
                                          std::uint64_t screen_height) {
  ReplayPicture picture(std::move(path), screen_width, screen_height);
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(picture.path_, error);
  const auto size = error ? 0 : std::filesystem::file_size(picture.path_, error);
  if (error) {
    return Failure{"Cannot read replay picture " + path_utf8(picture.path_) + ": " + error.message()};
  }
  const std::optional<std::vector<std::uint8_t>> bytes = picture.read_bytes();
  if (!bytes) return Failure{"Cannot read replay picture " + path_utf8(picture.path_) + ": the file cannot be read"};
  Status decoded = decode_replay_picture_into(*bytes, screen_width, screen_height, path_utf8(picture.path_),
                                              picture.frame_);
  if (!decoded) return Failure{decoded.error()};
  picture.stamp_ = Stamp{modified, size};
  return picture;
}

ReplayPicture::Refresh ReplayPicture::refresh() {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(path_, error);
  const auto size = error ? 0 : std::filesystem::file_size(path_, error);
  if (error) return Refresh::kept_previous;
  const Stamp now{modified, size};
  if (now == stamp_) return Refresh::unchanged;
  // Remembered before reading: a writer still busy with the file changes the stamp again,
  // and the finished file is then read on a later look.
  stamp_ = now;
  const std::optional<std::vector<std::uint8_t>> bytes = read_bytes();
  if (!bytes) return Refresh::kept_previous;
  if (!decode_replay_picture_into(*bytes, screen_width_, screen_height_, path_utf8(path_), frame_)) {
    return Refresh::kept_previous;
  }
  return Refresh::reloaded;
}

std::optional<std::vector<std::uint8_t>> ReplayPicture::read_bytes() const { return read_whole_file(path_); }

}  // namespace pickwise
