/*
 * Keeps one chosen quality per engine in a QualityChoice module that the buttons share, so a
 * choice made on one button unmarks the others when they next update.
 */
#include "hud/quality_mark.h"

#include "platform/engine/registry.h"

namespace hr {

namespace {

// The choice of one engine.
class QualityChoice final : public EngineModule {
  public:
    explicit QualityChoice(Engine& /*engine*/) {}
    int quality = 2;
};

}  // namespace

int QualityMark::chosen(Engine& engine) {
    return engine.module<QualityChoice>().quality;
}

void QualityMark::choose() {
    engine().module<QualityChoice>().quality = quality;
    // Moves this button's mark within the call, without waiting for the next frame.
    update();
}

void QualityMark::update() {
    if (mark == nullptr) return warnMissingField(&mark);
    const bool selected = chosen(engine()) == quality;
    // Switches the object only on a difference, so an unchanged mark is left alone.
    if (mark->activeSelf() != selected) mark->setActive(selected);
}

std::string QualityMark::validate() const {
    return quality < 0 || quality > 2 ? "a QualityMark needs a quality of 0, 1 or 2" : std::string();
}

HR_REGISTER_COMPONENT(QualityMark) {
    registry.add<QualityMark>("QualityMark")
        .field("quality", &QualityMark::quality)
        .field("mark", &QualityMark::mark)
        .op("choose", &QualityMark::choose);
}

}  // namespace hr
