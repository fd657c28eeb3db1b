#pragma once
// The script runner (--script FILE): the project's automation interface. A script is one
// command a line in the game's own vocabulary (class names, operation names, field names,
// zone tags, store keys), so that it does not depend on how a scene is laid out. Frames
// advance by exactly 1/60 s. The commands are listed in tests/scripts/README.md.
//
// Exit codes: 0 every expect passed, 1 some failed, 2 the script itself is wrong (unknown
// command, bad argument); then nothing runs.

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

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, std::filesystem::path file);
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

    /// The one behaviour of `className` active in the scene (kept objects included).
    Component* findOneActive(std::string_view className, std::string& error) const;
    /// Resolves a REF: "CLASS.field", "CLASS.field[I]" or "truck", each with "/K" children.
    GameObject* resolveRef(std::string_view ref, std::string& error) const;
    /// The truck the player drives: the active object tagged kTruckTag.
    GameObject* truck() const;
    /// Every log line written since the run began.
    std::vector<std::string> logLines() const;
    /// The ad manager's operations called since the last call of this (or the run's start),
    /// in order, by name.
    std::vector<std::string> takeAdCalls();
    /// The store keys written since the last call of this (or the run's start), in order.
    std::vector<std::string> takeStoreWrites();

    /// Called after every press and call, and when a scene starts (screenshots).
    using Observer = std::function<void(ScriptRunner&, const std::string& event)>;
    static void addObserver(Observer observer);
    void notify(const std::string& event);

    /// The process-wide tables of commands; kits add theirs with HR_SCRIPT_COMMAND.
    static std::map<std::string, ScriptCommand, std::less<>>& commands();
    static std::map<std::string, ScriptCommand, std::less<>>& expects();

    // helpers for argument checks
    static bool isNumber(std::string_view word, double* value = nullptr);
    static bool isInt(std::string_view word, long long* value = nullptr);
    static bool isBool(std::string_view word, bool* value = nullptr);

    /// The longest wait a line may ask for, in seconds of game time, and in frames: a script
    /// that waits longer is surely wrong, and would otherwise seem to hang.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr long long kMaxFrames = 216000;
    /// Numbers (positions, volumes, time scales) lie within this either way.
    static constexpr double kMaxMagnitude = 1e9;
    /// "" when `word` is a length of time from 0 to kMaxSeconds, else the problem.
    static std::string checkSeconds(std::string_view word);
    /// "" when `word` is a whole number within 32 bits, else the problem.
    static std::string checkInt32(std::string_view word);
    /// "" when `word` is a number within kMaxMagnitude, else the problem.
    static std::string checkNumber(std::string_view word);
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

/// Registers a command at static initialisation: HR_SCRIPT_COMMAND(enter, {...}).
struct ScriptCommandRegistration {
    ScriptCommandRegistration(bool isExpect, std::string name, ScriptCommand command);
};

}  // namespace hr::app
