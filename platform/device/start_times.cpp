#include "platform/device/start_times.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace hr::device {

namespace {

// What clock_gettime reads a clock into (its second argument), found from its declaration.
template <typename Result, typename Clock, typename Into>
Into clockTarget(Result (*)(Clock, Into) noexcept);
template <typename Result, typename Clock, typename Into>
Into clockTarget(Result (*)(Clock, Into));
using ClockReading = std::remove_pointer_t<decltype(clockTarget(&clock_gettime))>;

/// The CPU time the calling thread has used.
double threadCpuMilliseconds() {
    ClockReading t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

void markStart(const char* stage) {
    static const bool on = std::getenv("HAULROAD_START_TIMES") != nullptr;
    if (!on) return;
    const std::chrono::duration<double, std::milli> now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "start: %s at %.3f ms, main thread's CPU %.3f ms\n", stage, now.count(),
                 threadCpuMilliseconds());
}

}  // namespace hr::device
