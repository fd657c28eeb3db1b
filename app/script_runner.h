#pragma once
// The script runner (--script FILE): the project's automation interface. A script is one
// command a line in the game's own vocabulary (class names, operation names, field names,
// zone tags, store keys), so that it does not depend on how a scene is laid out. Frames
// advance by exactly 1/60 s. The commands are listed in tests/scripts/README.md.
//
// Exit codes: 0 every expect passed, 1 some failed, 2 the script itself is wrong (unknown
// command, bad argument, a file that cannot be read or is over 1 MiB); then nothing runs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Engine;
class Component;
class GameObject;
}  // namespace hr

namespace hr::app {

/// The tag the scenes give the truck the player drives (scripts and the bot look it up).
inline constexpr std::string_view kTruckTag = "Player";

struct ScriptLine {
    std::string file;
    int line = 0;
    std::vector<std::string> words;  ///< the command and its arguments, quotes removed
    std::string context;             ///< inside a for: its variables, "LEVEL=2"
    std::string where() const {
        return file + ":" + std::to_string(line) + (context.empty() ? "" : " (" + context + ")");
    }
    /// True for a check: "expect WHAT ...".
    bool isExpect() const { return !words.empty() && words[0] == "expect"; }
    /// The command's name: "wait", or for a check what it checks ("scene" of "expect scene").
    const std::string& name() const;
    /// How many arguments follow the name.
    std::size_t argCount() const;
    /// Argument I (from 0) after the name ("" past the last).
    const std::string& arg(std::size_t i) const;
};

class ScriptRunner;

/// One command (or one `expect` form). `check` runs when the script is read and returns
/// what is wrong with the arguments (empty when they are fine); `run` carries it out.
struct ScriptCommand {
    int minArgs = 0;
    int maxArgs = 0;
    std::string usage;
    std::function<std::string(const ScriptLine&)> check;
    std::function<void(ScriptRunner&, const ScriptLine&)> run;
};

/// The commands and checks a runner knows and who watches it. Each runner has its own:
/// the kits add theirs with add...Commands below, and the app adds what needs its window.
class ScriptCommands {
  public:
    /// Told after every press and call, and when a scene starts ("press", "call", "scene").
    using Observer = std::function<void(ScriptRunner&, const std::string& event)>;

    void addCommand(std::string name, ScriptCommand command);
    /// A check, `expect NAME ...`.
    void addExpect(std::string name, ScriptCommand command);
    void addObserver(Observer observer);

    /// The command of a line (a check for an expect line), or null.
    const ScriptCommand* find(const ScriptLine& line) const;
    const std::vector<Observer>& observers() const { return observers_; }

