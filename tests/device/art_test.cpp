// The world's art as the renderer draws it from scene data: gradients run the way the shape
// is turned, shadows fall south-east and only under raised things, dashes leave gaps,
// textures stay inside their shape and in place from frame to frame, and the minimap's
// overview leaves the fine detail out. A bad art field is named by the scene check.

#include <memory>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/shape.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

const Color kGround{60, 140, 60, 255};

// The default view: centred on the origin, 24 m high on 720 px, 30 px a metre.
class ArtTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        GameObject& ground = engine.createObject("Ground");
        ground.setZ(-20);
        auto& g = ground.addComponent<Shape>();
        g.size = {400, 400};
        g.color = kGround;
    }
    Shape& add(const std::string& name, Vec2 at, float z = 0.0f) {
        GameObject& o = engine.createObject(name);
        o.setPosition(at);
        o.setZ(z);
        return o.addComponent<Shape>();
    }
    static Vec2 px(Vec2 world) { return {640.0f + world.x * 30.0f, 360.0f - world.y * 30.0f}; }
    Color at(Vec2 world) {
        return screen.pixel(static_cast<int>(px(world).x), static_cast<int>(px(world).y));
    }
};

TEST_F(ArtTest, GradientRunsAcrossTheShapeAndTurnsWithIt) {
    struct Case {
        const char* gradient;
        float turn;
        Vec2 first, second;  ///< world points expected near color, near color2
    };
    const Case cases[] = {{"y", 0, {0, 3.5f}, {0, -3.5f}},
                          {"x", 0, {-3.5f, 0}, {3.5f, 0}},
                          {"y", 90, {-3.5f, 0}, {3.5f, 0}},
                          {"radial", 0, {0, 0}, {3.7f, 0}}};
    Shape& s = add("Sign", {0, 0});
    s.size = {8, 8};
    s.color = {250, 250, 250, 255};
    s.color2 = {20, 20, 120, 255};
    for (const Case& c : cases) {
        s.kind = std::string(c.gradient) == "radial" ? "circle" : "rect";
        s.radius = 4.0f;
        s.gradient = c.gradient;
        engine.forEachObject([&](GameObject& o) {
            if (o.name() == "Sign") o.setRotation(c.turn);
        });
        screen.draw(engine, nullptr);
        EXPECT_GT(at(c.first).r, 200) << c.gradient << " " << c.turn << " " << describe(at(c.first));
        EXPECT_LT(at(c.second).r, 70) << c.gradient << " " << c.turn << " " << describe(at(c.second));
    }
}

TEST_F(ArtTest, ShadowFallsSouthEastOfARaisedThing) {
    Shape& roof = add("Roof", {0, 0}, 8.0f);
    roof.size = {4, 4};
    roof.color = {200, 60, 40, 255};
    screen.draw(engine, nullptr);
    EXPECT_TRUE(nearColour(at({2.6f, -2.6f}), kGround)) << "no shadow without one asked";
    roof.shadow = 1.5f;
    screen.draw(engine, nullptr);
    const Color south = at({2.5f, -2.5f}), north = at({-2.5f, 2.5f});
    EXPECT_LT(south.g, kGround.g - 20) << describe(south);
    EXPECT_TRUE(nearColour(north, kGround)) << describe(north);
    EXPECT_TRUE(nearColour(at({0, 0}), roof.color)) << "the shadow lies under the roof";
}

TEST_F(ArtTest, DashedLineLeavesGapsAlongItsLength) {
    Shape& line = add("Centre", {0, 0});
    line.kind = "polyline";
    line.points = {{-10, 0}, {10, 0}};
    line.width = 0.4f;
    line.color = {240, 200, 40, 255};
    line.dash = {2, 2};
    screen.draw(engine, nullptr);
    // Dashes on -10..-8, -6..-4, ... : the middle of each dash is painted, of each gap not.
    for (float x = -9.0f; x < 9.0f; x += 4.0f) {
        EXPECT_TRUE(nearColour(at({x, 0}), line.color)) << x;
        EXPECT_TRUE(nearColour(at({x + 2.0f, 0}), kGround)) << x + 2.0f;
    }
}

TEST_F(ArtTest, TextureStaysInsideItsShapeAndInPlace) {
    Shape& field = add("Field", {-4, 0}, 1.0f);
    field.kind = "circle";
    field.radius = 3.0f;
    field.color = {200, 180, 80, 255};
    field.pattern = "dots";
    field.patternColor = {20, 20, 200, 255};
    field.patternScale = 0.8f;
    screen.draw(engine, nullptr);
    const int inside = countColour(640 - 210, 360 - 90, 60, 180, field.patternColor);
    EXPECT_GT(inside, 20) << "marks inside the circle";
    // Outside the circle (its right edge is at x = -1 m, 610 px) there are none.
    EXPECT_EQ(countColour(615, 0, 665, 720, field.patternColor), 0);
    std::vector<Color> before;
    for (int x = 440; x < 600; x += 3) before.push_back(screen.pixel(x, 360));
    screen.draw(engine, nullptr);
    for (int i = 0, x = 440; x < 600; x += 3, ++i)
        EXPECT_EQ(screen.pixel(x, 360), before[static_cast<std::size_t>(i)]) << x;
}

TEST_F(ArtTest, DetailIsLeftOutOfTheOverview) {
    Shape& mark = add("Mark", {0, 0});
    mark.size = {6, 6};
    mark.color = {240, 240, 240, 255};
    mark.detail = true;
    screen.draw(engine, nullptr);
    EXPECT_TRUE(nearColour(at({0, 0}), mark.color));
    device::WorldView overview;
    screen.renderer().painter().setLetterbox(device::Letterbox::fit(screen.width(), screen.height()));
    screen.renderer().painter().fillRect({0, 0, 1280, 720}, {0, 0, 0, 255});
    screen.renderer().drawWorld(engine, overview, false);
    SDL_RenderPresent(screen.renderer().painter().sdl());
    EXPECT_TRUE(nearColour(screen.pixel(640, 360), kGround)) << describe(screen.pixel(640, 360));
}

TEST_F(ArtTest, BadArtFieldsAreNamed) {
    struct Case {
        const char* what;
        void (*spoil)(Shape&);
        const char* named;
    };
    const Case cases[] = {
        {"kind", [](Shape& s) { s.kind = "blob"; }, "blob"},
        {"gradient", [](Shape& s) { s.gradient = "diagonal"; }, "diagonal"},
        {"pattern", [](Shape& s) { s.pattern = "tartan"; }, "tartan"},
        {"dash",
         [](Shape& s) {
             s.dash = {0, 2};
         },
         "dash"},
        {"polygon",
         [](Shape& s) {
             s.kind = "polygon", s.points = {{0, 0}, {1, 0}};
         },
         "3 points"},
    };
    EXPECT_EQ(Shape{}.validate(), "");
    for (const Case& c : cases) {
        Shape s;
        c.spoil(s);
        EXPECT_NE(s.validate().find(c.named), std::string::npos) << c.what << ": " << s.validate();
    }
}

}  // namespace
}  // namespace hr::test
