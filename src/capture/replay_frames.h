#pragma once
// A picture file standing in for the screen (OVERLAY_REPLAY): development and test runs
// without the Windows capture service, for instance under Wine.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "img/frame_image.h"
#include "base/result.h"

namespace pickwise {

// Decodes PNG bytes into a whole-screen frame of B, G, R, A pixels; the picture must have exactly
// the screen's size. `name` names the file in the messages.
Result<FrameImage> decode_replay_picture(std::span<const std::uint8_t> bytes, std::uint64_t screen_width,
                                         std::uint64_t screen_height, const std::string& name);

// The same into `frame`, whose pixel buffer is reused: the bytes are checked whole before
// a pixel of it changes, so that on failure `frame` still holds what it held.
Status decode_replay_picture_into(std::span<const std::uint8_t> bytes, std::uint64_t screen_width,
                                  std::uint64_t screen_height, const std::string& name, FrameImage& frame);

// The replay picture file and the last good frame read from it.
class ReplayPicture {
 public:
  enum class Refresh { unchanged, reloaded, kept_previous };

  // Reads and checks the file; a failure here is the replay's start failure.
  static Result<ReplayPicture> load(std::filesystem::path path, std::uint64_t screen_width,
                                    std::uint64_t screen_height);

  // Reads the file again when its modification time or size changed since the last look. A file
  // that cannot be read or used now leaves the last good picture in place.
  Refresh refresh();

  const FrameImage& frame() const { return frame_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Stamp {
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };

  ReplayPicture(std::filesystem::path path, std::uint64_t screen_width, std::uint64_t screen_height)
      : path_(std::move(path)), screen_width_(screen_width), screen_height_(screen_height) {}
  std::optional<std::vector<std::uint8_t>> read_bytes() const;

  std::filesystem::path path_;
  std::uint64_t screen_width_ = 0;
  std::uint64_t screen_height_ = 0;
  Stamp stamp_;
  FrameImage frame_;
};

}  // namespace pickwise
