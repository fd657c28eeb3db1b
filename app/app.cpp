/*
 * Takes the command line through to a finished run and its exit code. run parses the flags and
 * catches stop signals; runModes refuses combinations that cannot work, then sets up the engine,
 * the store, the ad network's mode and the device in that order; runReplay or play drives the
 * frames. The modes share that one engine, and StopOnSignal ends any of them by asking it to quit.
 * Code 2 marks a refused command line or failed set-up step here, 1 a run that went wrong, and 128
 * plus the signal number a run stopped by a signal.
 */
#include "app/app.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "app/ad_network_module.h"
#include "app/autoplay.h"
#include "app/autoplay_human.h"
#include "app/check_scenes.h"
#include "app/kit_modules.h"
#include "app/recording.h"
#include "app/replay.h"
#include "app/script_runner.h"
#include "app/window.h"
#include "platform/device/input_router.h"
#include "platform/device/start_times.h"
#include "platform/device/system.h"
#include "platform/device/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "platform/ui/ui_module.h"
#include "shell/modes.h"

namespace hr::app {

// Searches for the build list rather than the folder, so a scenes folder without build.yaml does
// not count. A find at "data/scenes/build.yaml" gives "data/scenes"; an empty result means nothing
// was found.
std::string defaultScenes() {
    const std::string buildList = device::findData("scenes/build.yaml");
    return buildList.empty() ? std::string() : std::filesystem::path(buildList).parent_path().string();
}

namespace {

// "--screenshot DIR": a folder, or a new one whose parent folder exists (the run makes it).
std::string checkScreenshotDir(const std::string& text) {
    // Without this test an empty text would pass: its parent is taken as ".", which is a folder.
    if (text.empty()) return "expected a folder, got an empty text";
    std::error_code ec;
    const std::filesystem::path dir(text);
    // The error_code overloads return false instead of throwing, so a path that cannot be examined
    // counts as not there.
    if (std::filesystem::exists(dir, ec))
        return std::filesystem::is_directory(dir, ec) ? std::string() : "\"" + text + "\" is not a folder";
    // A bare "shots" has no parent part, so the current folder stands in for it; "out/shots" is
    // accepted only if "out" is a folder.
    const std::filesystem::path parent = dir.parent_path().empty() ? "." : dir.parent_path();
    if (!std::filesystem::is_directory(parent, ec))
        return "expected a folder, or a new one in a folder that exists, got \"" + text + "\"";
    return {};
}

}  // namespace

// Binds the flags to `options` by reference, so that object has to outlive the parse. The checks
// follow the CLI11 rule used throughout: an empty text accepts the value, any other text is the
// error shown to the player.
void addDisplayOptions(CLI::App& cli, DisplayOptions& options) {
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen instead of opening a window");
    cli.add_option("--window", options.windowSize, "Window size in window coordinates (default 1280x720)")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            if (!parseWindowSize(text, w, h)) return "expected WxH, e.g. 1600x900, got \"" + text + "\"";
            if (w > kMaxWindowSide || h > kMaxWindowSide)
                return text + " is too large: at most " + std::to_string(kMaxWindowSide) +
                       " in each direction";
            // Spelled as std::string because the other returns are strings, and a lambda with a
            // deduced return type needs them all to agree.
            return std::string();
        });
    cli.add_option("--screenshot", options.screenshotDir,
                   "Write a PNG to DIR at every scene start and after every script press and call "
                   "(DIR is made when its parent folder exists)")
        ->type_name("DIR")
        ->check(checkScreenshotDir);
}

namespace {

// Set by SIGTERM and SIGINT; the engine's frame loop looks at it once per frame.
volatile std::sig_atomic_t gStopSignal = 0;

// Does no more than store the number, because very little is allowed inside a signal handler and
// writing a volatile sig_atomic_t is. The logging and the quit wait for StopOnSignal on the frame
// loop.
extern "C" void onStopSignal(int signal) {
    gStopSignal = signal;
}

void catchStopSignals() {
    struct sigaction action {};
    // The flags stay 0 from the braces above, so the handler remains installed after the first
    // signal and a second Ctrl-C is caught too.
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT}) sigaction(s, &action, nullptr);
}

