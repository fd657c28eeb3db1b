// The faster ways of drawing keep the pictures: every shipped scene (each day mission four
// seconds after its start) drawn the fast way (the painter's rows from the edges across them,
// see-through fills blended four pixels at a time, the world kept from frame to frame and
// drawn again only where it changed) and the reference way (every edge on every row, one
// pixel at a time, the whole world every frame). The fast way is exact, so every frame of a
// few seconds of play, with walkers, boats, cranes and traffic moving, must agree to the last
// bit: a tolerance of even one step would hide a fault (two see-through layers of one colour
// blended in the wrong order differ by one step at most).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "platform/engine/store.h"
#include "platform/physics/rigidbody.h"
#include "shell/level_selection.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

struct Difference {
    int pixels = 0;  ///< pixels differing by more than the tolerance in some channel
    int largest = 0;
    int x = -1, y = -1;                                ///< the first of them
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  ///< the rect round them all
};

Difference compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width,
                   int tolerance) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xffu) -
                                           static_cast<int>((b[i] >> shift) & 0xffu)));
        d.largest = std::max(d.largest, most);
        if (most <= tolerance) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        if (d.pixels++ == 0) d.x = x, d.y = y;
        d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y), d.x1 = std::max(d.x1, x + 1),
        d.y1 = std::max(d.y1, y + 1);
    }
    return d;
}

/// A game and its screen. The renderer keeps what it drew before (layers redrawn only when
/// they change), so the two ways are compared on two games that play and draw the same
/// frames, not on one frame drawn twice.
struct Side {
    explicit Side(device::Painter::Path path, bool keepWorld) {
        app::installModules(engine);
        std::string error;
        ok = engine.setScenesDir(app::defaultScenesDir(), error) && screen.ok();
        std::unique_ptr<Store> store = Store::open(":memory:", error);
        ok = ok && store != nullptr;
        engine.setStore(std::move(store));
        screen.renderer().painter().setPath(path);
        screen.renderer().keepWorldPicture(keepWorld);
    }
    Engine engine;
    device::Offscreen screen;
    bool ok = false;
};

class SamePicturesTest : public ::testing::Test {
  protected:
    void TearDown() override { DayLevel::levelno = 0; }

    /// `scene` loaded in both games, `settle` frames run, then `drawn` frames drawn; fails
    /// naming `what` and the frame where the pictures first differ. Returns how many of the
    /// fast side's frames were drawn from its kept world picture.
    int expectSamePictures(const std::string& scene, int settle, const std::string& what, int drawn = 3) {
        int kept = 0;
        for (Side* side : {&reference, &faster}) {
            EXPECT_TRUE(side->engine.loadScene(scene)) << what;
            for (int i = 0; i < settle; ++i) side->engine.runFrame(Engine::kFixedStep);
        }
        for (int frame = 0; frame < drawn; ++frame) {
            for (Side* side : {&reference, &faster}) {
                side->engine.runFrame(Engine::kFixedStep);
                side->screen.draw(side->engine, nullptr);
            }
            kept += faster.screen.renderer().worldDrawn().kept ? 1 : 0;
            const std::vector<std::uint32_t> before = reference.screen.pixels(),
                                             after = faster.screen.pixels();
            EXPECT_EQ(before.size(), after.size());
            EXPECT_FALSE(before.empty());
            const Difference d = compare(before, after, reference.screen.width(), 0);
            EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame << ": " << d.pixels
                                   << " pixels differ, by up to " << d.largest << ", the first at (" << d.x
                                   << ", " << d.y << ")";
            if (d.pixels != 0) break;
        }
        return kept;
    }

