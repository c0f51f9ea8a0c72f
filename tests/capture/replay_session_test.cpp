#include "capture/replay_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/png_write.h"
#include "support/scratch_folder.h"

namespace pickwise {
namespace {

// Only guards against a hang: the tests never depend on how fast frames come.
constexpr std::chrono::seconds kHangGuard{20};

// Pixel (x, y) is (R = x, G = y, B = 200).
std::filesystem::path write_screen(const testing::ScratchFolder& folder, std::uint32_t width, std::uint32_t height) {
  RgbaImage image{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200, 255});
    }
  }
  const std::vector<std::uint8_t> png = encode_png(image).value();
  return folder.write("screen.png", std::string(png.begin(), png.end()));
}

// Counts handler calls and lets a test wait for a number of them.
class FrameLog {
 public:
  void record(FrameImage crop) {
    std::lock_guard lock(mutex_);
    crops_.push_back(std::move(crop));
    changed_.notify_all();
  }
  bool wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangGuard, [&] { return crops_.size() >= count; });
  }
  std::vector<FrameImage> crops() {
    std::lock_guard lock(mutex_);
    return crops_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FrameImage> crops_;
};

TEST(ReplaySession, DeliversThePictureOneCallAtATimeUntilStopped) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 64, 48);
  FrameLog log;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  CaptureRequest request;
  request.screen_width = 64;
  request.screen_height = 48;
  request.on_frame = [&](CapturedFrame& frame) -> Status {
    if (inside.fetch_add(1) != 0) overlapped = true;
    Result<FrameImage> crop = frame.read_crop({10, 20, 3, 2});
    inside.fetch_sub(1);
    if (!crop) return Failure{crop.error()};
    log.record(std::move(crop.value()));
    return Ok{};
  };
  auto session = start_replay_capture(file, std::move(request));
  ASSERT_TRUE(session.ok()) << session.error();
  ASSERT_TRUE(log.wait_for(2));
  EXPECT_TRUE(session.value()->stop().ok());

  const std::vector<FrameImage> crops = log.crops();
  EXPECT_FALSE(overlapped);
  const FrameImage& crop = crops.front();
  EXPECT_EQ(crop.origin_x, 10);
  EXPECT_EQ(crop.origin_y, 20);
  EXPECT_EQ(crop.width, 3);
  EXPECT_EQ(crop.height, 2);
  // B, G, R, A of (10, 20) then (11, 20).
  EXPECT_EQ((std::vector<std::uint8_t>(crop.pixels.begin(), crop.pixels.begin() + 8)),
            (std::vector<std::uint8_t>{200, 20, 10, 255, 200, 20, 11, 255}));
  EXPECT_EQ(crop.pixels[3 * 4 + 1], 21);  // second row
}

// stop() returns only once a handler call in progress has ended, so nothing arrives after
// it: the handler is held inside its second call while stop() runs, and records whether
// stop() had returned by the time it ends.
TEST(ReplaySession, StopWaitsForTheHandlerCallInProgress) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 16, 8);
  std::mutex mutex;
  std::condition_variable changed;
  int calls = 0;
  bool stop_called = false, stop_returned = false, ended_after_stop = false, last_call_ended = false;
  CaptureRequest request;
  request.screen_width = 16;
  request.screen_height = 8;
  request.on_frame = [&](CapturedFrame&) -> Status {
    std::unique_lock lock(mutex);
    if (++calls == 2) {
      changed.notify_all();
      changed.wait_for(lock, kHangGuard, [&] { return stop_called; });
      // A stop() that does not wait for this call returns meanwhile.
      changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return stop_returned; });
      ended_after_stop = stop_returned;
      last_call_ended = true;
      changed.notify_all();
    }
    return Ok{};
  };
  auto session = start_replay_capture(file, std::move(request));
  ASSERT_TRUE(session.ok()) << session.error();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kHangGuard, [&] { return calls == 2; }));
    stop_called = true;
    changed.notify_all();
  }
  EXPECT_TRUE(session.value()->stop().ok());
  std::unique_lock lock(mutex);
  stop_returned = true;
  changed.notify_all();
  ASSERT_TRUE(changed.wait_for(lock, kHangGuard, [&] { return last_call_ended; }));
  EXPECT_FALSE(ended_after_stop);
  EXPECT_EQ(calls, 2);  // and no call after the one stop() waited for
}

TEST(ReplaySession, AFailingHandlerEndsTheSessionWithItsMessage) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 16, 8);
  std::atomic<int> calls{0};
  FrameLog log;
  CaptureRequest request;
  request.screen_width = 16;
  request.screen_height = 8;
  request.on_frame = [&](CapturedFrame& frame) -> Status {
    ++calls;
    Result<FrameImage> crop = frame.read_crop({10, 0, 10, 1});  // past the right edge
    log.record({});
    if (!crop) return Failure{crop.error()};
    return Ok{};
  };
  auto session = start_replay_capture(file, std::move(request));
  ASSERT_TRUE(session.ok()) << session.error();
  ASSERT_TRUE(log.wait_for(1));
  const Status result = session.value()->stop();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Capture crop {10, 0, 10, 1} does not lie inside the 16x8 frame");
  EXPECT_EQ(calls.load(), 1);
}

TEST(ReplaySession, AThrowingHandlerEndsTheSessionInsteadOfTheProcess) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 16, 8);
  FrameLog log;
  CaptureRequest request;
  request.screen_width = 16;
  request.screen_height = 8;
  request.on_frame = [&](CapturedFrame&) -> Status {
    log.record({});
    throw std::runtime_error("no memory left");
  };
  auto session = start_replay_capture(file, std::move(request));
  ASSERT_TRUE(session.ok()) << session.error();
  ASSERT_TRUE(log.wait_for(1));
  const Status result = session.value()->stop();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "The frame handler failed: no memory left");
}

TEST(ReplaySession, APictureOfAnotherSizeIsAStartFailure) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 16, 8);
  CaptureRequest request;
  request.screen_width = 1920;
  request.screen_height = 1080;
  request.on_frame = [](CapturedFrame&) -> Status { return Ok{}; };
  auto session = start_replay_capture(file, std::move(request));
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error(), "Replay picture " + file.string() + " is 16x8, the screen is 1920x1080");
}

TEST(ReplaySession, StopRightAfterStartEndsIt) {
  testing::ScratchFolder folder;
  const auto file = write_screen(folder, 16, 8);
  for (int round = 0; round < 20; ++round) {
    CaptureRequest request;
    request.screen_width = 16;
    request.screen_height = 8;
    request.on_frame = [](CapturedFrame&) -> Status { return Ok{}; };
    auto session = start_replay_capture(file, std::move(request));
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_TRUE(session.value()->stop().ok());
    EXPECT_TRUE(session.value()->stop().ok());  // a second stop is harmless
  }
}

}  // namespace
}  // namespace pickwise