// Ends the run at the next frame once a stop signal has arrived, in every mode: each loop
// (headless, script, autoplay, window) stops when the game asks to quit.
class StopOnSignal final : public EngineModule {
  public:
    explicit StopOnSignal(Engine& engine) : engine_(engine) {}
    void lateUpdate() override {
        // The quitRequested test makes this happen once: later frames still see the signal but
        // skip the block. It also leaves a quit that the game asked for earlier as it is.
        if (gStopSignal != 0 && !engine_.quitRequested()) {
            // Kept out of the trace, which tells of the play: a session stopped with Ctrl-C
            // then replays to the very trace it left.
            engine_.trace().setLogLines(false);
            log::info(std::string("stopping: ") + (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
            engine_.trace().setLogLines(true);
            // Looked up with findModule, not module, which would create a recorder in a run that
            // records nothing. The reason is noted before the quit is asked for.
            if (Recorder* recorder = engine_.findModule<Recorder>())
                recorder->stopped(Recording::Stop::Signal);
            engine_.quit();
        }
    }

  private:
    Engine& engine_;
};

// Follows the shell's convention: SIGINT (2) gives 130 and SIGTERM (15) gives 143, whatever the
// run itself returned. Without a signal the code passes through unchanged.
int withSignal(int code) {
    return gStopSignal != 0 ? 128 + gStopSignal : code;
}

// "--frames 12": a whole number, 0 or more, said plainly when it is not.
std::string checkFrames(const std::string& text) {
    long long n = 0;
    // Comparing `end` with the end of the text refuses leftovers: "12" passes, while "12x" stops
    // at the x and is refused. "-1" parses well and is caught by n < 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Asked first, because out of range is an error as well and would otherwise get the general
    // message below.
    if (ec == std::errc::result_out_of_range) return "\"" + text + "\" is too large a number of frames";
    if (ec != std::errc() || end != text.data() + text.size() || n < 0)
        return "expected a whole number of frames, 0 or more, got \"" + text + "\"";
    return {};
}

// Needed because an empty argument can be given, as in --save "", and openStore would take that
// for no --save at all. `what` completes the sentence "expected ...".
std::string checkNotEmpty(const std::string& text, const char* what) {
    return text.empty() ? std::string("expected ") + what + ", got an empty text" : std::string();
}

// A whole number from `least` to `most`, said as "expected <what>" when it is not.
std::function<std::string(const std::string&)> checkWhole(long long least, long long most, std::string what) {
    // The bounds and the wording are captured by value, since the option keeps this lambda long
    // after checkWhole has returned.
    return [least, most, what](const std::string& text) {
        long long n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end != text.data() + text.size() || n < least || n > most)
            return "expected " + what + ", got \"" + text + "\"";
        return std::string();
    };
}

// The number of levels of an autoplay mode: the length of its mission's level table, read from
// the mission scene without starting it. 0 when the scene does not load.
int modeLevelCount(const std::filesystem::path& scenesDir, const std::string& modeName) {
    const ModeRow* row = nullptr;
    for (const ModeRow* m : modeRows())
        if (modeName == m->name) row = m;
    // An unknown mode gives 0 too. The caller reads 0 as "count not known" and skips its
    // comparison.
    if (row == nullptr) return 0;
    // A throwaway engine, used only to read the scene. It is declared before `scene`, so the scene
    // is destroyed first, while its engine still exists.
    Engine probe;
    std::string error;
    if (!probe.setScenesDir(scenesDir, error)) return 0;
    std::vector<SceneFault> faults;
    const std::unique_ptr<Scene> scene =
        SceneLoader::build(probe, row->missionScene, probe.buildIndexOf(row->missionScene),
                           probe.scenesDir() / (std::string(row->missionScene) + ".yaml"), faults);
    if (scene == nullptr) return 0;
    std::size_t levels = 0;
    // Walks the whole object tree with its own stack instead of recursion. The visiting order does
    // not matter, because the largest table found wins.
    std::vector<GameObject*> stack{&scene->root()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) {
            if (c->typeName() != row->missionClass) continue;
            // Reads the table through the registry's description of the field, so no mission class
            // has to be known here. A component without a "levels" field, or with one that is not
            // an object table, adds nothing.
            if (const FieldInfo* f = Registry::global().classOf(*c)->field("levels");
                f != nullptr && f->objectTable)
                levels = std::max(levels, f->objectTable(*c).size());
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return static_cast<int>(levels);
}

// `ownSave`: the run is the player's own play, which keeps its progress in the player's save;
// scripts, the bot and replays keep theirs in memory unless --save names a file.
bool openStore(Engine& engine, const Options& options, bool ownSave) {
    std::string path = options.save;
    // --save wins over both defaults. For instance, --autoplay without --save ends up with
    // ":memory:", while plain play goes on to the player's folder below.
    if (path.empty() && !ownSave) path = ":memory:";
    if (path.empty()) {
        const std::string folder = device::prefFolder();
        // Nothing is put between the two parts, so the folder text has to bring its own trailing
        // separator.
        if (!folder.empty()) path = folder + "progress.db";
    }
    if (path.empty()) {
        log::error("haulroad: cannot find a folder for the saved progress; choose a file with --save PATH");
        return false;
    }
    std::string error;
    std::unique_ptr<Store> store = Store::open(path, error);
    if (store == nullptr) {
        // Through the log, so that it also reaches the --log file.
        log::error("haulroad: cannot open the saved progress: " + error);
        return false;
    }
    // Has to happen before the first scene is loaded: components such as InitializeAdsManager read
    // the store as soon as they start.
    engine.setStore(std::move(store));
    return true;
}

int runHeadless(Engine& engine, const Options& options) {
    const std::string first = options.scene.empty() ? engine.buildList().front() : options.scene;
    if (!engine.loadScene(first)) return 1;
    // Watching, frames keep to real time, so that edits meet the frames they would in the
    // window.
    SceneWatch* watch = options.watch ? engine.findModule<SceneWatch>() : nullptr;
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    for (long long frame = 0; !engine.quitRequested(); ++frame) {
        // Tested before the frame runs, so --frames 0 loads the scene and runs no frame. Without
        // --frames only a quit ends the loop.
        if (options.frames && frame >= *options.frames) break;
        if (watch != nullptr) {
            // `due` advances from its previous value and not from the present time. After a slow
            // frame it lies in the past, the sleep returns at once, and the following frames catch
            // up.
            std::this_thread::sleep_until(due);
            due += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(Engine::kFixedStep));
            // Polled ahead of the frame, so that an edit found now is dealt with before the game
            // moves on.
            watch->poll(Clock::now());
        }
        // Game time advances by the same step however long the frame really took, so a run without
        // --watch can go as fast as the machine allows.
        engine.runFrame(Engine::kFixedStep);
    }
    return 0;
}

// A replay starts from the progress recorded with it: in memory, or in the --save file when
// that holds no progress yet. A save that holds progress is never written over.
bool openReplayStore(Engine& engine, const Options& options, const Recording& recording) {
    const std::string path = options.save.empty() ? ":memory:" : options.save;
    std::string error;
    std::unique_ptr<Store> store = Store::open(path, error);
    if (store == nullptr) {
        log::error("haulroad: cannot open the saved progress: " + error);
        return false;
    }
    // The entries decide, not whether the file exists: a save file that holds nothing yet is
    // accepted.
    if (path != ":memory:" && !store->entries().empty()) {
        std::cerr << "haulroad: --save " << path
                  << " already holds saved progress, and a replay starts from the progress recorded with it: "
                     "give --save a new file, or leave --save out to keep the replay's progress in memory\n";
        return false;
    }
    // Written before the engine has the store, so that the trace starts as the recorded one did.
    for (const auto& [key, value] : recording.store) store->setInt(key, value);
    engine.setStore(std::move(store));
    return true;
}

// A flag that does not go with --record or --replay, and why: the refusal's text; empty
// when the flags go together.
std::string conflictingFlags(const Options& options, bool autoplayOn) {
    const char* const input = ": a recording holds a session's own input and scene";
    const char* const watch =
        ": a scene reloaded from an edited file is not in the recording, so the replay would take another "
        "way";
    // The first conflict found is the one returned, so --replay with both --record and --script
    // names only --record. Recording may be combined with --autoplay and --scene, which the second
    // branch does not test.
    if (!options.replay.empty()) {
        if (!options.record.empty()) return std::string("--replay cannot be used with --record") + input;
        if (!options.script.empty()) return std::string("--replay cannot be used with --script") + input;
        if (autoplayOn) return std::string("--replay cannot be used with --autoplay") + input;
        if (!options.scene.empty()) return std::string("--replay cannot be used with --scene") + input;
        if (options.watch) return std::string("--replay cannot be used with --watch") + watch;
    } else if (!options.record.empty()) {
        if (!options.script.empty()) return std::string("--record cannot be used with --script") + input;
        if (options.watch) return std::string("--record cannot be used with --watch") + watch;
    }
    // Stands apart from the chain above because --first-frame clashes with either branch. Its
    // clash with --headless and --script has already been refused in runModes.
    if (options.firstFrame) {
        const char* const once = ": --first-frame shows one frame and quits";
        if (!options.replay.empty()) return std::string("--first-frame cannot be used with --replay") + once;
        if (!options.record.empty()) return std::string("--first-frame cannot be used with --record") + once;
        if (autoplayOn) return std::string("--first-frame cannot be used with --autoplay") + once;
        if (options.watch) return std::string("--first-frame cannot be used with --watch") + once;
    }
    return {};
}

int runReplay(Engine& engine, Device& device, const Options& options, const Recording& recording) {
    Player& player = engine.module<Player>();
    player.start(recording, [&engine] { device::pauseActiveMission(engine); });
    int code = 0;
    if (options.headless) {
        if (!engine.loadScene(recording.firstScene)) return 1;
        for (long long frame = 0; !player.finished() && !engine.quitRequested(); ++frame) {
            // Stopping early through --frames is no failure: the replay is then unfinished without
            // a quit, and the checks below let it pass unless it had already diverged.
            if (options.frames && frame >= *options.frames) break;
            player.runFrame();
        }
    } else {
        code = device.runReplay(recording.firstScene, player);
    }
    // An error from the window run is returned before any question of whether the replay kept to
    // its recording.
    if (code != 0) return code;
    // The text stays empty for as long as the replay follows the recording, so it serves as both
    // the test and the message.
    if (!player.divergence().empty()) {
        std::cerr << "replay: " << player.divergence() << ": the replay no longer follows the recording\n";
        return 1;
    }
    // In the window the player may close it early; headless the game itself quit.
    if (options.headless && engine.quitRequested() && !player.finished() && gStopSignal == 0) {
        // Reached when the game ended short of the recording with no divergence noted, for example
        // after 300 of 500 frames. A stop signal is left out, since withSignal gives that run its
        // code.
        std::cerr << "replay: the game quit after frame " << player.framesPlayed() << " of "
                  << player.framesRecorded() << ": the replay no longer follows the recording\n";
        return 1;
    }
    return 0;
}

// Takes the options by non-const reference because it completes them: the scenes folder when none
// was given, headless for a script, and the first scene from a recording.
int runModes(Options& options, const DisplayOptions& display, bool autoplayOn,
             const AutoplayOptions& autoplay);
int play(Engine& engine, Device& device, const Options& options, bool autoplayOn,
         const AutoplayOptions& autoplay, const std::string& firstScene,
         const std::function<void()>& pollWatch);

}  // namespace