    /// Day mission `level` driven by the bot in both games until the truck is under way,
    /// then `drawn` frames drawn while it drives on and the view follows it; fails naming the
    /// first frame where the pictures differ. Returns how many of the fast side's frames were
    /// drawn from its kept world picture.
    int expectSamePicturesDriving(int level, int drawn) {
        DayLevel::levelno = level;
        const std::string what = "DayMode level " + std::to_string(level) + " driven";
        std::ostringstream quiet;
        std::unique_ptr<app::Autoplay> bots[2];
        Side* sides[2] = {&reference, &faster};
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(sides[i]->engine.loadScene("DayMode")) << what;
            bots[i] = std::make_unique<app::Autoplay>(sides[i]->engine, app::AutoplayOptions{}, quiet);
            for (int frame = 0; frame < 3000; ++frame) {
                bots[i]->beforeFrame();
                sides[i]->engine.runFrame(Engine::kFixedStep);
                const GameObject* truck = sides[i]->engine.findActiveTagged("Player");
                const auto* body = truck != nullptr ? truck->getComponent<Rigidbody>() : nullptr;
                if (body != nullptr && body->speed() > 5.0f) break;
            }
        }
        int kept = 0;
        for (int frame = 0; frame < drawn; ++frame) {
            for (int i = 0; i < 2; ++i) {
                bots[i]->beforeFrame();
                sides[i]->engine.runFrame(Engine::kFixedStep);
                sides[i]->screen.draw(sides[i]->engine, nullptr);
            }
            kept +=
                faster.screen.renderer().worldDrawn().kept && !faster.screen.renderer().worldDrawn().whole;
            const Difference d =
                compare(reference.screen.pixels(), faster.screen.pixels(), reference.screen.width(), 0);
            EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame << ": " << d.pixels
                                   << " pixels differ, by up to " << d.largest << ", the first at (" << d.x
                                   << ", " << d.y << ")"
                                   << " within [" << d.x0 << ", " << d.x1 << ") x [" << d.y0 << ", " << d.y1
                                   << ")";
            if (d.pixels != 0) break;
        }
        return kept;
    }

    Side reference{device::Painter::Path::Reference, false};
    Side faster{device::Painter::Path::Fast, true};
};

::testing::Environment* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlDummyEnvironment);

TEST_F(SamePicturesTest, ComparisonSeesAChangedPixel) {
    std::vector<std::uint32_t> a(64, 0xff102030u), b = a;
    EXPECT_EQ(compare(a, b, 8, 1).pixels, 0);
    b[19] = 0xff102031u;  // a step of rounding in blue
    EXPECT_EQ(compare(a, b, 8, 1).pixels, 0);
    b[19] = 0xff122030u;  // two steps in red
    const Difference d = compare(a, b, 8, 1);
    EXPECT_EQ(d.pixels, 1);
    EXPECT_EQ(d.largest, 2);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 2);
}

TEST_F(SamePicturesTest, EveryShippedSceneDrawsTheSameBothWays) {
    ASSERT_TRUE(reference.ok && faster.ok);
    const std::vector<std::string> scenes = reference.engine.buildList();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        if (scene == "DayMode") continue;  // its levels below
        const int kept = expectSamePictures(scene, 30, scene, 12);
        // The city holds its view still before the start: after the first frame every one
        // comes from the kept picture, drawn again where walkers, boats and cranes moved.
        if (scene == "CityMode") {
            EXPECT_GE(kept, 11);
        }
    }
}

TEST_F(SamePicturesTest, EveryDayMissionDrawsTheSameBothWays) {
    ASSERT_TRUE(reference.ok && faster.ok);
    for (int level = 0; level < 5; ++level) {
        DayLevel::levelno = level;
        // The world, the truck, the shadows and the minimap on screen.
        expectSamePictures("DayMode", 240, "DayMode level " + std::to_string(level), 12);
    }
}

TEST_F(SamePicturesTest, EveryDayMissionDrawsTheSameBothWaysWhileDriven) {
    ASSERT_TRUE(reference.ok && faster.ok);
    for (int level = 0; level < 5; ++level) {
        // The view follows the truck, a few pixels a frame: the kept picture moves with it
        // and its new edges, the truck, the traffic and the turning scenery are drawn again.
        const int kept = expectSamePicturesDriving(level, 60);
        EXPECT_GE(kept, 30) << "level " << level;
    }
}

TEST_F(SamePicturesTest, TheKeptPictureThroughATextureDrawsTheSame) {
    ASSERT_TRUE(reference.ok && faster.ok);
    // As in the window: the painter has no surface of the frame's to write to, so the kept
    // picture is drawn by the frame's own renderer on a texture and copied onto each frame.
    // Neither side blends into the surface itself: every see-through fill is the renderer's.
    for (Side* side : {&reference, &faster}) side->screen.renderer().painter().setSoftwareSurface(nullptr);
    EXPECT_GE(expectSamePictures("CityMode", 30, "CityMode through a texture", 12), 11);
    for (int level : {0, 3}) {
        const int kept = expectSamePicturesDriving(level, 60);
        EXPECT_GE(kept, 30) << "level " << level << " through a texture";
    }
}

}  // namespace
}  // namespace hr::test
