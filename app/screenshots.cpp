#include "app/screenshots.h"

#include <cstdio>

#include "platform/adsdk/network.h"
#include "platform/device/offscreen.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hr::app {

namespace {
Screenshots* g_active = nullptr;
}

Screenshots* Screenshots::active() {
    return g_active;
}

Screenshots::Screenshots(const Engine& engine, std::filesystem::path dir)
    : engine_(engine), dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        log::error("cannot make the screenshot folder " + dir_.string() + ": " + ec.message());
        return;
    }
    target_ = std::make_unique<device::Offscreen>();
    ok_ = target_->ok();
    if (ok_) g_active = this;
}

Screenshots::~Screenshots() {
    if (g_active == this) g_active = nullptr;
}

bool Screenshots::write(const std::filesystem::path& file) {
    if (!ok_) return false;
    target_->draw(engine_, &adsdk::network());
    return target_->savePng(file.string());
}

std::filesystem::path Screenshots::numbered() {
    char number[16];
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
