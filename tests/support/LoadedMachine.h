// The room a busy machine needs past a bound that the behaviour itself sets
// (a time-out, a wait the program makes). On a machine whose cores all have
// other work, every thread of the program and every peer waits for a
// processor at each step, and a clock sped up for a test counts those waits
// as many times over. Such a bound is read on the platform clock, the one the
// program waits on, with this much more.
#pragma once

#include "Clock.h"

// Real time a loaded machine may add to one run of waits.
const DWORD kLoadedMachineRealMs = 2000;

// The same on the platform clock at its present speed.
inline DWORD LoadedMachineSlackMs() { return DWORD(kLoadedMachineRealMs * PlatformClockScale()); }
