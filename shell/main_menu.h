#pragma once
// MainMenu: the screen every mission returns to and the chain into a mission starts from.
// Play, the settings panel (sound switch, control scheme, three quality buttons), the exit
// dialog with its banner swap, and three web links. It applies the stored sound setting when
// it starts and asks for the adaptive banner last.
//
// Sound is two keys: "sound" (1 on, 0 off) and "music" (1 once the player has switched the
// sound off, never reset). Until then every start turns the sound on. The level heard is the
// listener volume: 0.2 with the sound on, 0 with it off; no other screen changes it. The two
// switches do not swap the soundon/soundoff controls; the scene's bindings do that.
//
// Web addresses are build settings (CMake: HAULROAD_STORE_PAGE_PREFIX, HAULROAD_PRIVACY_URL,
// HAULROAD_MORE_GAMES_URL); only http(s) addresses open, an empty one opens nothing. A link
// button whose address would not open (an empty more-games address) is hidden at start, so
// that no dead button is on the screen.

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class ControlSelector;

class MainMenu : public Behaviour {
  public:
    /// The addresses of the three web links: the build settings, changeable by tests.
    struct WebLinks {
        std::string storePagePrefix;
        std::string privacy;
        std::string moreGames;
    };
    static WebLinks& links();

    /// The panel with the main buttons.
    ObjectRef menupanel;
    /// The settings panel.
    ObjectRef settingpanel;
    /// The exit dialog.
    ObjectRef exitpanel;
    /// The sound-on control; shown while the sound is off.
    ObjectRef soundon;
    /// The sound-off control; shown while the sound is on.
    ObjectRef soundoff;
    /// The driving kit's control selector.
    Ref<ControlSelector> controls;

    /// Screen kept awake, time scale 1, the sound rule, then the adaptive banner.
    void start() override;
    /// Loads "PlayerGarage", the driver garage.
    void play();
    /// Hides menupanel, shows settingpanel.
    void setting();
    /// Shows menupanel, hides settingpanel.
    void settingback();
    /// Writes "music" 1 and "sound" 0; listener volume 0.
    void Soundoff();
    /// Writes "sound" 1; listener volume 0.2.
    void Soundon();
    /// Control scheme 0: on-screen buttons.
    void buttons();
    /// Control scheme 1: tilting the device.
    void Tilt();
    /// Control scheme 2: on-screen steering wheel.
    void steering();
    /// Quality buttons: kept without effect (the renderer has one quality).
    void Low();
    void Medium();
    void High();
    /// Shows exitpanel, hides menupanel, then the rectangle banner instead of the adaptive one.
    void ExitPanel();
    /// Hides exitpanel, shows menupanel, then the adaptive banner instead of the rectangle one.
    void ExitNo();
    /// Quits the app; nothing is written first.
    void ExitYes();
    /// Opens the app's store page: the store prefix followed by the package identifier.
    void RateUs();
    /// Opens the privacy-policy page.
    void privacy();
    /// Opens the more-games page (empty by default: nothing opens).
    void MoreGames();

  private:
    void chooseScheme(int scheme);
};

}  // namespace hr