  private:
    std::map<std::string, ScriptCommand, std::less<>> commands_;
    std::map<std::string, ScriptCommand, std::less<>> expects_;
    std::vector<Observer> observers_;
};

/// The core commands: start, call, press, tap, wait, frames, set, select, timescale and the
/// checks on scenes, the store, objects, texts and logs (script_runner.cpp).
void addCoreCommands(ScriptCommands& commands);
/// Driving, zones and the checks of the kits (script_kits.cpp).
void addKitCommands(ScriptCommands& commands);
/// The checks on scenery and traffic (script_world.cpp).
void addWorldCommands(ScriptCommands& commands);
/// `dump` (script_dump.cpp).
void addDumpCommand(ScriptCommands& commands);
/// The simulated ad network and the ad manager's checks (script_ads.cpp).
void addAdCommands(ScriptCommands& commands);
/// `shot` and a numbered screenshot after every press, call and scene start (script_shot.cpp,
/// in the app with its window code).
void addShotCommands(ScriptCommands& commands);
/// Every command above but `shot`: what a runner without a window knows.
ScriptCommands standardScriptCommands();

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, std::filesystem::path file,
                 ScriptCommands commands = standardScriptCommands());
    ~ScriptRunner();

    int run(std::ostream& out);

    // ---- for commands
    Engine& engine() { return engine_; }
    std::ostream& out() { return *out_; }
    /// Advances one frame of exactly 1/60 s.
    void frame();
    void frames(long long n);
    void pass() { ++passed_; }
    /// A failed check or action: prints "FILE:LINE: message" and the run goes on.
    void fail(const ScriptLine& line, const std::string& message);
    /// Compares and records: passes when equal, else fails with "expected E, got A".
    void expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                     const std::string& actual);
    void expectNear(const ScriptLine& line, const std::string& what, double expected, double actual,
                    double tolerance = 1e-4);

    /// The behaviour `who` names among those active in the scene (kept objects included):
    /// "CLASS", the one of that class, or "CLASS[N]", the N-th (from 0) in file order.
    Component* findActive(std::string_view who, std::string& error) const;
    /// Resolves a REF: "CLASS.field", "CLASS.field[I]", "CLASS[N].field" or "truck", each with
    /// "/K" children, or "tag:TAG" / "type:CLASS", the one active object with that tag or a
    /// component of that class. A field that holds a component means that component's object.
    GameObject* resolveRef(std::string_view ref, std::string& error) const;
    /// resolveRef of the line's argument `arg`; when it names nothing, fails the line with the
    /// reason and returns nullptr.
    GameObject* refOrFail(const ScriptLine& line, std::size_t arg = 0);
    /// The truck the player drives: the active object tagged kTruckTag.
    GameObject* truck() const;
    /// Every log line written since the run began.
    std::vector<std::string> logLines() const;
    /// The ad manager's operations called since the last call of this (or the run's start),
    /// in order, by name.
    std::vector<std::string> takeAdCalls();
    /// The store keys written since the last call of this (or the run's start), in order.
    std::vector<std::string> takeStoreWrites();

    /// Tells the observers (see ScriptCommands::Observer).
    void notify(const std::string& event);

    /// This runner's commands: more may be added before run().
    ScriptCommands& commands() { return commands_; }

    /// What `key escape` does besides the key itself, as the window's Escape does (the
    /// mission's pause); the app sets it. Without it the key alone is sent.
    void setEscapeAction(std::function<void()> action) { escapeAction_ = std::move(action); }
    void escape() {
        if (escapeAction_) escapeAction_();
    }

    // helpers for argument checks
    static bool isNumber(std::string_view word, double* value = nullptr);
    static bool isInt(std::string_view word, long long* value = nullptr);
    static bool isBool(std::string_view word, bool* value = nullptr);
    /// A number as a check's message shows it ("0.5", "1e+09").
    static std::string text(double v);
    /// A word already checked to be a number (0 if it is not one).
    static double number(std::string_view word);
    /// A word already checked to be a whole number (0 if it is not one).
    static long long wholeNumber(std::string_view word);

    /// The longest wait a line may ask for, in seconds of game time, and in frames: a script
    /// that waits longer is surely wrong, and would otherwise seem to hang.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr long long kMaxFrames = 216000;
    /// The largest script file read, in bytes.
    static constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
    /// A message longer than this is cut short: "...(N more bytes)".
    static constexpr std::size_t kMaxMessageBytes = 300;
    static std::string shortened(const std::string& text);
    /// Numbers (positions, volumes, time scales) lie within this either way.
    static constexpr double kMaxMagnitude = 1e9;
    /// "" when `word` is a length of time from 0 to kMaxSeconds, else the problem.
    static std::string checkSeconds(std::string_view word);
    /// "" when `word` is a whole number within 32 bits, else the problem.
    static std::string checkInt32(std::string_view word);
    /// "" when `word` is true or false, else the problem.
    static std::string checkBool(std::string_view word);
    /// "" when `word` is a number within kMaxMagnitude, else the problem.
    static std::string checkNumber(std::string_view word);
    /// "" when every argument of `line` from `first` on is a number, else the first problem.
    static std::string checkNumbers(const ScriptLine& line, std::size_t first);
    /// The frames a wait of `seconds` (already checked) lasts.
    static long long framesFor(double seconds);

  private:
    bool parse(std::ostream& out, std::vector<ScriptLine>& lines);
    /// Checks the lines text[begin, end) with `bindings` in force and appends them to
    /// `lines`, each for block once per row of its values.
    bool expand(std::ostream& out, const std::vector<std::string>& text, std::size_t begin, std::size_t end,
                const std::map<std::string, std::string>& bindings, const std::string& context,
                std::vector<ScriptLine>& lines);
    /// The command's argument checks for one line.
    bool checkLine(std::ostream& out, const ScriptLine& line);

    Engine& engine_;
    std::filesystem::path file_;
    ScriptCommands commands_;
    std::function<void()> escapeAction_;
    std::ostream* out_ = nullptr;
    int passed_ = 0;
    int failed_ = 0;
    int logListener_ = 0;
    int traceListener_ = 0;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
    std::vector<std::string> adCalls_;      ///< under logMutex_
    std::vector<std::string> storeWrites_;  ///< under logMutex_
    std::uint64_t lastGeneration_ = 0;
};

}  // namespace hr::app
