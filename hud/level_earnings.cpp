#include "hud/level_earnings.h"

#include <algorithm>

#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/text.h"
#include "shell/progress.h"

namespace hr {

void LevelEarnings::start() {
    atStart_ = engine().store().getInt(kTotalCash);
    update();
}

int LevelEarnings::earned() const {
    // Subtracting in 64 bits: a balance near the top of the range cannot overflow here.
    const long long gained = static_cast<long long>(engine().store().getInt(kTotalCash)) - atStart_;
    return static_cast<int>(std::clamp(gained, 0LL, 2147483647LL));
}

void LevelEarnings::update() {
    if (text == nullptr) return warnMissingField(&text);
    // The balance is read again only after a write to the store (or on a new store), and the
    // text is written only when the figure changes (and once at the start).
    const std::uint64_t revision = engine().store().revision();
    if (shown_ >= 0 && revision == readAt_) return;
    readAt_ = revision;
    const int now = earned();
    if (now == shown_) return;
    shown_ = now;
    text->setText(prefix + std::to_string(now));
}

HR_REGISTER_COMPONENT(LevelEarnings) {
    registry.add<LevelEarnings>("LevelEarnings")
        .field("text", &LevelEarnings::text)
        .field("prefix", &LevelEarnings::prefix);
}

}  // namespace hr
