// The icon table: every icon drawn by name leaves its mark inside its square and nowhere
// else, an unknown name draws nothing, and every icon the shipped scenes name is there.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/app.h"
#include "platform/device/icons.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// These tests draw icons through a Painter on a 120x120 software surface and judge them by reading
// that surface's pixels back. Each drawing test clears the surface to kClear, draws one icon, then
// counts what changed with marked() or colours(), so a draw without a clear before it would count
// the previous icon too. The counts check that the marks stay within the square, that they scale
// with it and that flipped arrows match. The last test instead gathers icon names from the scene
// files and checks only that drawIcon accepts them.
const Color kClear{10, 20, 30, 255};

/// A small surface cleared to kClear, drawn on by one icon.
class IconsTest : public ::testing::Test {
  protected:
    // A failed assertion leaves SetUp early, but googletest still calls TearDown, which is why the
    // raw pointers start as null and are tested there.
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        painter = std::make_unique<device::Painter>(sdl);
        painter->setSoftwareSurface(surface);
    }
    // Released in reverse order of creation: the painter uses the renderer, and the renderer draws
    // into the surface.
    void TearDown() override {
        painter.reset();
        if (sdl != nullptr) SDL_DestroyRenderer(sdl);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
    // SDL may batch render commands, so the flush puts the clear into the surface before its
    // pixels are touched directly.
    void clear() {
        SDL_SetRenderDrawColor(sdl, kClear.r, kClear.g, kClear.b, 255);
        SDL_RenderClear(sdl);
        SDL_RenderFlush(sdl);
    }
    /// Pixels not of the clear colour, inside and outside the rect (20, 20, 80, 80).
    std::pair<int, int> marked() {
        // Drawing still queued in the renderer would be missing from the pixels read below.
        SDL_RenderFlush(sdl);
        int inside = 0, outside = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                // The pitch counts bytes, so the row is found on a byte pointer and only then read
                // as 32-bit pixels.
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
                Color c;
                SDL_GetRGBA(reinterpret_cast<const std::uint32_t*>(row)[x], surface->format, &c.r, &c.g, &c.b,
                            &c.a);
                // With a tolerance of 0 even a faint blended edge pixel counts, so a slight spill
                // outside the square is noticed.
                if (nearColour(c, kClear, 0)) continue;
                (x >= 20 && x < 100 && y >= 20 && y < 100 ? inside : outside) += 1;
            }
        return {inside, outside};
    }

    /// How many pixels of each colour other than the clear one the surface holds.
    std::map<std::uint32_t, int> colours() {
        SDL_RenderFlush(sdl);
        std::map<std::uint32_t, int> out;
        // The clear colour is mapped to the surface's own format, so raw pixel values can be
        // compared without unpacking each one.
        const std::uint32_t clearPixel = SDL_MapRGBA(surface->format, kClear.r, kClear.g, kClear.b, 255);
        for (int y = 0; y < 120; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < 120; ++x) {
                const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
                if (pixel != clearPixel) ++out[pixel];
            }
        }
        return out;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<device::Painter> painter;
};

::testing::Environment* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlDummyEnvironment);

TEST_F(IconsTest, EveryIconDrawsInsideItsSquare) {
    // The names are written out here and again in the next test; a new icon has to be added to
    // both lists to be covered by both.
    for (const char* name :
         {"pointer", "tick", "lock", "coin", "truck", "driver", "police", "arrow-left", "arrow-right",
          "pause", "horn", "wheel", "pedal", "tilt", "sound-on", "sound-off", "star", "map"}) {
        clear();
        EXPECT_TRUE(device::drawIcon(*painter, name, {20, 20, 80, 80}, {250, 200, 40, 255})) << name;
        const auto [inside, outside] = marked();
        // The square holds 6400 pixels, so more than 100 asks for a real shape and not a few stray
        // dots.
        EXPECT_GT(inside, 100) << name;
        EXPECT_EQ(outside, 0) << name;
    }
}

