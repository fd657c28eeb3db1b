/*
 * Plays the game by itself, one decision per frame, until the target number of levels is completed
 * or it gives up. Each step first checks for a scene change, the progress clock, the settling
 * wait, a full-screen ad and the pause after a tap; only then does it act on the current scene.
 * Menu scenes go to the navigator, while the mission scene goes to panel handling or to a driver.
 * In human mode a seeded driver plays every seed of a level, and the route driver takes over when
 * the last seed fails. Trace events feed the same progress clock as the drivers. Exit codes are 0
 * for completion, 1 for being stuck or giving up, and 2 for an unknown mode.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "app/ad_network_module.h"
#include "app/autoplay_controls.h"
#include "app/autoplay_drivers.h"
#include "app/autoplay_human.h"
#include "app/autoplay_menus.h"
#include "app/autoplay_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/ui/text.h"

namespace hr::app {

namespace {

constexpr int kSettleFrames = 20;       // after a scene starts, as a person would look first
constexpr double kStuckSeconds = 60.0;  // of play without progress
// A person gives a start up (pauses and retries) when the truck has not moved for this long
// while it could, or when the start has gone on this long.
constexpr double kHumanStillSeconds = 20.0;
constexpr double kHumanLongestSeconds = 300.0;

}  // namespace

// Member order matters here: screen is built from engine, and controls from screen and
// options.scheme, so those must stay declared before it.
struct Autoplay::State {
    Engine& engine;
    AutoplayOptions options;
    const ModeRow* mode;
    std::ostream& out;
    int traceListener = 0;

    BotScreen screen{engine};
    ControlActuator controls{screen, options.scheme};
    std::optional<MenuNavigator> menus;
    std::unique_ptr<Driver> driver;

    std::string scene;
    int settle = kSettleFrames;
    bool finished = false;
    int exitCode = 0;
    int completed = 0;
    // Zero-based index of the level being played. Milestones print it as it stands, while the
    // first-try line prints it plus one.
    int levelPlaying = 0;
    int failures = 0;
    std::string lastMilestone = "none";
    // Seconds of fixed steps since the last milestone or since a driver reported progress. It also
    // grows while settling, during ads and in menus, so a wait there can end the run too.
    double sinceProgress = 0.0;
    int cargoChoice = 0;
    /// The mode's number of levels, as last seen in its mission (the level screen does not say).
    int missionLevels = 0;

    // Playing like a person: the seeded starts of the level being played and how they went.
    // While `humanPlaying` is false the route bot finishes the level for the next to open.
    std::unique_ptr<HumanDriver> human;
    std::vector<std::uint64_t> seeds;
    // Index into seeds, which is never empty in human mode; humanEnded brings it back to 0 after
    // the last seed.
    std::size_t seedIndex = 0;
    bool humanPlaying = false;
    FirstTries tries;
    double humanStill = 0.0;
    double humanAttempt = 0.0;
    bool humanGivingUp = false;

    State(Engine& e, AutoplayOptions o, std::ostream& s)
        : engine(e), options(o), mode(findMode(o.modes, o.mode.c_str())), out(s) {
        // With no mode, menus and driver stay unset, so step() must not get past its finished
        // check. The Autoplay constructor ensures that by finishing at once.
        if (mode == nullptr) return;
        menus.emplace(*mode, screen);
        driver = Driver::forMode(*mode, screen, controls);
        if (!o.human) return;
        std::string error;
        seeds = o.seedText.empty() ? std::vector<std::uint64_t>{1} : parseSeeds(o.seedText, error);
        // A seed text that yields nothing falls back to seed 1, because seeds[0] is read without a
        // check from here on.
        if (seeds.empty()) seeds = {1};
        human = HumanDriver::forMode(*mode, screen, controls, o.scheme);
        humanPlaying = true;
        human->restart(seeds[0]);
    }

    void milestone(const std::string& text) {
        // The text is kept for the stuck message, and the clock restarts, so anything reported as
        // a milestone counts as progress.
        lastMilestone = text;
        sinceProgress = 0.0;
        out << "autoplay: " << text << std::endl;
    }

    std::string completedText() const {
        return "completed " + std::to_string(completed) + " " + mode->name +
               (completed == 1 ? " level" : " levels");
    }

    void finish(int code, const std::string& text) {
        controls.release();
        finished = true;
        exitCode = code;
        out << "autoplay: " << text << std::endl;
    }

    // ---- the mission's controller

    int levelCount() {
        Component* mission = screen.active(mode->missionClass);
        if (mission == nullptr) return 0;
        const FieldInfo* f = Registry::global().classOf(*mission)->field("levels");
        // The count is the size of the mission's "levels" table; 0 means that the mission is not
        // active or has no such table.
        return f != nullptr && f->objectTable ? static_cast<int>(f->objectTable(*mission).size()) : 0;
    }

    // An explicit level count wins. Otherwise the largest known count is used: on the level
    // screen, with no active mission, levelCount() is 0, so a remembered 12 gives max(0, 12, 1) =
    // 12. The 1 keeps the target above zero before any mission was seen.
    int target() { return options.levels > 0 ? options.levels : std::max({levelCount(), missionLevels, 1}); }

    bool failedPanelUp() {
        Component* mission = screen.active(mode->missionClass);
        if (mission == nullptr) return false;
        const FieldInfo* f = Registry::global().classOf(*mission)->field("failpanel");
        GameObject* panel = f != nullptr && f->objectRef ? f->objectRef(*mission) : nullptr;
        return panel != nullptr && panel->activeInScene();
    }

    void drive() {
        if (human && humanPlaying) {
            // Attempt time grows only on frames the human driver actually drives, so menus, ads
            // and panels do not use up its limits.
            humanAttempt += Engine::kFixedStep;
            if (human->drive()) {
                sinceProgress = 0.0;
                humanStill = 0.0;
            } else {
                humanStill += Engine::kFixedStep;
            }
            return;
        }
        if (driver->drive()) sinceProgress = 0.0;
    }

    // ---- playing like a person

    enum class After { Again, ByRouteBot, Next };

    /// The fail panel's sentence: why the attempt ended, as the player reads it.
    std::string failSentence() {
        // Any missing link, from the mission down to the text component, gives an empty sentence
        // instead of a failure.
        Component* mission = screen.active(mode->missionClass);
        const FieldInfo* f =
            mission != nullptr ? Registry::global().classOf(*mission)->field("failpanel") : nullptr;
        GameObject* panel = f != nullptr && f->objectRef ? f->objectRef(*mission) : nullptr;
        GameObject* body = panel != nullptr ? panel->find("Body") : nullptr;
        const auto* text = body != nullptr ? body->getComponent<Text>() : nullptr;
        return text != nullptr ? text->text() : std::string();
    }

    /// A seeded start ended: counts it and starts the next seed, or ends the level's line.
    After humanEnded(bool finishedIt, const std::string& why) {
        const std::string seed = std::to_string(seeds[seedIndex]);
        if (finishedIt) {
            tries.finished();
            milestone("level " + std::to_string(levelPlaying) + " seed " + seed +
                      " finished at the first try");
        } else {
            // Prefers the position the human driver last saw, then the truck's current one, then a
            // default vector when there is no truck.
            const Vec2 at =
                human->lastSeen().value_or(screen.truck() != nullptr ? screen.truck()->position() : Vec2{});
            tries.failed(why, at);
            milestone("level " + std::to_string(levelPlaying) + " seed " + seed + " failed: " + why);
        }
        humanStill = humanAttempt = 0.0;
        humanGivingUp = false;
        // The route driver is reset too, since it may be the one to take over this level.
        driver->restart();
        // With seeds {5, 9}, the first ending moves the index to 1 and returns Again; the second
        // moves it to 2, which ends the level's line and resets the tally.
        if (++seedIndex < seeds.size()) {
            human->restart(seeds[seedIndex]);
            return After::Again;
        }
        out << "autoplay-human: " << tries.line(mode->name, levelPlaying + 1, options.scheme) << std::endl;
        tries = FirstTries{};
        seedIndex = 0;
        human->restart(seeds[0]);
        // The last seed's result decides what follows: a finish leaves the level completed, while
        // a failure hands the same level to the route driver, even if earlier seeds finished it.
        if (finishedIt) return After::Next;
        humanPlaying = false;
        return After::ByRouteBot;
    }

    /// The person gives up a start that goes nowhere: pauses, and retries from the pause panel.
    bool humanGivesUp() {
        if (!humanGivingUp && humanStill < kHumanStillSeconds && humanAttempt < kHumanLongestSeconds)
            return false;
        // Latched because giving up spans several frames: the pause tap comes first and the panel
        // is handled on a later step. humanEnded clears it.
        humanGivingUp = true;
        controls.release();
        // Resume and retry together identify the pause panel. The attempt is counted before the
        // tap, and retry is tapped whichever driver plays next.
        if (screen.button("resume") != nullptr && screen.button("retry") != nullptr) {
            humanEnded(false, humanAttempt >= kHumanLongestSeconds ? "too long" : "stuck");
            screen.tap("retry");
            return true;
        }
        // True means the frame is spent. If pause cannot be tapped while the controls are on
        // screen, false lets onMission carry on, and the next step tries again.
        return screen.tap("pause") || !controls.controlsOnScreen();
    }

    /// A level is done with: the next one is played from the first seed again.
    void humanNextLevel() {
        // Needed only after the route driver finished the level; otherwise humanEnded has already
        // restarted the human driver at the first seed.
        if (human && !humanPlaying) {
            humanPlaying = true;
            human->restart(seeds[0]);
        }
    }

    // ---- the screens

    void onScene() {
        if (scene == mode->levelScene) {
            if (completed >= target() && completed > 0) return finish(0, completedText());
            menus->pickLevel(levelPlaying);
        } else if (scene == mode->missionScene) {
            onMission();
        } else {
            menus->goOn();
        }
    }

    /// A panel of the driver's own that ends the level (the PARKED panel): count the level
    /// and go on from it.
    bool onOwnPanel() {
        const std::optional<Driver::OwnPanel> panel = driver->ownPanel();
        if (!panel || screen.button(panel->op) == nullptr) return false;
        controls.release();
        // The short circuit matters, as humanEnded records the attempt. Called with true it
        // returns Again or Next, never ByRouteBot, so falling through means the level counts as
        // completed.
        if (human && humanPlaying && humanEnded(true, "") == After::Again) {
            if (!screen.tap("retry")) screen.tap(panel->op);
            return true;
        }
        humanNextLevel();
        ++completed;
        milestone("level " + std::to_string(levelPlaying) + " " + panel->word);
        if (completed >= target()) {
            finish(0, completedText());
            return true;
        }
        ++levelPlaying;
        screen.tap(panel->op);
        return true;
    }

    void onMission() {
        missionLevels = std::max(missionLevels, levelCount());
        if (onOwnPanel()) return;
        // Checked before the result panels, but not while the fail panel is up, so that a failed
        // start is counted as failed with its own reason and not as stuck.
        if (human && humanPlaying && !failedPanelUp() && humanGivesUp()) return;
        // A retry button alone is not enough, since the pause panel has one too: it counts only
        // without resume and with the fail panel active.
        if (screen.button("next") != nullptr ||
            (screen.button("retry") != nullptr && screen.button("resume") == nullptr && failedPanelUp())) {
            controls.release();
            const bool done = screen.button("next") != nullptr && !failedPanelUp();
            // Again and ByRouteBot both replay this level, so both tap retry and leave the
            // completed count alone. Only Next falls through, to be counted like a route driver's
            // finish.
            if (human && humanPlaying &&
                humanEnded(done, done ? "" : failWord(failSentence())) != After::Next) {
                screen.tap("retry");
                return;
            }
            if (done) {
                humanNextLevel();
                ++completed;
                milestone("level " + std::to_string(levelPlaying) + " completed");
                if (completed >= target()) return finish(0, completedText());
                ++levelPlaying;
                driver->restart();
                screen.tap("next");
            } else {
                if (++failures > 3)
                    return finish(
                        1, "gave up after failing level " + std::to_string(levelPlaying) + " four times");
                milestone("level " + std::to_string(levelPlaying) + " failed; retrying");
                driver->restart();
                screen.tap("retry");
            }
            return;
        }
        if (screen.tap("Startbutton") || screen.tap("startbutton")) return controls.release();
        if (screen.button("animals") != nullptr) {
            controls.release();
            // Alternates between choices: props the first time, animals the second, then props
            // again.
            screen.tap(cargoChoice++ % 2 == 0 ? "props" : "animals");
            return;
        }
        if (!controls.controlsOnScreen()) return controls.release();  // a held phase: wait it out
        // When choosing the scheme takes the frame, driving waits for a later step.
        if (controls.chooseScheme()) return;
        drive();
    }

    void onTrace(const TraceEvent& e) {
        if (e.event == "destroy") {
            Scene* s = engine.activeScene();
            // Only destroyed objects that can still be found in the scene and carry a tag other
            // than "Untagged" count as zones, and so as progress.
            GameObject* o = s != nullptr ? s->find(e.text("object")) : nullptr;
            if (o != nullptr && o->tag() != "Untagged") milestone("zone " + o->tag() + " entered");
        } else if (e.event == "show") {
            const std::string path = e.text("object");
            // "Canvas/FailPanel" gives "FailPanel". Without a slash, rfind returns npos, and
            // adding 1 wraps to 0, so the whole path is kept.
            const std::string name = path.substr(path.rfind('/') + 1);
            std::string lower(name.size(), ' ');
            std::transform(name.begin(), name.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            // An event without a "was" flag is read as already shown, so only a real change from
            // hidden to shown is reported.
            if (!e.flag("was", true) && lower.find("panel") != std::string::npos)
                milestone("panel " + name + " shown");
        }
    }

    void step() {
        if (finished) return;
        Scene* s = engine.activeScene();
        const std::string name = s != nullptr ? s->name() : "";
        // A new scene restarts the settling wait and lets go of the controls, so input held in the
        // old scene does not carry over.
        if (name != scene) {
            scene = name;
            settle = kSettleFrames;
            controls.release();
            milestone("scene " + name);
        }
        sinceProgress += Engine::kFixedStep;
        if (sinceProgress > kStuckSeconds)
            return finish(1, "stuck for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s in scene " +
                                 scene + ", level " + std::to_string(levelPlaying) +
                                 "; last milestone: " + lastMilestone);
        if (settle > 0) {
            --settle;
            return;
        }
        // A full-screen ad covers the game: close it with its close button, as a player
        // would, or wait for a video to end.
        if (const auto ad = adNetwork(engine).fullScreen()) {
            controls.release();
            // The ad branch counts down tapPause itself because it returns before the general
            // countdown below. Closing sets the pause again, so the game's own buttons are not
            // tapped straight afterwards.
            if (ad->canClose && screen.tapPause == 0) {
                adNetwork(engine).closeFullScreen();
                milestone("closed the " + ad->label);
                screen.tapPause = BotScreen::kTapPauseFrames;
            } else if (screen.tapPause > 0) {
                --screen.tapPause;
            }
            return;
        }
        if (screen.tapPause > 0) {
            --screen.tapPause;
            // Panels are not looked at during the pause after a tap, but a mission with its
            // controls showing is still driven, so the truck is not left without input.
            if (scene == mode->missionScene && controls.controlsOnScreen()) drive();
            return;
        }
        onScene();
    }
};

Autoplay::Autoplay(Engine& engine, AutoplayOptions options, std::ostream& out)
    : state_(std::make_unique<State>(engine, options, out)) {
    State* s = state_.get();
    // The listener holds a raw pointer to the State, which stays valid because the State lives on
    // the heap and the destructor removes the listener first.
    s->traceListener = engine.trace().addListener([s](const TraceEvent& e) {
        // Log lines may come from the ad network's thread; the bot only reads the main loop's.
        if (e.event == "destroy" || e.event == "show") s->onTrace(e);
    });
    if (state_->mode == nullptr) state_->finish(2, "unknown mode " + options.mode);
}

Autoplay::~Autoplay() {
    // Runs before state_ is destroyed, so no trace event can reach a dead State. The engine must
    // therefore outlive the Autoplay.
    state_->engine.trace().removeListener(state_->traceListener);
}

void Autoplay::beforeFrame() {
    state_->step();
}
bool Autoplay::finished() const {
    return state_->finished;
}
int Autoplay::exitCode() const {
    return state_->exitCode;
}
bool Autoplay::validMode(const std::string& mode) {
    return findMode(modeRows(), mode.c_str()) != nullptr;
}
std::vector<std::string> Autoplay::modeNames() {
    std::vector<std::string> names;
    for (const ModeRow* row : modeRows()) names.emplace_back(row->name);
    return names;
}

int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out) {
    Autoplay bot(engine, options, out);
    while (!bot.finished() && !engine.quitRequested()) {
        // The bot acts before the frame runs, so that frame can respond to its input. Each frame
        // advances by the same fixed step that the bot's clocks add.
        bot.beforeFrame();
        engine.runFrame(Engine::kFixedStep);
    }
    return bot.exitCode();
}

}  // namespace hr::app
