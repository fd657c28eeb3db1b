#pragma once
// The start-up's stages timed inside the process, for finding where a window's first frame
// spends its time (bench_start times the whole from outside). Set HAULROAD_START_TIMES in the
// environment and each stage writes one line on stderr:
//   start: STAGE at MS ms, main thread's CPU MS ms
// with the time on steady_clock (the monotonic clock, as the program that spawned the game reads
// it, so that it can subtract its own spawn time) and the CPU time used so far by the main
// thread, which marks every stage.

namespace hr::device {

/// Notes that the start-up reached `stage` (a short name with no spaces); nothing unless
/// HAULROAD_START_TIMES is set.
void markStart(const char* stage);

}  // namespace hr::device
