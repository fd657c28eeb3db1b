/*
 * Draws the engine's current picture off screen and saves it as PNG files in one folder. Opening
 * makes the folder and then the target, and without a target both naming methods return an empty
 * path.
 */
#include "app/screenshots.h"

#include <cstdio>

#include "app/ad_network_module.h"
#include "platform/device/offscreen.h"
#include "platform/engine/log.h"

namespace hr::app {

Screenshots::Screenshots(Engine& engine) : engine_(engine) {}

Screenshots::~Screenshots() = default;

Screenshots* Screenshots::of(Engine& engine) {
    Screenshots* shots = engine.findModule<Screenshots>();
    return shots != nullptr && shots->ok() ? shots : nullptr;
}

bool Screenshots::open(std::filesystem::path dir) {
    close();
    dir_ = std::move(dir);
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        log::error("cannot make the screenshot folder " + dir_.string() + ": " + ec.message());
        return false;
    }
    auto target = std::make_unique<device::Offscreen>();
    // close() ran first and target_ is set only after this test, so a failed open leaves the
    // screenshots closed, even if they were open before.
    if (!target->ok()) return false;
    target_ = std::move(target);
    return true;
}

void Screenshots::close() {
    target_.reset();
}

bool Screenshots::write(const std::filesystem::path& file) {
    if (!ok()) return false;
    target_->draw(engine_, &adNetwork(engine_));
    return target_->savePng(file.string());
}

std::filesystem::path Screenshots::numbered() {
    char number[16];
    // The counter advances before the write, so a failed shot still uses up its number. Four
    // digits are a minimum: 0001 comes first, and 10000 follows 9999.
    std::snprintf(number, sizeof number, "%04d", ++count_);
    const Scene* scene = engine_.activeScene();
    const std::filesystem::path file =
        dir_ / (std::string(number) + "-" + (scene ? scene->name() : "none") + ".png");
    return write(file) ? file : std::filesystem::path();
}

std::filesystem::path Screenshots::named(const std::string& name) {
    const std::filesystem::path file = dir_ / (name + ".png");
    return write(file) ? file : std::filesystem::path();
}

}  // namespace hr::app