// Checks each flag by itself and leaves most questions of how flags combine to runModes. The
// exceptions are the autoplay settings, which `needs` ties to their parent flag during the parse.
int run(int argc, char** argv) {
    device::markStart("main");
    Options options;
    CLI::App cli{"Haul Road: a truck cargo-delivery game.", "haulroad"};
    cli.set_version_flag("--version", std::string("haulroad ") + HAULROAD_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window (SDL's dummy video and audio)");
    // The blank description keeps CLI11 from adding the validator's own wording to the help line.
    cli.add_option("--script", options.script, "Run a .hrs script (implies --headless)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""));
    cli.add_option("--trace", options.trace, "Write every observable effect as JSON lines to FILE")
        ->type_name("FILE");
    cli.add_option("--log", options.log, "Also write the debug log to FILE")->type_name("FILE");
    // An optional tells "not given" apart from a value, so options.save is written only when the
    // flag was used.
    std::optional<std::string> save;
    const std::string saveHint = device::prefFolderHint();
    cli.add_option(
           "--save", save,
           "The saved progress FILE (\":memory:\" keeps nothing). Plain play uses the player's save (" +
               (saveHint.empty() ? std::string("in the system's folder for saved games")
                                 : "default: " + saveHint + "progress.db") +
               "); --script, --autoplay and --replay keep their progress in memory unless --save "
               "names a file")
        ->type_name("FILE")
        ->check([](const std::string& text) { return checkNotEmpty(text, "a file path or :memory:"); });
    cli.add_option("--scene", options.scene, "Open this scene instead of the first of the build list")
        ->type_name("NAME")
        ->check([](const std::string& text) { return checkNotEmpty(text, "a scene name"); });
    // Looked up before the parse because the help text quotes the folder.
    const std::string foundScenes = defaultScenes();
    cli.add_option("--scenes", options.scenesDir,
                   "The folder of scene files, holding build.yaml (default: " +
                       (foundScenes.empty() ? std::string("scenes/ next to the game or in its data folder")
                                            : foundScenes) +
                       ")")
        ->type_name("DIR");
    cli.add_flag("--check-scenes", options.checkScenes, "Check every scene of the build list and exit");
    cli.add_flag("--watch", options.watch,
                 "Reload the scene when one of its files changes; a file that does not load shows its fault");
    DisplayOptions display;
    addDisplayOptions(cli, display);
    cli.add_option("--frames", options.frames,
                   "Headless: stop after N frames (0: only start the first scene; default: run until the "
                   "game quits)")
        ->type_name("N")
        ->check(checkFrames);
    cli.add_flag(
        "--first-frame", options.firstFrame,
        "In the window: show the first frame, print \"first frame shown\" and quit (to time start-up)");
    AutoplayOptions autoplay;
    bool autoplayOn = false;
    CLI::Option* autoplayFlag = cli.add_flag("--autoplay", autoplayOn,
                                             "Let a bot play through the real controls (a demo and a test)");
    // The names come from Autoplay itself, so a mode added there is accepted here without a
    // change.
    const std::vector<std::string> modes = Autoplay::modeNames();
    cli.add_option("--autoplay-mode", autoplay.mode, "Autoplay: the mode to play (default: day)")
        ->type_name("MODE")
        ->needs(autoplayFlag)
        ->check(CLI::IsMember(modes));
    // The upper bound here is only a coarse one. How many levels the chosen mode has is compared
    // in runModes, once the scenes folder is known.
    cli.add_option("--autoplay-levels", autoplay.levels,
                   "Autoplay: how many levels to play, from the first (default: all of the mode)")
        ->type_name("N")
        ->needs(autoplayFlag)
        ->check(checkWhole(1, 1'000'000, "a whole number of levels, 1 or more"));
    cli.add_option("--autoplay-scheme", autoplay.scheme,
                   "Autoplay: control scheme N, 0 buttons, 1 tilt, 2 wheel (default: 0)")
        ->type_name("N")
        ->needs(autoplayFlag)
        ->check(checkWhole(0, 2, "0 (buttons), 1 (tilt) or 2 (wheel)"));
    CLI::Option* humanFlag = cli.add_flag(
        "--autoplay-human", autoplay.human,
        "Autoplay: play like a person, from what the screen shows, and print each level's first tries");
    // Makes a chain: --autoplay-seed needs --autoplay-human, which in turn needs --autoplay.
    humanFlag->needs(autoplayFlag);
    cli.add_option("--autoplay-seed", autoplay.seedText,
                   "Autoplay: the person's seeded starts: N, a list (1,2,3) or a range (1-10)")
        ->type_name("N")
        ->check([](const std::string& text) {
            std::string error;
            // An empty list is the sign of a bad text. The parsed seeds are dropped here, as only
            // the verdict is wanted.
            return parseSeeds(text, error).empty() ? error : std::string();
        })
        ->needs(humanFlag);
    cli.add_option("--record", options.record, "Write the session to FILE, to play it again with --replay")
        ->type_name("FILE")
        ->check([](const std::string& text) { return checkNotEmpty(text, "a file path"); });
    cli.add_option("--replay", options.replay,
                   "Play a session recorded with --record (with --headless: no window)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --help-all, --version
        // Success derives from ParseError, so this handler has to stand first, or --help would be
        // reported as a mistake. exit prints the requested text and returns 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // One short line: what was wrong with which flag.
        std::cerr << "haulroad: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (save) options.save = *save;
    // Installed after the parse. From here on a signal no longer kills the process by itself; it
    // takes effect once frames run.
    catchStopSignals();
    return withSignal(runModes(options, display, autoplayOn, autoplay));
}

namespace {

int runModes(Options& options, const DisplayOptions& display, bool autoplayOn,
             const AutoplayOptions& autoplay) {
    if (options.scenesDir.empty()) options.scenesDir = defaultScenes();
    if (options.scenesDir.empty()) {
        std::string looked;
        for (const std::string& folder : device::dataFolders())
            looked += (looked.empty() ? "" : ", ") + folder;
        std::cerr << "haulroad: cannot find the game's scenes (scenes/build.yaml in none of " << looked
                  << "); give --scenes DIR\n";
        return 2;
    }
    // Comes before the tests that read `headless`: --script with --frames 10 is accepted because
    // of this line, and --script with --first-frame is refused.
    if (!options.script.empty()) options.headless = true;
    if (options.frames && !options.headless) {
        std::cerr << "haulroad: --frames needs --headless (a window runs until it is closed)\n";
        return 2;
    }
    if (options.firstFrame && options.headless) {
        std::cerr
            << "haulroad: --first-frame needs the window, not --headless or --script (headless, --frames 1 "
               "runs one frame)\n";
        return 2;
    }
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(options.scenesDir) / "build.yaml", ec)) {
            std::cerr << "haulroad: --scenes " << options.scenesDir
                      << ": expected a folder holding build.yaml\n";
            return 2;
        }
    }

    // Opened ahead of the engine and the store, so that their messages reach the file too.
    if (!options.log.empty() && !log::openFile(options.log)) {
        std::cerr << "haulroad: cannot write the log file " << options.log << "\n";
        return 2;
    }
    // Returns before SDL is started and the player's store is opened, so this check needs neither.
    if (options.checkScenes) return checkScenes(options.scenesDir, std::cout);
    if (options.watch && (!options.script.empty() || (autoplayOn && options.headless))) {
        std::cerr << "haulroad: --watch: works in the window and in headless runs, not with --script "
                     "or a headless --autoplay\n";
        return 2;
    }
    if (const std::string refusal = conflictingFlags(options, autoplayOn); !refusal.empty()) {
        std::cerr << "haulroad: " << refusal << "\n";
        return 2;
    }
    Recording recording;
    if (!options.replay.empty()) {
        std::string error;
        // Read before SDL and the engine are started, so that an unreadable recording is refused
        // with nothing to undo.
        if (!readRecording(options.replay, recording, error)) {
            std::cerr << "haulroad: " << error << "\n";
            return 2;
        }
        // From here the recorded scene goes through the same build list test as --scene, which is
        // why the two flags were refused together above.
        options.scene = recording.firstScene;
    }

    // SDL's video starts before anything makes a thread (the engine's ad network and sounds
    // do), which would slow its start by a third (window.h: SdlSession); a failure to start is
    // said by the device, after the checks below, as before.
    auto sdl = std::make_unique<device::SdlSession>(options.headless);
    device::markStart("sdl-video");

    // Before the game's engine, which is then the one running.
    if (autoplayOn && autoplay.levels > 0) {
        const int levels = modeLevelCount(options.scenesDir, autoplay.mode);
        // If the mode has 20 levels, a request for 25 is refused. With a count of 0 the scene
        // could not be read, and the request is let through.
        if (levels > 0 && autoplay.levels > levels) {
            std::cerr << "haulroad: --autoplay-levels: the " << autoplay.mode << " mode has " << levels
                      << (levels == 1 ? " level" : " levels") << ", got " << autoplay.levels << "\n";
            return 2;
        }
    }
    Engine engine;
    installModules(engine);
    // The returned reference is not needed: asking for the module creates it, and its lateUpdate
    // then watches for the signal.
    engine.module<StopOnSignal>();
    std::string error;
    if (!engine.setScenesDir(options.scenesDir, error)) {
        std::cerr << "haulroad: " << error << "\n";
        return 2;
    }
    // Opened before the store is set and a scene is loaded, so that what they record is not
    // missed.
    if (!options.trace.empty() && !engine.trace().open(options.trace, error)) {
        std::cerr << "haulroad: " << error << "\n";
        return 2;
    }
    // A negative index means the name is unknown. The same test serves both sources of the name,
    // and only the message differs.
    if (!options.scene.empty() && engine.buildIndexOf(options.scene) < 0) {
        if (!options.replay.empty())
            std::cerr << "haulroad: " << options.replay << ": the recorded run opened the scene "
                      << options.scene << ", which is not in the build list\n";
        else
            std::cerr << "haulroad: --scene " << options.scene << ": no such scene in the build list\n";
        return 2;
    }
    // --replay need not appear here, because a replay goes through openReplayStore, which does not
    // use this value.
    const bool ownSave = options.script.empty() && !autoplayOn;
    if (!(options.replay.empty() ? openStore(engine, options, ownSave)
                                 : openReplayStore(engine, options, recording)))
        return 2;
    // Before the first load, so that it sees that load's files.
    SceneWatch* watch = options.watch ? &engine.module<SceneWatch>() : nullptr;
    // Holds a null pointer without --watch, so the window loops can call it without asking first.
    const auto pollWatch = [watch] {
        if (watch != nullptr) watch->poll(std::chrono::steady_clock::now());
    };

    // Scripts drive the ad network by hand, line by line; in play it runs on its own.
    adNetwork(engine).setMode(options.script.empty() ? adsdk::NetworkMode::Automatic
                                                     : adsdk::NetworkMode::Manual);
    // The device: SDL (its dummy drivers headless), sound, screenshots, and the window. Its
    // start-up lines tell of the machine, not of the play: they stay out of the trace.
    engine.trace().setLogLines(false);
    device::markStart("engine");
    // Takes over the SDL session started above. Being declared after the engine, the device is
    // destroyed first, while the engine it refers to still exists.
    Device device(engine, std::move(sdl), !options.script.empty(), display);
    engine.trace().setLogLines(true);
    if (device.status() != 0) return device.status();
    // A trace cut short by a full disk is said, and the run did not do what it was asked.
    const auto traceWritten = [&engine](int code) {
        const std::string traceError = engine.trace().writeError();
        if (traceError.empty()) return code;
        std::cerr << "haulroad: " << traceError << "\n";
        // A failed trace turns a success into 1 but does not hide an earlier failure: 0 becomes 1,
        // and 2 stays 2.
        return code == 0 ? 1 : code;
    };
    if (!options.replay.empty()) {
        // These are only warnings and the replay goes on. Whether it really departs from the
        // recording is judged by runReplay.
        std::cerr << replayWarnings(recording, scenesDigest(engine.scenesDir()), options.replay);
        return traceWritten(runReplay(engine, device, options, recording));
    }
    const std::string firstScene = options.scene.empty() ? engine.buildList().front() : options.scene;
    if (!options.record.empty()) {
        Recorder& recorder = engine.module<Recorder>();
        // Started before play loads the first scene, so that the recording covers the session from
        // its beginning.
        if (!recorder.start(options.record, firstScene, error)) {
            std::cerr << "haulroad: " << error << "\n";
            return 2;
        }
        device.record(&recorder);
    }
    const int code = play(engine, device, options, autoplayOn, autoplay, firstScene, pollWatch);
    // A run asked for a recording it could not write (a full disk) did not do what it was asked.
    if (Recorder* recorder = engine.findModule<Recorder>()) {
        // finish has to come before written, which is asked about the completed file.
        recorder->finish();
        if (!recorder->written() && code == 0) return traceWritten(1);
    }
    return traceWritten(code);
}

int play(Engine& engine, Device& device, const Options& options, bool autoplayOn,
         const AutoplayOptions& autoplay, const std::string& firstScene,
         const std::function<void()>& pollWatch) {
    // Each branch returns, so their order settles which flag wins: given both --script and
    // --autoplay, the script runs.
    if (!options.script.empty()) {
        ScriptRunner runner(engine, options.script);
        addShotCommands(runner.commands());
        runner.setEscapeAction([&engine] { device::escapeOrBack(engine); });
        return runner.run(std::cout);
    }
    if (autoplayOn && options.headless) {
        // There is no window loop here to load the scene, so it is loaded before the bot takes
        // over the frames.
        if (!engine.loadScene(firstScene)) return 1;
        return runAutoplay(engine, autoplay, std::cout);
    }
    if (autoplayOn) {
        // In the window the bot plays at normal speed, one look at the screen per frame; it
        // plays on when the window is not in front.
        Autoplay bot(engine, autoplay, std::cout);
        device.setPauseWhenAway(false);
        const int code = device.runWindow(firstScene, [&bot, &pollWatch] {
            // Polled before the bot acts, so that a changed scene file is noticed first. Returning
            // false once the bot has finished ends the window loop.
            pollWatch();
            bot.beforeFrame();
            return !bot.finished();
        });
        // A finished bot supplies the verdict. If the window was closed or the game quit before
        // that, the window's own code counts.
        return bot.finished() ? bot.exitCode() : code;
    }
    if (options.firstFrame) return device.runFirstFrame(firstScene, std::cout);
    if (!options.headless) {
        if (!options.watch) return device.runWindow(firstScene);
        return device.runWindow(firstScene, [&pollWatch] {
            pollWatch();
            // The hook exists only for polling and never ends the run; closing the window or a
            // quit does that.
            return true;
        });
    }
    return runHeadless(engine, options);
}

}  // namespace

}  // namespace hr::app
