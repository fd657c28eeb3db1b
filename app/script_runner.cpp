/*
 * Reads a script, unrolls its for blocks into a flat list of lines, and runs these one by one
 * against the engine while counting passes and failures. run starts with parse, which reads the
 * file and hands it to expand; there each line is substituted, split into words and checked, so a
 * mistake in the last line is found before the first one runs. Commands come from a ScriptCommands
 * table and call back into the runner for frames, references and results. Meanwhile listeners
 * collect log lines, ad calls and store writes under one mutex.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"

namespace hr::app {

namespace {

// Splits a line at white space. It fails only on a quoted text without an end, and `words` then
// holds those before it.
bool tokenize(const std::string& text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // A # opens a comment only where a word would begin: "a#b" is one word.
        if (i >= text.size() || text[i] == '#') break;
        std::string word;
        // A quote has a meaning only at the start of a word. It lets a word hold spaces or a #,
        // and "" gives an empty word.
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '\\' && i < text.size()) {
                    word += text[i++];
                } else if (c == '"') {
                    // The word ends at the closing quote even without a space: "a"b is the two
                    // words a and b.
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

// The command's name, or for an expect the word after it. A line too short for one gives the empty
// text, which lets find look it up without a test of its own.
const std::string& ScriptLine::name() const {
    // Static, because a reference to it is returned.
    static const std::string kNone;
    const std::size_t at = isExpect() ? 1 : 0;
    return at < words.size() ? words[at] : kNone;
}

// Words after the name: "key up 1" has 2, and "expect speed truck 10" has 2 as well. The
// comparison comes first since the unsigned subtraction would wrap on a line that is too short.
std::size_t ScriptLine::argCount() const {
    const std::size_t first = isExpect() ? 2 : 1;
    return words.size() > first ? words.size() - first : 0;
}

// Counts from 0 after the name. An index past the end gives the empty text, so optional words can
// be asked for without a test.
const std::string& ScriptLine::arg(std::size_t i) const {
    static const std::string kNone;
    const std::size_t at = i + (isExpect() ? 2 : 1);
    return at < words.size() ? words[at] : kNone;
}

// A name that is already there is replaced, so the last one added counts.
void ScriptCommands::addCommand(std::string name, ScriptCommand command) {
    commands_[std::move(name)] = std::move(command);
}

// Kept apart from the commands, so the same name can stand in both tables.
void ScriptCommands::addExpect(std::string name, ScriptCommand command) {
    expects_[std::move(name)] = std::move(command);
}

void ScriptCommands::addObserver(Observer observer) {
    observers_.push_back(std::move(observer));
}

// The result points into the table, so it holds only as long as that entry stays; null means the
// name is unknown.
const ScriptCommand* ScriptCommands::find(const ScriptLine& line) const {
    const auto& table = line.isExpect() ? expects_ : commands_;
    auto it = table.find(line.name());
    return it != table.end() ? &it->second : nullptr;
}

// The whole set for a runner. When two of these add the same name, the later call wins.
ScriptCommands standardScriptCommands() {
    ScriptCommands commands;
    addCoreCommands(commands);
    addKitCommands(commands);
    addWorldCommands(commands);
    addDumpCommand(commands);
    addAdCommands(commands);
    return commands;
}

// Observers get the runner itself, so they can query or act on it, even run frames. frame and run
// store the new generation before they call this, to keep one scene load from being told twice.
void ScriptRunner::notify(const std::string& event) {
    for (const ScriptCommands::Observer& o : commands_.observers()) o(*this, event);
}

// The stream's default form has six significant digits: 1234567 becomes 1.23457e+06. Two values
// that differ by less can look equal in a message.
std::string ScriptRunner::text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The whole word must be a number: "12abc", " 1" and "+1" fail, and so do inf and nan. `value` is
// written only on success.
bool ScriptRunner::isNumber(std::string_view w, double* value) {
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return false;
    if (value != nullptr) *value = v;
    return true;
}

// Like isNumber, for 64-bit whole numbers: "3.0" fails, and a number that does not fit fails as
// well.
bool ScriptRunner::isInt(std::string_view w, long long* value) {
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) return false;
    if (value != nullptr) *value = v;
    return true;
}

// The check functions return the problem as text, or an empty text when the word is good. Zero is
// a good length of time.
std::string ScriptRunner::checkSeconds(std::string_view w) {
    double s = 0;
    if (!isNumber(w, &s) || s < 0) return "\"" + std::string(w) + "\" is not a length of time";
    if (s > kMaxSeconds)
        return "\"" + std::string(w) + "\" is longer than the longest wait, " +
               std::to_string(static_cast<int>(kMaxSeconds)) + " s";
    return {};
}

std::string ScriptRunner::checkInt32(std::string_view w) {
    long long v = 0;
    // isInt does not tell the two reasons for failing apart, so the characters of the word decide
    // which message fits.
    if (!isInt(w, &v)) {
        // A number too long for 64 bits fails isInt too: say it is out of range, not "not a number".
        const bool digits = !w.empty() && w.find_first_not_of("-0123456789") == std::string_view::npos;
        return "\"" + std::string(w) +
               (digits ? "\" is not a 32-bit whole number" : "\" is not a whole number");
    }
    if (v < INT32_MIN || v > INT32_MAX) return "\"" + std::string(w) + "\" is not a 32-bit whole number";
    return {};
}

std::string ScriptRunner::checkBool(std::string_view w) {
    return isBool(w) ? std::string() : "\"" + std::string(w) + "\" is not true or false";
}

// The limit also keeps values well within what a float can hold, which commands such as drag
// convert them to.
std::string ScriptRunner::checkNumber(std::string_view w) {
    double v = 0;
    if (!isNumber(w, &v)) return "\"" + std::string(w) + "\" is not a number";
    if (std::fabs(v) > kMaxMagnitude)
        return "\"" + std::string(w) + "\" is out of range (at most 1e9 either way)";
    return {};
}

// Sixty frames a second, rounded up: 0.5 s is 30 frames, 0.51 s is 30.6 and so 31. The small
// amount taken off keeps a product that rounding put just above a whole number from costing one
// more frame. Negative times give 0.
long long ScriptRunner::framesFor(double seconds) {
    return static_cast<long long>(std::ceil(std::clamp(seconds, 0.0, kMaxSeconds) * 60.0 - 1e-6));
}

// For words that a check has already accepted. Any other word gives 0, without a sign that it was
// wrong.
double ScriptRunner::number(std::string_view w) {
    double v = 0;
    isNumber(w, &v);
    return v;
}

// The same agreement as number(): check first, since a bad word gives 0.
long long ScriptRunner::wholeNumber(std::string_view w) {
    long long v = 0;
    isInt(w, &v);
    return v;
}

bool ScriptRunner::isBool(std::string_view w, bool* value) {
    if (w != "true" && w != "false") return false;
    if (value != nullptr) *value = w == "true";
    return true;
}

// Both listeners hold `this`, so the runner has to stay at its address until its destructor has
// removed them.
ScriptRunner::ScriptRunner(Engine& engine, std::filesystem::path file, ScriptCommands commands)
    : engine_(engine), file_(std::move(file)), commands_(std::move(commands)) {
    // The text is copied into the list, as the view need not last beyond the call. The lock allows
    // for log lines that come from other threads.
    logListener_ = log::addListener([this](log::Level, std::string_view text) {
        std::lock_guard lock(logMutex_);
        logLines_.emplace_back(text);
    });
    traceListener_ = engine_.trace().addListener([this](const TraceEvent& e) {
        // Leaves before taking the lock, so that the many other events cost next to nothing.
        if (e.event != "adcall" && e.event != "store") return;
        std::lock_guard lock(logMutex_);
        if (e.event == "adcall")
            adCalls_.push_back(e.text("op"));
        else
            storeWrites_.push_back(e.text("key"));
    });
}

// The listeners go first, while the mutex and the lists they use still exist.
ScriptRunner::~ScriptRunner() {
    engine_.trace().removeListener(traceListener_);
    log::removeListener(logListener_);
}

// Swaps the list with an empty one under the lock: each write is handed out once, and the next
// call starts with what came since.
std::vector<std::string> ScriptRunner::takeStoreWrites() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> writes;
    writes.swap(storeWrites_);
    return writes;
}

// Empties its list in the same way as takeStoreWrites.
std::vector<std::string> ScriptRunner::takeAdCalls() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> calls;
    calls.swap(adCalls_);
    return calls;
}

// Gives a copy and keeps the lines, unlike the two above, so the same log can be searched again
// and again.
std::vector<std::string> ScriptRunner::logLines() const {
    std::lock_guard lock(logMutex_);
    return logLines_;
}

// One fixed step of game time. A scene that was loaded during it is announced after the frame is
// complete, not in the middle of it.
void ScriptRunner::frame() {
    engine_.runFrame(Engine::kFixedStep);
    if (engine_.sceneGeneration() != lastGeneration_) {
        lastGeneration_ = engine_.sceneGeneration();
        notify("scene");
    }
}

void ScriptRunner::frames(long long n) {
    // A quit (the game's own, or a stop signal) ends the wait at once.
    for (long long i = 0; i < n && !engine_.quitRequested(); ++i) frame();
}

// Counts and reports, but does not stop the script. It writes to the stream that run has set, so
// it must not be called before run.
void ScriptRunner::fail(const ScriptLine& line, const std::string& message) {
    ++failed_;
    *out_ << line.where() << ": " << shortened(message) << std::endl;
}

// Keeps at most kMaxMessageBytes of the text and adds how much was cut, so the result can be a
// little longer than that limit.
std::string ScriptRunner::shortened(const std::string& text) {
    if (text.size() <= kMaxMessageBytes) return text;
    // The loop below moves back over continuation bytes. If the cut falls on the third byte of a
    // three-byte character, it goes back two and drops that character whole.
    std::size_t cut = kMaxMessageBytes;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

// Compares texts exactly and counts one pass or one failure, so both sides must be written in the
// same form, such as "true" and "false".
void ScriptRunner::expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                               const std::string& actual) {
    if (expected == actual)
        pass();
    else
        fail(line, "expected " + what + " " + expected + ", got " + actual);
}

void ScriptRunner::expectNear(const ScriptLine& line, const std::string& what, double expected, double actual,
                              double tolerance) {
    // The limit itself still passes: 10 with a tolerance of 0.5 accepts 9.5 to 10.5. An actual
    // value that is not a number fails.
    if (std::abs(expected - actual) <= tolerance)
        pass();
    else
        fail(line,
             "expected " + what + " " + ScriptRunner::text(expected) + ", got " + ScriptRunner::text(actual));
}

namespace {

/// Splits "NAME[I]" into NAME and I; "NAME" alone has no index. False when the brackets
/// hold no whole number from 0.
bool splitIndex(std::string_view text, std::string_view& name, std::optional<std::size_t>& index) {
    // On success without brackets this is the result; both views point into `text`, which must
    // outlast them.
    name = text;
    index.reset();
    const std::size_t bracket = text.find('[');
    if (bracket == std::string_view::npos) return true;
    long long i = 0;
    // For "Coin[2]" the bracket is at 4 and the size is 7, so one character from 5 is read. The
    // test of the last character comes first: with "Coin[" the length below would wrap. The upper
    // limit lets resolveRef turn the index into an int.
    if (text.back() != ']' || !ScriptRunner::isInt(text.substr(bracket + 1, text.size() - bracket - 2), &i) ||
        i < 0 || i > INT32_MAX)
        return false;
    name = text.substr(0, bracket);
    index = static_cast<std::size_t>(i);
    return true;
}

bool hasComponent(const GameObject& o, std::string_view className) {
    for (const auto& c : o.components())
        if (c->typeName() == className) return true;
    return false;
}

}  // namespace

// Finds one active component. A plain class name must fit exactly one, while CLASS[N] takes the
// N-th in visiting order. On null, `error` says why.
Component* ScriptRunner::findActive(std::string_view who, std::string& error) const {
    std::string_view className;
    std::optional<std::size_t> index;
    if (!splitIndex(who, className, index)) {
        error = "bad index in \"" + std::string(who) + "\"";
        return nullptr;
    }
    // Tells a misspelled class from one that just has no active object now.
    if (Registry::global().find(className) == nullptr) {
        error = "there is no class " + std::string(className);
        return nullptr;
    }
    std::vector<Component*> found;
    engine_.forEachObject([&](GameObject& o) {
        if (!o.activeInScene()) return;
        // Components are counted, not objects: two of the class on one object take two numbers.
        for (const auto& c : o.components())
            if (c->typeName() == className) found.push_back(c.get());
    });
    const std::string name(className);
    // An explicit index is never ambiguous, so "Coin[0]" is fine with five coins where "Coin"
    // alone is refused.
    if (index) {
        if (*index < found.size()) return found[*index];
        error = "there are " + std::to_string(found.size()) + " active " + name + " behaviours, no " + name +
                "[" + std::to_string(*index) + "]";
        return nullptr;
    }
    if (found.size() == 1) return found.front();
    error = found.empty() ? "no active " + name + " in the scene"
                          : std::to_string(found.size()) + " active " + name + " behaviours: name one by " +
                                name + "[N]";
    return nullptr;
}

// Looked up at each call and not stored, so a scene change leaves no old pointer behind. Null when
// there is none.
GameObject* ScriptRunner::truck() const {
    return engine_.findActiveTagged(kTruckTag);
}

// Reports the failure itself, so a command that gets null returns without a message of its own.
GameObject* ScriptRunner::refOrFail(const ScriptLine& line, std::size_t arg) {
    std::string error;
    GameObject* object = resolveRef(line.arg(arg), error);
    if (object == nullptr) fail(line, error);
    return object;
}

// Returns the first problem among the words from `first` on; with no words there it finds none.
std::string ScriptRunner::checkNumbers(const ScriptLine& line, std::size_t first) {
    for (std::size_t i = first; i < line.argCount(); ++i)
        if (std::string problem = checkNumber(line.arg(i)); !problem.empty()) return problem;
    return {};
}

// Resolves a reference in two parts: the head up to the first slash names an object, the rest goes
// down through children. "truck/0/2" has the head "truck" and the rest "/0/2": the third child of
// the truck's first child.
GameObject* ScriptRunner::resolveRef(std::string_view ref, std::string& error) const {
    std::string_view head = ref.substr(0, ref.find('/'));
    std::string_view rest = head.size() < ref.size() ? ref.substr(head.size()) : std::string_view{};
    GameObject* object = nullptr;
    const bool byTag = head.starts_with("tag:"), byType = head.starts_with("type:");
    if (head == "truck") {
        object = truck();
        if (object == nullptr) {
            error = "no active truck (an object tagged Player)";
            return nullptr;
        }
    } else if ((byTag && head.size() > 4) || (byType && head.size() > 5)) {
        const std::string_view name = head.substr(byTag ? 4 : 5);
        std::vector<GameObject*> found;
        engine_.forEachObject([&](GameObject& o) {
            if (o.activeInScene() && (byTag ? o.tag() == name : hasComponent(o, name))) found.push_back(&o);
        });
        // A reference must mean one object, so several matches are an error here, where enter
        // would pick the nearest.
        if (found.size() != 1) {
            error = found.empty() ? "no active object " + std::string(head)
                                  : std::to_string(found.size()) + " active objects " + std::string(head) +
                                        ": name one by a REF";
            return nullptr;
        }
        object = found.front();
    } else {
        // The first dot parts the component from its field: "Gate[1].doors[2]" is the component
        // "Gate[1]" and the field "doors[2]".
        const std::size_t dot = head.find('.');
        if (dot == std::string_view::npos) {
            error =
                "a reference is CLASS.field, CLASS.field[I], CLASS[N].field, truck, tag:TAG or type:CLASS, "
                "not \"" +
                std::string(ref) + "\"";
            return nullptr;
        }
        const std::string_view who = head.substr(0, dot);
        std::string_view fieldName;
        std::optional<std::size_t> index;
        if (!splitIndex(head.substr(dot + 1), fieldName, index)) {
            error = "bad index in \"" + std::string(ref) + "\"";
            return nullptr;
        }
        // findActive has filled in `error` when it returns null.
        Component* c = findActive(who, error);
        if (c == nullptr) return nullptr;
        const std::string className = c->typeName();
        const FieldInfo* field = Registry::global().classOf(*c)->field(fieldName);
        if (field == nullptr) {
            error = className + " has no field " + std::string(fieldName);
            return nullptr;
        }
        // Without this, a table named without an index would quietly mean its first entry.
        if (field->objectTable && !index) {
            error = std::string(who) + "." + std::string(fieldName) + " is a table: give an index [I]";
            return nullptr;
        }
        // A field that is no table may leave out the index, which then is 0.
        object = field->objectAt(*c, static_cast<int>(index.value_or(0)));
        if (object == nullptr) {
            error = std::string(who) + "." + std::string(fieldName) +
                    (index ? "[" + std::to_string(*index) + "]" : "") + " holds no object";
            return nullptr;
        }
    }
    // Each round takes one step: "/0/2" gives the step "0" and leaves "/2". The rest is empty or
    // starts with a slash, which is what makes remove_prefix right.
    while (!rest.empty()) {
        rest.remove_prefix(1);  // '/'
        const std::string_view step = rest.substr(0, rest.find('/'));
        rest = step.size() < rest.size() ? rest.substr(step.size()) : std::string_view{};
        long long k = 0;
        // A slash at the end leaves an empty step, which is refused here as well.
        if (!isInt(step, &k) || k < 0) {
            error = "a child is given by its position: \"/0\"";
            return nullptr;
        }
        GameObject* c = object->child(static_cast<std::size_t>(k));
        if (c == nullptr) {
            error = object->path() + " has no child " + std::to_string(k);
            return nullptr;
        }
        object = c;
    }
    return object;
}

namespace {

// "LEVEL_2" is one; "2A", "_A" and "Level" are not. The casts are needed because the character
// functions are undefined for negative values.
bool isVariableName(std::string_view w) {
    if (w.empty() || !std::isupper(static_cast<unsigned char>(w[0]))) return false;
    for (char c : w)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
            c != '_')
            return false;
    return true;
}

/// Replaces every $NAME and ${NAME} of `bindings` in `text` (the braces let a value run on
/// into more text: `${LEVEL}0`); a name that is not bound is an error, and so is a "${"
/// without a variable name and "}".
bool substitute(const std::string& text, const std::map<std::string, std::string>& bindings,
                std::string& result, std::string& error) {
    result.clear();
    for (std::size_t i = 0; i < text.size();) {
        // Copied as it is, so a $NAME in a comment needs no binding.
        if (text[i] == '#') {
            result.append(text, i);
            break;
        }
        if (text[i] != '$') {
            result += text[i++];
            continue;
        }
        const bool braced = i + 1 < text.size() && text[i + 1] == '{';
        const std::size_t from = i + (braced ? 2 : 1);
        std::size_t j = from;
        // Takes as many characters as it can: "$LEVEL0" asks for LEVEL0, not for LEVEL followed by
        // 0.
        while (j < text.size() && (std::isupper(static_cast<unsigned char>(text[j])) ||
                                   std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '_'))
            ++j;
        const std::string name = text.substr(from, j - from);
        if (braced && (!isVariableName(name) || j >= text.size() || text[j] != '}')) {
            error = "\"${\" is followed by a variable name (capitals, digits, _) and \"}\"";
            return false;
        }
        // A $ without a name behind it, as in "$5", is ordinary text. Only the $ is copied here;
        // what follows goes through the loop.
        if (!isVariableName(name)) {
            result += text[i++];
            continue;
        }
        auto it = bindings.find(name);
        if (it == bindings.end()) {
            error = bindings.empty() ? "$" + name + " is used outside a for"
                                     : "$" + name + " is not a variable of this for";
            return false;
        }
        // The value is not searched for further variables. It goes in before the line is split
        // into words, so a value with a space becomes two words unless the script puts quotes
        // round it.
        result += it->second;
        i = braced ? j + 1 : j;
    }
    return true;
}

/// A message for the script's author: "FILE:LINE: message", a long one cut short (a line of
/// megabytes is not echoed whole).
void report(std::ostream& out, const ScriptLine& line, const std::string& message) {
    // Unlike fail, this does not count anything: it is for mistakes found before the script runs.
    out << line.where() << ": " << ScriptRunner::shortened(message) << std::endl;
}

// Used to find for and end in lines that have not been substituted yet. The error is dropped, as
// only the first word matters here.
std::string firstWord(const std::string& text) {
    std::vector<std::string> words;
    std::string error;
    tokenize(text, words, error);
    return words.empty() ? std::string() : words.front();
}

}  // namespace

// Settles before the run that the command exists, that the number of words fits and that its own
// check accepts them. run and the commands rely on all three.
bool ScriptRunner::checkLine(std::ostream& out, const ScriptLine& line) {
    if (line.isExpect() && line.words.size() < 2) {
        report(out, line, "expect what? (scene, store, active, text...)");
        return false;
    }
    const ScriptCommand* command = commands_.find(line);
    if (command == nullptr) {
        report(out, line, (line.isExpect() ? "expect " : "") + line.name() + ": unknown command");
        return false;
    }
    const auto args = static_cast<long long>(line.argCount());
    // Comes before the command's check, which may then read its required words without counting
    // them.
    if (args < command->minArgs || args > command->maxArgs) {
        report(out, line, "usage: " + command->usage);
        return false;
    }
    if (command->check)
        if (const std::string problem = command->check(line); !problem.empty()) {
            report(out, line, problem + " (usage: " + command->usage + ")");
            return false;
        }
    return true;
}

// Appends the lines from `begin` up to but not including `end`, calling itself for the body of
// each for. The first mistake is reported and ends the whole expansion.
bool ScriptRunner::expand(std::ostream& out, const std::vector<std::string>& text, std::size_t begin,
                          std::size_t end, const std::map<std::string, std::string>& bindings,
                          const std::string& context, std::vector<ScriptLine>& lines) {
    for (std::size_t i = begin; i < end; ++i) {
        // Line numbers start at 1. Each row of a for yields the same numbers again, and the
        // context with the row's values tells them apart.
        ScriptLine line{file_.string(), static_cast<int>(i) + 1, {}, context};
        std::string substituted, error;
        // Substitution goes first, so that a variable can bring several words, or the command
        // itself.
        if (!substitute(text[i], bindings, substituted, error) || !tokenize(substituted, line.words, error)) {
            report(out, line, error);
            return false;
        }
        if (line.words.empty()) continue;
        // The end of a for is skipped together with its block, so one that is met here belongs to
        // none.
        if (line.words[0] == "end") {
            report(out, line, "end without a for");
            return false;
        }
        if (line.words[0] != "for") {
            if (!checkLine(out, line)) return false;
            lines.push_back(std::move(line));
            continue;
        }
        // for NAME [NAME...] in VALUE... : the lines up to the matching end, once per row of
        // values, with $NAME replaced.
        const auto in = std::find(line.words.begin(), line.words.end(), "in");
        // When there is no "in", this takes in all the remaining words; the test below then
        // refuses the line.
        std::vector<std::string> names(line.words.begin() + 1, in);
        // The condition keeps the iterator from going one past the end when "in" is missing.
        std::vector<std::string> values(in == line.words.end() ? in : in + 1, line.words.end());
        const std::string usage = " (usage: for NAME [NAME...] in VALUE...)";
        // A list that a variable brings may be empty: the block then runs no time.
        const bool valuesFromVariable = text[i].find('$') != std::string::npos;
        if (in == line.words.end() || names.empty() || (values.empty() && !valuesFromVariable)) {
            report(out, line, "a for needs names, in and values" + usage);
            return false;
        }
        for (const std::string& name : names) {
            if (!isVariableName(name)) {
                report(out, line, "\"" + name + "\" is not a variable name (capitals, digits, _)" + usage);
                return false;
            }
            // A name from an outer for is refused too, so a $NAME has one meaning throughout a
            // block.
            if (bindings.contains(name) || std::count(names.begin(), names.end(), name) > 1) {
                report(out, line,
                       "$" + name + " is already a variable here; a for inside it needs another name");
                return false;
            }
        }
        // "for A B in 1 2 3 4" makes the rows A=1 B=2 and A=3 B=4; three values would leave a row
        // unfinished. There is at least one name by now, so the division is not by 0.
        if (values.size() % names.size() != 0) {
            report(out, line,
                   std::to_string(values.size()) + " values do not make rows of " +
                       std::to_string(names.size()) + usage);
            return false;
        }
        std::size_t close = i + 1;
        // Counts nested blocks: each inner for needs an end of its own before the depth can reach
        // 0. Afterwards `close` is the line of the matching end.
        for (int depth = 1; close < end; ++close) {
            const std::string w = firstWord(text[close]);
            if (w == "for") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        if (close >= end) {
            report(out, line, "this for has no end");
            return false;
        }
        // The body is expanded and checked anew for each row, since the values may change what its
        // lines say. Without values it is neither expanded nor checked.
        for (std::size_t row = 0; row < values.size(); row += names.size()) {
            // Starts from the outer bindings, so inner lines can use both; the copy keeps one
            // row's values out of the next.
            std::map<std::string, std::string> inner = bindings;
            std::string rowContext = context;
            for (std::size_t k = 0; k < names.size(); ++k) {
                inner[names[k]] = values[row + k];
                rowContext += (rowContext.empty() ? "" : " ") + names[k] + "=" + values[row + k];
            }
            if (!expand(out, text, i + 1, close, inner, rowContext, lines)) return false;
        }
        // Goes on at the matching end, which the loop's increment then steps over.
        i = close;
    }
    return true;
}

bool ScriptRunner::parse(std::ostream& out, std::vector<ScriptLine>& lines) {
    // A script is read whole before anything runs; what cannot be read, or is larger than any
    // script needs (a device, /dev/zero), is refused rather than run as an empty script.
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        out << file_.string() << ": cannot open the script" << std::endl;
        return false;
    }
    // One byte more than allowed: if that byte is filled the script is too large, and no more has
    // to be read to know it.
    std::string bytes(kMaxScriptBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short file ends the read early, which sets the end and fail flags but not bad. Only a real
    // read error is refused here.
    if (in.bad()) {
        out << file_.string() << ": cannot read the script" << std::endl;
        return false;
    }
    // Cuts the buffer to what was read, so that the zeros behind it do not become part of the last
    // line.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxScriptBytes) {
        out << file_.string() << ": the script is larger than " << kMaxScriptBytes / 1024
            << " KiB; no script needs so much" << std::endl;
        return false;
    }
    std::vector<std::string> text;
    std::istringstream lineStream(bytes);
    for (std::string t; std::getline(lineStream, t);) {
        // Takes off the carriage return of files with Windows line ends, which the binary read
        // leaves in place.
        if (!t.empty() && t.back() == '\r') t.pop_back();
        text.push_back(std::move(t));
    }
    return expand(out, text, 0, text.size(), {}, {}, lines);
}

// Returns 2 when the script could not be read or has a mistake, in which case no line ran; 1 when
// something failed; 0 otherwise.
int ScriptRunner::run(std::ostream& out) {
    // Set before any command runs, because fail and the commands that print write through it.
    out_ = &out;
    std::vector<ScriptLine> lines;
    if (!parse(out, lines)) return 2;
    // The scene that is already there is the starting point and is not announced as new.
    lastGeneration_ = engine_.sceneGeneration();
    for (const ScriptLine& line : lines) {
        // Once the app has quit nothing more happens in it; what it left can still be checked.
        if (engine_.quitRequested() && !line.isExpect()) continue;
        // Never null: checkLine has found each of these lines in the same table.
        commands_.find(line)->run(*this, line);
        // Catches a scene that a command loaded outside a frame. One that was loaded within a
        // frame has been announced by frame already, and the stored generation keeps it from being
        // told twice.
        if (engine_.sceneGeneration() != lastGeneration_) {
            lastGeneration_ = engine_.sceneGeneration();
            notify("scene");
        }
    }
    out << passed_ << " passed, " << failed_ << " failed" << std::endl;
    return failed_ > 0 ? 1 : 0;
}

}  // namespace hr::app
