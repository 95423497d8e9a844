// While it lives the platform clock all but stands still: what a test adds
// one after the other gets the same time stamp, and no deadline passes
// while the test waits on a peer in real time; the test moves the clock on
// by hand (PlatformClockAdvance).
#pragma once

#include "Clock.h"

struct SlowClock {
  SlowClock() { PlatformClockSetScale(1e-6); }
  ~SlowClock() { PlatformClockSetScale(1); }
  SlowClock(const SlowClock&) = delete;
  SlowClock& operator=(const SlowClock&) = delete;
};
