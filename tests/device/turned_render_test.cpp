// Objects turned about x or y as the renderer draws them, seen from above: a shape is
// foreshortened along the turned axis, children follow their parent, and a UI rect turned
// on a show stand is squeezed about its centre. Frames are read back from the software
// renderer; the view of the Drive fixture is 24 m high on 720 px, 30 px a metre.

#include <string>
#include <vector>

#include "platform/engine/shape.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

const Color kTruck{0xff, 0x20, 0x20, 255};

struct TurnCase {
    std::string name;
    Vec3 euler;
    int halfWidthPx;   ///< of the truck's 2.4 x 5 m rect on screen, along x
    int halfHeightPx;  ///< along y
};

class TurnedShapeTest : public DeviceFixture, public ::testing::WithParamInterface<TurnCase> {};

/// The truck's drawn extent along a row and a column through the screen's centre.
std::pair<int, int> extent(const device::Offscreen& screen) {
    int w = 0, h = 0;
    for (int x = 0; x < 1280; ++x) w += nearColour(screen.pixel(x, 360), kTruck) ? 1 : 0;
    for (int y = 0; y < 720; ++y) h += nearColour(screen.pixel(640, y), kTruck) ? 1 : 0;
    return {w, h};
}

TEST_P(TurnedShapeTest, RectIsForeshortenedAlongTheTurnedAxis) {
    const TurnCase& c = GetParam();
    load("Drive");
    object("Truck").setLocalEuler(c.euler);
    screen.draw(engine, nullptr);
    const auto [w, h] = extent(screen);
    EXPECT_NEAR(w, 2 * c.halfWidthPx, 3);
    EXPECT_NEAR(h, 2 * c.halfHeightPx, 3);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedShapeTest,
                         ::testing::Values(TurnCase{"Flat", {0, 0, 0}, 36, 75},
                                           TurnCase{"SixtyAboutXHalvesItsHeight", {60, 0, 0}, 36, 37},
                                           TurnCase{"SixtyAboutYHalvesItsWidth", {0, 60, 0}, 18, 75},
                                           TurnCase{"NinetyAboutZTurnsItOnScreen", {0, 0, 90}, 75, 36}),
                         [](const auto& p) { return p.param.name; });

TEST_F(TurnedShapeTest, NinetyAboutXFlattensItOntoItsXAxis) {
    load("Drive");
    object("Truck").setLocalEuler({90, 0, 0});
    screen.draw(engine, nullptr);
    // Nothing of it is left above or below its axis.
    EXPECT_EQ(countColour(560, 300, 160, 55, kTruck), 0);
    EXPECT_EQ(countColour(560, 365, 160, 55, kTruck), 0);
}

TEST_F(TurnedShapeTest, ChildFollowsItsParentsTip) {
    load("Drive");
    const Color blue{0x20, 0x40, 0xff, 255};
    // A 1 m square 2 m along the truck's y; the truck turned 60 about x brings it to 1 m
    // from the centre (30 px above it on the canvas) and halves its height.
    GameObject& lamp = object("Truck").addChild("Lamp");
    lamp.setLocalPosition({0, 2});
    lamp.setZ(6);
    Shape& look = lamp.addComponent<Shape>();
    look.size = {1, 1};
    look.color = blue;
    screen.draw(engine, nullptr);
    EXPECT_TRUE(nearColour(screen.pixel(640, 300), blue)) << describe(screen.pixel(640, 300));
    object("Truck").setLocalEuler({60, 0, 0});
    screen.draw(engine, nullptr);
    EXPECT_TRUE(nearColour(screen.pixel(640, 330), blue)) << describe(screen.pixel(640, 330));
    EXPECT_FALSE(nearColour(screen.pixel(640, 300), blue)) << describe(screen.pixel(640, 300));
    EXPECT_NEAR(countColour(600, 280, 80, 80, blue), 30 * 15, 60);
}

TEST_F(TurnedShapeTest, ShowStandSqueezesItsUiRectAboutItsCentre) {
    load("Menu");
    const Color panel{0xf0, 0xf0, 0xf0, 255};
    GameObject& p = object("Canvas/Panel");
    p.setActive(true);
    // The panel is 600 px wide about x 640; turned 60 about y it is 300 wide.
    p.setLocalEuler({0, 60, 0});
    screen.draw(engine, nullptr);
    EXPECT_FALSE(nearColour(screen.pixel(400, 220), panel)) << describe(screen.pixel(400, 220));
    EXPECT_TRUE(nearColour(screen.pixel(520, 220), panel)) << describe(screen.pixel(520, 220));
    EXPECT_FALSE(nearColour(screen.pixel(880, 220), panel)) << describe(screen.pixel(880, 220));
    EXPECT_TRUE(nearColour(screen.pixel(760, 220), panel)) << describe(screen.pixel(760, 220));
}

}  // namespace
}  // namespace hr::test
