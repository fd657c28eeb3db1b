// A whole-process cold start of the real game binary, as a player starts it: a new process
// (nothing parsed or cached), the main menu loaded from the shipped files, its first frame
// run and drawn by the software renderer, and the clean exit after it:
//   haulroad --headless --frames 1 --screenshot DIR --save :memory:
// The first frame is drawn into DIR as a PNG; the bench waits for that file to be closed
// (inotify), then for the process to end.
// The floor, ProcessFloor: the same binary started with --version (loaded, linked, its static
// set-up run) and ended.
// Counters: first_frame_ms (spawn to the first drawn frame written; PNG writing included),
// exit_ms (from then to the process ended and reaped) and total_ms; medians of the runs.
//
// WindowStart: the start-up in a real window (under the X display of $DISPLAY; tools/bench
// starts an Xvfb for it): `haulroad --first-frame` against bare_window, a bare SDL program
// that opens the same window and renderer and shows one frame, the two in turn, each timed
// from its spawn to its "first frame shown" line. Counters: game_ms and bare_ms (medians) and
// ratio, the median of the pairs' ratios, each game run over the bare run beside it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace hr::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double firstFrameMs = 0.0;
    double exitMs = 0.0;
    bool ok = false;
    std::string error;
};

pid_t spawn(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args.front().c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned == 0) return child;
    error = "cannot start " + args.front() + ": " + std::strerror(spawned);
    return -1;
}

Run startOnce(const fs::path& shots) {
    Run run;
    fs::remove_all(shots);
    fs::create_directories(shots);
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, shots.c_str(), IN_CLOSE_WRITE) < 0) {
        run.error = "inotify: " + std::string(std::strerror(errno));
        if (watch >= 0) close(watch);
        return run;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = spawn({HAULROAD_BINARY, "--headless", "--frames", "1", "--screenshot", shots.string(),
                               "--save", ":memory:", "--scenes", shippedScenes().string()},
                              run.error);
    if (child < 0) {
        close(watch);
        return run;
    }
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(watch, buffer, sizeof buffer);
    const Clock::time_point drawn = Clock::now();
    close(watch);
    int status = 0;
    waitpid(child, &status, 0);
    const Clock::time_point ended = Clock::now();
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = "the game did not draw its first frame and exit cleanly";
        return run;
    }
    run.firstFrameMs = std::chrono::duration<double, std::milli>(drawn - start).count();
    run.exitMs = std::chrono::duration<double, std::milli>(ended - drawn).count();
    run.ok = true;
    return run;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const fs::path shots = fs::temp_directory_path() / ("haulroad-bench-start-" + std::to_string(::getpid()));
    std::vector<double> first;
    std::vector<double> exit;
    std::vector<double> total;
    for (auto _ : state) {
        const Run run = startOnce(shots);
        if (!run.ok) {
            fs::remove_all(shots);
            return state.SkipWithError(run.error.c_str());
        }
        first.push_back(run.firstFrameMs);
        exit.push_back(run.exitMs);
        total.push_back(run.firstFrameMs + run.exitMs);
        state.SetIterationTime(total.back() / 1000.0);
    }
    fs::remove_all(shots);
    state.counters["first_frame_ms"] = percentile(first, 0.5);
    state.counters["exit_ms"] = percentile(exit, 0.5);
    state.counters["total_ms"] = percentile(total, 0.5);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Spawns `args` with its stdout on a pipe and times it to its first line, then reaps it.
/// Nothing (with `error` set) when it did not say "first frame shown" and exit with 0.
std::optional<double> msToFirstFrame(const std::vector<std::string>& args, std::string& error) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "pipe: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        error = "cannot start " + args.front() + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    std::string said;
    char buffer[256];
    while (said.find('\n') == std::string::npos) {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    const Clock::time_point shown = Clock::now();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (said.rfind("first frame shown\n", 0) != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args.front() + " did not show its first frame and exit cleanly (said \"" + said + "\")";
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

void BM_WindowStart(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return state.SkipWithError("no X display ($DISPLAY): run under Xvfb, as tools/bench does");
    const std::vector<std::string> game = {HAULROAD_BINARY, "--first-frame", "--save",
                                           ":memory:",      "--scenes",      shippedScenes().string()};
    const std::vector<std::string> bare = {HAULROAD_BARE_WINDOW};
    std::vector<double> gameMs, bareMs, ratios;
    for (auto _ : state) {
        std::string error;
        const std::optional<double> g = msToFirstFrame(game, error);
        const std::optional<double> b = g ? msToFirstFrame(bare, error) : std::nullopt;
        if (!g || !b) return state.SkipWithError(error.c_str());
        gameMs.push_back(*g);
        bareMs.push_back(*b);
        ratios.push_back(*g / *b);
        state.SetIterationTime(*g / 1000.0);
    }
    state.counters["game_ms"] = percentile(gameMs, 0.5);
    state.counters["bare_ms"] = percentile(bareMs, 0.5);
    state.counters["ratio"] = percentile(ratios, 0.5);
}
BENCHMARK(BM_WindowStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessFloor(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::string error;
        const pid_t child = spawn({HAULROAD_BINARY, "--version"}, error);
        if (child < 0) return state.SkipWithError(error.c_str());
        int status = 0;
        waitpid(child, &status, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000.0);
    }
    state.counters["total_ms"] = percentile(ms, 0.5);
}
BENCHMARK(BM_ProcessFloor)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr::bench

BENCHMARK_MAIN();
