// Every text of every scene of the game fits its rect at the window sizes players use: the
// texts written in the scenes, and those the driving screen puts in a rect at run time (the
// objective lines, the fail reasons). A text that wraps onto more lines than its rect holds,
// or a word wider than its rect, is reported with its scene, object and window size.

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "hud/fail_reason.h"
#include "hud/objective.h"
#include "platform/device/painter.h"
#include "platform/device/text_cache.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

struct Window {
    int width;
    int height;
};

struct Placed {
    std::string where;
    std::string text;
    const Text* style;
    Rect rect;
};

/// Every text of the shown-or-hidden scene with the rect it is drawn in.
std::vector<Placed> textsOf(Engine& engine) {
    std::vector<Placed> out;
    auto place = [&](const std::string& where, const std::string& text, const Text* style) {
        const auto* rt = style->gameObject().getComponent<RectTransform>();
        if (rt != nullptr && !text.empty()) out.push_back({where, text, style, rt->canvasRect()});
    };
    std::vector<GameObject*> stack;
    for (const auto& c : engine.activeScene()->root().children()) stack.push_back(c.get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->children()) stack.push_back(c.get());
        if (const auto* t = o->getComponent<Text>()) place(o->path(), t->text(), t);
        if (const auto* objective = o->getComponent<Objective>();
            objective != nullptr && objective->line != nullptr)
            for (const std::string& line : objective->texts)
                place(o->path() + " (objective line)", line, objective->line);
        if (const auto* reason = o->getComponent<FailReason>(); reason != nullptr && reason->text != nullptr)
            place(o->path() + " (fail reason)", reason->reason, reason->text);
    }
    return out;
}

class TextFitTest : public ::testing::TestWithParam<Window> {};

TEST_P(TextFitTest, EveryTextOfEverySceneFitsItsRect) {
    const Window window = GetParam();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, window.width, window.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        device::Painter painter(sdl);
        painter.setLetterbox(device::Letterbox::fit(window.width, window.height));
        device::TextCache cache(sdl);
        ASSERT_TRUE(cache.ready());

        Engine engine;
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes", error))
            << error;
        // Half a canvas pixel for the rounding of glyphs to whole output pixels.
        const float slack = 0.5f + 1.0f / painter.letterbox().scale;
        for (const std::string& scene : engine.buildList()) {
            ASSERT_TRUE(engine.loadScene(scene)) << scene;
            for (const Placed& p : textsOf(engine)) {
                const Vec2 need = cache.measure(painter, p.text, p.rect.w, p.style->size, p.style->bold);
                EXPECT_LE(need.x, p.rect.w + slack)
                    << scene << ": " << p.where << " \"" << p.text << "\" is " << need.x
                    << " wide in a rect of " << p.rect.w << " at " << window.width << "x" << window.height;
                EXPECT_LE(need.y, p.rect.h + slack)
                    << scene << ": " << p.where << " \"" << p.text << "\" is " << need.y
                    << " high in a rect of " << p.rect.h << " at " << window.width << "x" << window.height;
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(TextWrapTest, ATextMeasuredAgainWrapsForItsNewWidthSizeAndWeight) {
    // The cache keeps a text's broken lines: each of width, size and weight breaks it anew.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        device::Painter painter(sdl);
        painter.setLetterbox(device::Letterbox::fit(1280, 720));
        device::TextCache cache(sdl);
        ASSERT_TRUE(cache.ready());
        const std::string text = "haul the gravel to the quarry gate";
        const Vec2 wide = cache.measure(painter, text, 1200, 20, false);
        const Vec2 narrow = cache.measure(painter, text, 90, 20, false);
        EXPECT_GT(narrow.y, wide.y * 2.0f);
        EXPECT_LT(narrow.x, wide.x);
        EXPECT_EQ(cache.measure(painter, text, 1200, 20, false).y, wide.y);
        const Vec2 larger = cache.measure(painter, text, 1200, 40, false);
        EXPECT_GT(larger.x, wide.x * 1.5f);
        const Vec2 bold = cache.measure(painter, text, 1200, 20, true);
        EXPECT_NE(bold.x, wide.x);
        // Another text of the same size and width is its own.
        EXPECT_LT(cache.measure(painter, "gate", 1200, 20, false).x, wide.x * 0.5f);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitTest,
                         ::testing::Values(Window{800, 600}, Window{1280, 720}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& window) {
                             return std::to_string(window.param.width) + "x" +
                                    std::to_string(window.param.height);
                         });

}  // namespace
}  // namespace hr::test
