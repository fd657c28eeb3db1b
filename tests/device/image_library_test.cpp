// SDL_image opened when first used: the game's icon reads as the picture it draws, and a PNG
// written reads back the same, from any thread.

#include "platform/device/image_library.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/device/system.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// These tests load pictures with loadPicture and write them with writePng, checking both results
// and failures. The first loads the icon on a second thread and checks its size; the second sends
// a tiny surface through a PNG file in a temporary folder and compares it pixel by pixel. Surfaces
// that come back belong to the test, which frees them.
TEST(ImageLibraryTest, TheIconReadsOnAnotherThreadAtItsDrawnSize) {
    const std::string icon = device::findData("data/com.haulroad.game.svg");
    ASSERT_FALSE(icon.empty());
    // get() waits for the load to end, so the captured reference to icon stays valid throughout.
    SDL_Surface* picture =
        std::async(std::launch::async, [&icon] { return device::loadPicture(icon.c_str()); }).get();
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    EXPECT_EQ(picture->w, 256);
    EXPECT_EQ(picture->h, 256);
    SDL_FreeSurface(picture);
}

TEST(ImageLibraryTest, APngWrittenReadsBackTheSameAndAFolderIsNoFile) {
    std::string pattern = (fs::temp_directory_path() / "haulroad-image-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(made, nullptr);
    // Six different opaque colours, from 0xff2a1100 to 0xfffc6600, with no carry into the alpha
    // byte. One running index works because a row is 3 * 4 = 12 bytes, without padding.
    for (int i = 0; i < 6; ++i) static_cast<Uint32*>(made->pixels)[i] = 0xff000000u | (0x2a1100u * (i + 1));
    const std::string file = (dir / "shot.png").string();
    ASSERT_EQ(device::writePng(made, file.c_str()), 0) << SDL_GetError();
    SDL_Surface* read = device::loadPicture(file.c_str());
    ASSERT_NE(read, nullptr) << SDL_GetError();
    // The loader may choose another pixel format, so the copy is converted before raw values are
    // compared.
    SDL_Surface* same = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(same, nullptr);
    ASSERT_EQ(same->w, 3);
    ASSERT_EQ(same->h, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(static_cast<Uint32*>(same->pixels)[y * same->pitch / 4 + x],
                      static_cast<Uint32*>(made->pixels)[y * made->pitch / 4 + x])
                << x << "," << y;
    EXPECT_NE(device::writePng(made, dir.c_str()), 0) << "a folder is not written as a file";
    EXPECT_EQ(device::loadPicture((dir / "none.png").c_str()), nullptr);
    // The conversion made a separate surface, so all three need freeing.
    SDL_FreeSurface(same);
    SDL_FreeSurface(read);
    SDL_FreeSurface(made);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr::test
