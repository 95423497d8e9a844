#include <gtest/gtest.h>

#include <chrono>

#include "Clock.h"

// The clock moves by the advance and by the real time between the two
// readings, however long a busy machine kept the thread from running.
TEST(Clock, AdvanceMovesTickCountForward) {
  const auto began = std::chrono::steady_clock::now();
  ULONGLONG before = GetTickCount64();
  PlatformClockAdvance(5000);
  ULONGLONG after = GetTickCount64();
  const auto realMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GE(after - before, 5000u);
  EXPECT_LE(after - before, 5000u + ULONGLONG(realMs) + 2);  // each reading drops a part of a millisecond
}

TEST(Clock, ScaledSleepRunsFaster) {
  PlatformClockSetScale(100.0);
  ULONGLONG before = GetTickCount64();
  Sleep(2000);  // 20 ms of real time
  ULONGLONG elapsed = GetTickCount64() - before;
  PlatformClockSetScale(1.0);
  EXPECT_GE(elapsed, 2000u);
  EXPECT_EQ(PlatformClockToRealMs(100), 100u);
}
