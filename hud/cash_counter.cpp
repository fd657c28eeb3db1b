/*
 * Polls the stored balance on each update and turns a rise into a popup animation. start() takes
 * the first balance as already seen, so it raises no popup. After that update() compares against
 * shown_, and popupAge_ doubles as the running flag that startPopup() sets and movePopup() clears.
 */
#include "hud/cash_counter.h"

#include <algorithm>
#include <string>

#include "hud/screen.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/progress.h"

namespace hr {

void CashCounter::start() {
    const Store& store = engine().store();
    readAt_ = store.revision();
    shown_ = store.getInt(kTotalCash);
    showBalance(shown_);
    if (popup != nullptr && popup->gameObject().activeSelf()) popup->gameObject().setActive(false);
}

void CashCounter::update() {
    // The balance is read again only after a write to the store (or on a new store).
    const Store& store = engine().store();
    const int cash = store.revision() == readAt_ ? shown_ : store.getInt(kTotalCash);
    readAt_ = store.revision();
    if (cash != shown_) {
        // A fall only rewrites the balance: 300 to 800 raises "+500", 800 to 300 raises nothing.
        if (cash > shown_) startPopup(cash - shown_);
        shown_ = cash;
        showBalance(cash);
    }
    movePopup();
}

void CashCounter::showBalance(int cash) {
    if (amount == nullptr) return warnMissingField(&amount);
    const std::string text = std::to_string(cash);
    if (amount->text() != text) amount->setText(text);
}

void CashCounter::startPopup(int gained) {
    if (popup == nullptr) return;
    GameObject& o = popup->gameObject();
    popup->setText('+' + std::to_string(gained));
    // The rise starts where the coin was taken: the truck, as the camera shows it.
    const std::optional<Vec2> truck = truckOnCanvas(engine());
    popupFrom_ = truck.value_or(Vec2{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f});
    // Also restarts a rise still running, so a second gain replaces the first amount instead of
    // adding to it.
    popupAge_ = 0.0;
    if (!o.activeSelf()) o.setActive(true);
}

void CashCounter::movePopup() {
    if (popup == nullptr || popupAge_ < 0.0) return;
    GameObject& o = popup->gameObject();
    popupAge_ += engine().deltaTime();
    const float t = static_cast<float>(std::min(1.0, popupAge_ / std::max(0.01f, popupSeconds)));
    // Slide the rect so that its centre sits above the start point, climbing as it fades.
    if (auto* rt = o.getComponent<RectTransform>()) {
        // What the layout contributes apart from the local position; taking it off the wanted
        // centre leaves the local position to set.
        const Vec2 base = rt->canvasRect().centre() - o.localPosition();
        o.setLocalPosition(popupFrom_ + Vec2{0.0f, -40.0f - rise * t} - base);
    }
    // Opaque until t reaches 0.6, then linear to 0: at t = 0.8 the factor is 0.2 / 0.4 = 0.5, an
    // alpha of 127.
    popup->color.a = static_cast<std::uint8_t>(255.0f * (t < 0.6f ? 1.0f : (1.0f - t) / 0.4f));
    if (t >= 1.0f) {
        popupAge_ = -1.0;
        if (o.activeSelf()) o.setActive(false);
    }
}

std::string CashCounter::validate() const {
    // Negated so that NaN is refused too.
    if (!(popupSeconds > 0.0f)) return "a CashCounter needs popupSeconds above 0";
    return {};
}

HR_REGISTER_COMPONENT(CashCounter) {
    registry.add<CashCounter>("CashCounter")
        .field("amount", &CashCounter::amount)
        .field("popup", &CashCounter::popup)
        .field("popupSeconds", &CashCounter::popupSeconds)
        .field("rise", &CashCounter::rise);
}

}  // namespace hr
