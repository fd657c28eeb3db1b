// The drawn frame in a real window (needs an X display: under Xvfb, SDL's OpenGL renderer on
// llvmpipe; with --software, SDL's software renderer of the window), the world kept between
// frames beside the world drawn straight every frame, on the same renderer:
//  - first the two are drawn one after the other on every frame of a run and read back, and
//    the pixels that differ are counted (they must be none);
//  - then each runs the same number of frames alone, drawn and presented, timed (the
//    renderer is made without vsync, so that a frame takes its own time).
// Cases: CityMode after 30 frames of settling, and day missions while the bot drives them.
//
//   DISPLAY=:N build/release/bench/bench_render_window [--frames N] [--software]
//
// Prints one line a case; exits 1 when a case's pictures differ, 2 when it cannot run.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/device/renderer.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    std::string name;
    /// Makes the game ready to draw; false when it cannot.
    std::function<bool(Game&, std::unique_ptr<DrivenLevel>&)> start;
};

struct Outcome {
    long long differing = 0;  ///< pixels, over every compared frame
    long long beyondOne = 0;  ///< of them, those off by more than one step in a channel
    int largest = 0;          ///< the largest step in a channel
    int worstFrame = -1;
    double keptMs = 0, straightMs = 0;  ///< median frame, drawn and presented
    double keptMeanMs = 0, straightMeanMs = 0;
};

std::vector<std::uint32_t> readPixels(SDL_Renderer* sdl, int w, int h) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

void step(Game& game, DrivenLevel* drive) {
    SDL_PumpEvents();
    if (drive != nullptr)
        drive->frameUntimed();
    else
        game.engine.runFrame(Engine::kFixedStep);
}

bool run(SDL_Renderer* sdl, const Case& c, int frames, Outcome& out, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    // Compared: both drawn on the same frame and read back.
    {
        Game game;
        std::unique_ptr<DrivenLevel> drive;
        if (!game.ok() || !c.start(game, drive)) {
            error = "cannot start " + c.name;
            return false;
        }
        device::Renderer kept(sdl), straight(sdl);
        straight.keepWorldPicture(false);
        int fromKept = 0;
        for (int f = 0; f < frames; ++f) {
            step(game, drive.get());
            kept.drawFrame(game.engine, nullptr);
            if (kept.worldDrawn().kept) ++fromKept;
            const std::vector<std::uint32_t> a = readPixels(sdl, w, h);
            straight.drawFrame(game.engine, nullptr);
            const std::vector<std::uint32_t> b = readPixels(sdl, w, h);
            SDL_RenderPresent(sdl);
            long long n = 0;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (a[i] == b[i]) continue;
                ++n;
                int most = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xffu) -
                                                   static_cast<int>((b[i] >> shift) & 0xffu)));
                out.largest = std::max(out.largest, most);
                out.beyondOne += most > 1;
            }
            if (n > 0 && out.worstFrame < 0 && std::getenv("BENCH_WINDOW_SHOTS") != nullptr) {
                for (int k = 0; k < 2; ++k) {
                    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(
                        const_cast<std::uint32_t*>((k == 0 ? a : b).data()), w, h, 32, w * 4,
                        SDL_PIXELFORMAT_ARGB8888);
                    const std::string file = std::string(std::getenv("BENCH_WINDOW_SHOTS")) + "/" +
                                             std::to_string(k) + "-" + std::to_string(c.name.size()) + ".bmp";
                    SDL_SaveBMP(shot, file.c_str());
                    SDL_FreeSurface(shot);
                }
            }
            if (n > 0 && out.worstFrame < 0) out.worstFrame = f;
            out.differing += n;
        }
        if (fromKept < frames / 2) {
            error = c.name + ": only " + std::to_string(fromKept) + " of " + std::to_string(frames) +
                    " frames came from the kept picture";
            return false;
        }
    }
    // Timed: each alone, from the same start.
    for (const bool keep : {true, false}) {
        Game game;
        std::unique_ptr<DrivenLevel> drive;
        if (!c.start(game, drive)) return false;
        device::Renderer renderer(sdl);
        renderer.keepWorldPicture(keep);
        std::vector<double> ms;
        for (int f = 0; f < frames; ++f) {
            step(game, drive.get());
            const Clock::time_point t0 = Clock::now();
            renderer.drawFrame(game.engine, nullptr);
            SDL_RenderPresent(sdl);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        double sum = 0;
        for (double v : ms) sum += v;
        (keep ? out.keptMs : out.straightMs) = percentile(ms, 0.5);
        (keep ? out.keptMeanMs : out.straightMeanMs) = sum / static_cast<double>(ms.size());
    }
    return true;
}

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    using namespace hr::bench;
    int frames = 300;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (a == "--software") {
            software = true;
        } else {
            std::fprintf(stderr, "bench_render_window: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (frames < 1) {
        std::fprintf(stderr, "bench_render_window: --frames needs a whole number, 1 or more\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_render_window: no display: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("bench_render_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* sdl =
        window == nullptr
            ? nullptr
            : SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (sdl == nullptr) {
        std::fprintf(stderr, "bench_render_window: no window or renderer: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    std::printf("renderer %s, %d frames a case\n", info.name, frames);
    std::vector<Case> cases;
    cases.push_back({"SceneFrame/CityMode", [](Game& g, std::unique_ptr<DrivenLevel>&) {
                         if (!g.engine.loadScene("CityMode")) return false;
                         for (int i = 0; i < 30; ++i) g.engine.runFrame(hr::Engine::kFixedStep);
                         return true;
                     }});
    for (int level : {0, 2})
        cases.push_back({"DrivingFrame/DayLevel" + std::to_string(level),
                         [level](Game& g, std::unique_ptr<DrivenLevel>& d) {
                             d = std::make_unique<DrivenLevel>(g, level);
                             return d->moving();
                         }});
    int status = 0;
    std::printf("%-26s %12s %14s %14s %16s %16s\n", "case", "differing", "kept median", "straight median",
                "kept mean", "straight mean");
    for (const Case& c : cases) {
        Outcome out;
        std::string error;
        if (!run(sdl, c, frames, out, error)) {
            std::fprintf(stderr, "bench_render_window: %s\n", error.c_str());
            status = 2;
            continue;
        }
        std::printf("%-26s %12lld %11.2f ms %12.2f ms %13.2f ms %13.2f ms\n", c.name.c_str(), out.differing,
                    out.keptMs, out.straightMs, out.keptMeanMs, out.straightMeanMs);
        if (out.differing > 0) {
            std::printf("  first differing frame %d; %lld pixels off by more than one step, by up to %d\n",
                        out.worstFrame, out.beyondOne, out.largest);
            status = std::max(status, 1);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
