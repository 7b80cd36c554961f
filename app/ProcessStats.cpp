/*
 * Asks Linux for the CPU time, peak memory and age of the running process. CPU times come from the
 * kernel's clocks, while the age is worked out from the process's entry in /proc.
 */
#include "app/ProcessStats.hpp"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace app {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 1024 to the MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double secondsSinceProcessStart(std::chrono::steady_clock::time_point fallback) {
    const double sinceFallback =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fallback).count();
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after its closing parenthesis are plain.
    const auto close = text.rfind(')');
    // An unreadable file leaves the text empty, which ends up here as well.
    if (close == std::string::npos)
        return sinceFallback;
    // Skips the parenthesis and the space after it.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (start time, in clock ticks after boot) is the 20th after the name: skip 19.
    for (int i = 0; i < 19 && fields >> field; ++i) {
    }
    long long startTicks = 0;
    if (!(fields >> startTicks))
        return sinceFallback;
    timespec boot{};
    // The start time is counted from boot with suspended time included, so the clock must include
    // it too.
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
    // At 100 ticks a second, 12345 ticks are 123.45 s after boot.
    const double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double since = now - started;
    // Tick rounding can make the age a little short, so it is never reported below the time since
    // `fallback`.
    return since >= sinceFallback ? since : sinceFallback;
}

} // namespace app
