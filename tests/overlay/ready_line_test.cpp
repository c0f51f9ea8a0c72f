#include "overlay/ready_line.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(ReadyLine, NamesTheScreenAndThreeHotkeys) {
  const Hotkeys keys{{6, 'C'}, {1, 0xC0}, {0, 0}, {0, 0x70}};
  EXPECT_EQ(ready_line(1920, 1080, keys),
            "overlay ready, screen 1920x1080. Collections: Ctrl+Maj+C, show/hide: Alt+touche 192, quit: aucun "
            "(or the tray icon).\n");
}

TEST(ReadyLine, ResourceLine) {
  EXPECT_EQ(resource_line(0, 0), "cpu 0.0 %, ram 0 MB\n");
  EXPECT_EQ(resource_line(12.345, 84.6), "cpu 12.3 %, ram 85 MB\n");
}

TEST(ReadyLine, CpuPercentOfTheWholeMachine) {
  // 1 s of processor time over 2 s on 4 processors: 12.5 %.
  EXPECT_DOUBLE_EQ(cpu_percent(10'000'000, 2.0, 4), 12.5);
  EXPECT_DOUBLE_EQ(cpu_percent(10'000'000, 2.0, 0), 50.0);  // 0 processors count as 1
  EXPECT_EQ(cpu_percent(10'000'000, 0.0, 4), 0.0);
}

}  // namespace
}  // namespace pickwise