TEST_F(IconsTest, EveryPartOfAnIconGrowsWithItsSquare) {
    // Each colour an icon leaves (its own, its shade, their blends) covers about a quarter as
    // many pixels in a square half as wide: a part sized in pixels instead of the icon's
    // units stays the same size in both.
    for (const char* name :
         {"pointer", "tick", "lock", "coin", "truck", "driver", "police", "arrow-left", "arrow-right",
          "pause", "horn", "wheel", "pedal", "tilt", "sound-on", "sound-off", "star", "map"}) {
        clear();
        // Both squares are centred on (60, 60); their areas are 10000 and 2500 pixels, hence the
        // expected ratio of four.
        device::drawIcon(*painter, name, {10, 10, 100, 100}, {250, 200, 40, 255});
        const std::map<std::uint32_t, int> large = colours();
        clear();
        device::drawIcon(*painter, name, {35, 35, 50, 50}, {250, 200, 40, 255});
        const std::map<std::uint32_t, int> small = colours();
        for (const auto& [colour, count] : large) {
            if (count < 8) continue;  // a rim of a few pixels where two parts meet
            const auto it = small.find(colour);
            // Half the expected quarter is enough: a colour with 800 pixels in the large square
            // should have about 200 in the small one and passes from 100. A colour missing from
            // the small one counts as 0 and fails.
            EXPECT_GE((it == small.end() ? 0 : it->second) * 8, count)
                << name << " colour " << std::hex << colour;
        }
        // The other direction catches parts of fixed size: 200 pixels here should be about 800 in
        // the large square and need at least 400, so a part covering 200 in both fails here
        // although it passes the loop above.
        for (const auto& [colour, count] : small) {
            if (count < 4) continue;
            const auto it = large.find(colour);
            EXPECT_GE(it == large.end() ? 0 : it->second, count * 2)
                << name << " colour " << std::hex << colour;
        }
    }
}

TEST_F(IconsTest, AnUnknownNameDrawsNothing) {
    // Names must match whole and in case: "Pointer" differs from "pointer" only by its capital,
    // and "sound" is just the start of "sound-on".
    for (const char* name : {"", "Pointer", "sound", "arrow-up"}) {
        clear();
        EXPECT_FALSE(device::drawIcon(*painter, name, {20, 20, 80, 80}, {250, 200, 40, 255})) << name;
        EXPECT_EQ(marked(), std::make_pair(0, 0)) << name;
    }
}

TEST_F(IconsTest, MirroredIconsAreMirrorImages) {
    clear();
    device::drawIcon(*painter, "arrow-left", {20, 20, 80, 80}, {250, 200, 40, 255});
    const auto left = marked();
    clear();
    device::drawIcon(*painter, "arrow-left", {20, 20, 80, 80}, {250, 200, 40, 255}, 0.0f, -1.0f);
    const auto seenFromBehind = marked();
    clear();
    device::drawIcon(*painter, "arrow-right", {20, 20, 80, 80}, {250, 200, 40, 255});
    // The pixel counts may differ by a twentieth, to allow for edge rounding: 2000 marked pixels
    // leave room for 100.
    EXPECT_NEAR(seenFromBehind.first, left.first, left.first / 20);
    EXPECT_NEAR(marked().first, seenFromBehind.first, left.first / 20);
}

TEST_F(IconsTest, EveryIconTheShippedScenesNameIsDrawn) {
    std::set<std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(app::defaultScenesDir())) {
        if (entry.path().extension() != ".yaml") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The files are searched as plain text, not parsed as YAML. A name starts 6 characters on,
        // after "icon: ", and runs while letters, digits or hyphens follow, so "icon: arrow-left"
        // gives "arrow-left".
        for (std::size_t at = text.find("icon: "); at != std::string::npos;
             at = text.find("icon: ", at + 1)) {
            const std::size_t from = at + 6;
            std::size_t to = from;
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char can hold for non-ASCII bytes.
            while (to < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[to])) || text[to] == '-'))
                ++to;
            // A value that starts with another character, such as a quote, gives an empty name and
            // is skipped; the set keeps repeated names once.
            if (to > from) named.insert(text.substr(from, to - from));
        }
    }
    // Without this check a wrong folder or a changed key would leave the loop below nothing to
    // test, and it would pass.
    ASSERT_FALSE(named.empty());
    for (const std::string& name : named)
        EXPECT_TRUE(device::drawIcon(*painter, name, {20, 20, 80, 80}, {250, 200, 40, 255})) << name;
}

}  // namespace
}  // namespace hr::test
