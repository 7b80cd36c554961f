#pragma once

#include <chrono>

namespace app {

// CPU time of the whole process (every thread: the game's and the GL driver's), in seconds.
double processCpuSeconds();
// CPU time of the calling thread alone, in seconds.
double threadCpuSeconds();
// Peak resident memory of the process so far, in MiB.
double peakMemoryMiB();
// Seconds since the process was started by the system (to about 10 ms), or since `fallback` where
// the system does not say.
double secondsSinceProcessStart(std::chrono::steady_clock::time_point fallback);

} // namespace app
