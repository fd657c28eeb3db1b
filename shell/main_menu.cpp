/*
 * Runs the main menu: start() hides dead links, settles the stored sound setting and asks for the
 * banner, and after that each button's operation acts on its own. Sound state lives in the store
 * and the listener volume, the web addresses in one static shared by start() and the link
 * operations. Panels are swapped in pairs, and the exit dialog swaps the banners along with them.
 */
#include "shell/main_menu.h"

#include <string>

#include "ads/ads.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/engine/web_address.h"
#include "platform/ui/button.h"
#include "platform/vehicle/control_selector.h"
#include "shell/progress.h"

namespace hr {

namespace {

constexpr float kSoundOnVolume = 0.2f;
constexpr float kSoundOffVolume = 0.0f;

// Hides every button of the scene bound to `op` of `menu` when `address` would not open.
void hideDeadLink(MainMenu& menu, const char* op, const std::string& address) {
    // An empty result means that the address can be opened.
    const std::string problem = webAddressProblem(address);
    if (problem.empty()) return;
    // An empty address is a valid way to leave a link out, so only a malformed one is logged.
    if (!address.empty()) log::warning(std::string("MainMenu.") + op + ": hiding its button: " + problem);
    menu.engine().forEachObject([&](GameObject& o) {
        const auto* button = o.getComponent<Button>();
        if (button == nullptr) return;
        // A button may have several bindings; one that matches both this menu and the operation
        // hides the whole object, including whatever else it does.
        for (const Binding& b : button->onClick())
            if (b.target == &menu && b.op != nullptr && b.op->name == op) o.setActive(false);
    });
}

}  // namespace

MainMenu::WebLinks& MainMenu::links() {
    // Built at the first call and shared by the whole process. The link operations read it at each
    // press, but buttons are hidden only in start(), so a changed address must be set before then.
    static WebLinks links{HAULROAD_STORE_PAGE_PREFIX, HAULROAD_PRIVACY_URL, HAULROAD_MORE_GAMES_URL};
    return links;
}

void MainMenu::start() {
    engine().setSleepTimeout(SleepTimeout::Never);
    engine().setTimeScale(1);
    // The store page is the prefix and the package id; the other two are whole addresses.
    hideDeadLink(*this, "RateUs", links().storePagePrefix + engine().packageId());
    hideDeadLink(*this, "privacy", links().privacy);
    hideDeadLink(*this, "MoreGames", links().moreGames);
    Store& store = engine().store();
    // While "music" reads 0, a stored "sound" of 0 is overwritten here. After Soundoff() "music"
    // is 1, so from then on the stored choice stands.
    if (store.getInt(kMusicKey) == 0) store.setInt(kSoundKey, 1);
    // The control shown is the one for the opposite action: with the sound on, the player sees
    // soundoff.
    if (store.getInt(kSoundKey) == 1) {
        hide(soundon);
        show(soundoff);
        engine().setListenerVolume(kSoundOnVolume);
    } else if (store.getInt(kSoundKey) == 0) {
        hide(soundoff);
        show(soundon);
        engine().setListenerVolume(kSoundOffVolume);
    }
    // Any other stored value changes neither control nor the volume.
    Ads::Instance(engine()).ShowAdaptiveBanner();
}

void MainMenu::play() {
    engine().loadScene("PlayerGarage");
}

void MainMenu::setting() {
    hide(menupanel);
    show(settingpanel);
}

void MainMenu::settingback() {
    show(menupanel);
    hide(settingpanel);
}

void MainMenu::Soundoff() {
    // Both settings are one act: a kill between them must not leave "music" set with the
    // sound still on.
    engine().store().setInts({{kMusicKey, 1}, {kSoundKey, 0}});
    engine().setListenerVolume(kSoundOffVolume);
}

void MainMenu::Soundon() {
    // "music" is left at 1, so later starts keep following "sound" rather than forcing it on.
    engine().store().setInt(kSoundKey, 1);
    engine().setListenerVolume(kSoundOnVolume);
}

void MainMenu::chooseScheme(int scheme) {
    // Without a selector the scheme stays as it was and the missing field is reported.
    if (controls == nullptr) {
        warnMissingField(&controls);
        return;
    }
    // The kit keeps the scheme for the process; nothing is stored.
    controls->setScheme(scheme);
}

void MainMenu::buttons() {
    chooseScheme(0);
}

void MainMenu::Tilt() {
    chooseScheme(1);
}

void MainMenu::steering() {
    chooseScheme(2);
}

// These three stay registered as operations, so scene buttons bound to them still find a target.
void MainMenu::Low() {}
void MainMenu::Medium() {}
void MainMenu::High() {}

// Keep this the exact reverse of ExitNo(), or a panel or banner is left over after the dialog
// closes.
void MainMenu::ExitPanel() {
    show(exitpanel);
    hide(menupanel);
    Ads& ads = Ads::Instance(engine());
    ads.HideAdaptiveBanner();
    ads.ShowRectangleBanner();
}

void MainMenu::ExitNo() {
    hide(exitpanel);
    show(menupanel);
    Ads& ads = Ads::Instance(engine());
    ads.ShowAdaptiveBanner();
    ads.HideRectangleBanner();
}

void MainMenu::ExitYes() {
    engine().quit();
}

void MainMenu::RateUs() {
    engine().openUrl(links().storePagePrefix + engine().packageId());
}

void MainMenu::privacy() {
    engine().openUrl(links().privacy);
}

void MainMenu::MoreGames() {
    engine().openUrl(links().moreGames);
}

HR_REGISTER_COMPONENT(MainMenu) {
    // Scene bindings use these strings. hideDeadLink() compares "RateUs", "privacy" and
    // "MoreGames" with them as well, so a rename here must be made in start() too, or dead links
    // stay visible.
    registry.add<MainMenu>("MainMenu")
        .field("menupanel", &MainMenu::menupanel)
        .field("settingpanel", &MainMenu::settingpanel)
        .field("exitpanel", &MainMenu::exitpanel)
        .field("soundon", &MainMenu::soundon)
        .field("soundoff", &MainMenu::soundoff)
        .field("controls", &MainMenu::controls)
        .op("play", &MainMenu::play)
        .op("setting", &MainMenu::setting)
        .op("settingback", &MainMenu::settingback)
        .op("Soundoff", &MainMenu::Soundoff)
        .op("Soundon", &MainMenu::Soundon)
        .op("buttons", &MainMenu::buttons)
        .op("Tilt", &MainMenu::Tilt)
        .op("steering", &MainMenu::steering)
        .op("Low", &MainMenu::Low)
        .op("Medium", &MainMenu::Medium)
        .op("High", &MainMenu::High)
        .op("ExitPanel", &MainMenu::ExitPanel)
        .op("ExitNo", &MainMenu::ExitNo)
        .op("ExitYes", &MainMenu::ExitYes)
        .op("RateUs", &MainMenu::RateUs)
        .op("privacy", &MainMenu::privacy)
        .op("MoreGames", &MainMenu::MoreGames);
}

}  // namespace hr
