#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace hr::app {

namespace {

std::vector<ScriptRunner::Observer>& observers() {
    static std::vector<ScriptRunner::Observer> list;
    return list;
}

bool tokenize(const std::string& text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '\\' && i < text.size()) {
                    word += text[i++];
                } else if (c == '"') {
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

std::string formatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

ScriptCommandRegistration::ScriptCommandRegistration(bool isExpect, std::string name, ScriptCommand command) {
    (isExpect ? ScriptRunner::expects() : ScriptRunner::commands())[std::move(name)] = std::move(command);
}

std::map<std::string, ScriptCommand, std::less<>>& ScriptRunner::commands() {
    static std::map<std::string, ScriptCommand, std::less<>> table;
    return table;
}

std::map<std::string, ScriptCommand, std::less<>>& ScriptRunner::expects() {
    static std::map<std::string, ScriptCommand, std::less<>> table;
    return table;
}

void ScriptRunner::addObserver(Observer observer) {
    observers().push_back(std::move(observer));
}

void ScriptRunner::notify(const std::string& event) {
    for (const Observer& o : observers()) o(*this, event);
}

bool ScriptRunner::isNumber(std::string_view w, double* value) {
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return false;
    if (value != nullptr) *value = v;
    return true;
}

bool ScriptRunner::isInt(std::string_view w, long long* value) {
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) return false;
    if (value != nullptr) *value = v;
    return true;
}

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
    if (!isInt(w, &v)) {
        // A number too long for 64 bits fails isInt too: say it is out of range, not "not a number".
        const bool digits = !w.empty() && w.find_first_not_of("-0123456789") == std::string_view::npos;
        return "\"" + std::string(w) +
               (digits ? "\" is not a 32-bit whole number" : "\" is not a whole number");
    }
    if (v < INT32_MIN || v > INT32_MAX) return "\"" + std::string(w) + "\" is not a 32-bit whole number";
    return {};
}

std::string ScriptRunner::checkNumber(std::string_view w) {
    double v = 0;
    if (!isNumber(w, &v)) return "\"" + std::string(w) + "\" is not a number";
    if (std::fabs(v) > kMaxMagnitude)
        return "\"" + std::string(w) + "\" is out of range (at most 1e9 either way)";
    return {};
}

long long ScriptRunner::framesFor(double seconds) {
    return static_cast<long long>(std::ceil(std::clamp(seconds, 0.0, kMaxSeconds) * 60.0 - 1e-6));
}

bool ScriptRunner::isBool(std::string_view w, bool* value) {
    if (w != "true" && w != "false") return false;
    if (value != nullptr) *value = w == "true";
    return true;
}

ScriptRunner::ScriptRunner(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {
    logListener_ = log::addListener([this](log::Level, std::string_view text) {
        std::lock_guard lock(logMutex_);
        logLines_.emplace_back(text);
    });
    traceListener_ = engine_.trace().addListener([this](const TraceEvent& e) {
        if (e.event != "adcall" && e.event != "store") return;
        std::lock_guard lock(logMutex_);
        if (e.event == "adcall")
            adCalls_.push_back(e.text("op"));
        else
            storeWrites_.push_back(e.text("key"));
    });
}

ScriptRunner::~ScriptRunner() {
    engine_.trace().removeListener(traceListener_);
    log::removeListener(logListener_);
}

std::vector<std::string> ScriptRunner::takeStoreWrites() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> writes;
    writes.swap(storeWrites_);
    return writes;
}

std::vector<std::string> ScriptRunner::takeAdCalls() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> calls;
    calls.swap(adCalls_);
    return calls;
}

std::vector<std::string> ScriptRunner::logLines() const {
    std::lock_guard lock(logMutex_);
    return logLines_;
}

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

void ScriptRunner::fail(const ScriptLine& line, const std::string& message) {
    ++failed_;
    *out_ << line.where() << ": " << message << std::endl;
}

void ScriptRunner::expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                               const std::string& actual) {
    if (expected == actual)
        pass();
    else
        fail(line, "expected " + what + " " + expected + ", got " + actual);
}

void ScriptRunner::expectNear(const ScriptLine& line, const std::string& what, double expected, double actual,
                              double tolerance) {
    if (std::abs(expected - actual) <= tolerance)
        pass();
    else
        fail(line, "expected " + what + " " + formatNumber(expected) + ", got " + formatNumber(actual));
}

Component* ScriptRunner::findOneActive(std::string_view className, std::string& error) const {
    if (Registry::global().find(className) == nullptr) {
        error = "there is no class " + std::string(className);
        return nullptr;
    }
    std::vector<Component*> found;
    engine_.forEachObject([&](GameObject& o) {
        if (!o.activeInScene()) return;
        for (const auto& c : o.components())
            if (c->typeName() == className) found.push_back(c.get());
    });
    if (found.size() == 1) return found.front();
    error = found.empty()
                ? "no active " + std::string(className) + " in the scene"
                : std::to_string(found.size()) + " active " + std::string(className) + " behaviours";
    return nullptr;
}

GameObject* ScriptRunner::truck() const {
    return engine_.findActiveTagged(kTruckTag);
}

GameObject* ScriptRunner::resolveRef(std::string_view ref, std::string& error) const {
    std::string_view head = ref.substr(0, ref.find('/'));
    std::string_view rest = head.size() < ref.size() ? ref.substr(head.size()) : std::string_view{};
    GameObject* object = nullptr;
    if (head == "truck") {
        object = truck();
        if (object == nullptr) {
            error = "no active truck (an object tagged Player)";
            return nullptr;
        }
    } else {
        const std::size_t dot = head.find('.');
        if (dot == std::string_view::npos) {
            error = "a reference is CLASS.field, CLASS.field[I] or truck, not \"" + std::string(ref) + "\"";
            return nullptr;
        }
        const std::string_view className = head.substr(0, dot);
        std::string_view fieldName = head.substr(dot + 1);
        int index = 0;
        bool indexed = false;
        if (const std::size_t bracket = fieldName.find('['); bracket != std::string_view::npos) {
            long long i = 0;
            if (fieldName.back() != ']' ||
                !isInt(fieldName.substr(bracket + 1, fieldName.size() - bracket - 2), &i) || i < 0) {
                error = "bad index in \"" + std::string(ref) + "\"";
                return nullptr;
            }
            index = static_cast<int>(i);
            indexed = true;
            fieldName = fieldName.substr(0, bracket);
        }
        Component* c = findOneActive(className, error);
        if (c == nullptr) return nullptr;
        const FieldInfo* field = Registry::global().classOf(*c)->field(fieldName);
        if (field == nullptr) {
            error = std::string(className) + " has no field " + std::string(fieldName);
            return nullptr;
        }
        if (field->objectTable && !indexed) {
            error = std::string(className) + "." + std::string(fieldName) + " is a table: give an index [I]";
            return nullptr;
        }
        object = field->objectAt(*c, index);
        if (object == nullptr) {
            error = std::string(className) + "." + std::string(fieldName) +
                    (indexed ? "[" + std::to_string(index) + "]" : "") + " holds no object";
            return nullptr;
        }
    }
    while (!rest.empty()) {
        rest.remove_prefix(1);  // '/'
        const std::string_view step = rest.substr(0, rest.find('/'));
        rest = step.size() < rest.size() ? rest.substr(step.size()) : std::string_view{};
        long long k = 0;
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

bool isVariableName(std::string_view w) {
    if (w.empty() || !std::isupper(static_cast<unsigned char>(w[0]))) return false;
    for (char c : w)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
            c != '_')
            return false;
    return true;
}

/// Replaces every $NAME of `bindings` in `text`; a $NAME that is not bound is an error.
bool substitute(const std::string& text, const std::map<std::string, std::string>& bindings,
                std::string& result, std::string& error) {
    result.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '#') {
            result.append(text, i);
            break;
        }
        if (text[i] != '$') {
            result += text[i++];
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && (std::isupper(static_cast<unsigned char>(text[j])) ||
                                   std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '_'))
            ++j;
        const std::string name = text.substr(i + 1, j - i - 1);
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
        result += it->second;
        i = j;
    }
    return true;
}

std::string firstWord(const std::string& text) {
    std::vector<std::string> words;
    std::string error;
    tokenize(text, words, error);
    return words.empty() ? std::string() : words.front();
}

}  // namespace

bool ScriptRunner::checkLine(std::ostream& out, const ScriptLine& line) {
    const std::string& name = line.words[0];
    const bool isExpect = name == "expect";
    if (isExpect && line.words.size() < 2) {
        out << line.where() << ": expect what? (scene, store, active, text...)" << std::endl;
        return false;
    }
    const auto& table = isExpect ? expects() : commands();
    const std::string key = isExpect ? line.words[1] : name;
    auto it = table.find(key);
    if (it == table.end()) {
        out << line.where() << ": " << (isExpect ? "expect " : "") << key << ": unknown command" << std::endl;
        return false;
    }
    const ScriptCommand& command = it->second;
    const int args = static_cast<int>(line.words.size()) - (isExpect ? 2 : 1);
    if (args < command.minArgs || args > command.maxArgs) {
        out << line.where() << ": usage: " << command.usage << std::endl;
        return false;
    }
    if (command.check)
        if (const std::string problem = command.check(line); !problem.empty()) {
            out << line.where() << ": " << problem << " (usage: " << command.usage << ")" << std::endl;
            return false;
        }
    return true;
}

bool ScriptRunner::expand(std::ostream& out, const std::vector<std::string>& text, std::size_t begin,
                          std::size_t end, const std::map<std::string, std::string>& bindings,
                          const std::string& context, std::vector<ScriptLine>& lines) {
    for (std::size_t i = begin; i < end; ++i) {
        ScriptLine line{file_.string(), static_cast<int>(i) + 1, {}, context};
        std::string substituted, error;
        if (!substitute(text[i], bindings, substituted, error) || !tokenize(substituted, line.words, error)) {
            out << line.where() << ": " << error << std::endl;
            return false;
        }
        if (line.words.empty()) continue;
        if (line.words[0] == "end") {
            out << line.where() << ": end without a for" << std::endl;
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
        std::vector<std::string> names(line.words.begin() + 1, in);
        std::vector<std::string> values(in == line.words.end() ? in : in + 1, line.words.end());
        const char* usage = " (usage: for NAME [NAME...] in VALUE...)";
        // A list that a variable brings may be empty: the block then runs no time.
        const bool valuesFromVariable = text[i].find('$') != std::string::npos;
        if (in == line.words.end() || names.empty() || (values.empty() && !valuesFromVariable)) {
            out << line.where() << ": a for needs names, in and values" << usage << std::endl;
            return false;
        }
        for (const std::string& name : names) {
            if (!isVariableName(name)) {
                out << line.where() << ": \"" << name << "\" is not a variable name (capitals, digits, _)"
                    << usage << std::endl;
                return false;
            }
            if (bindings.contains(name) || std::count(names.begin(), names.end(), name) > 1) {
                out << line.where() << ": $" << name
                    << " is already a variable here; a for inside it needs another name" << std::endl;
                return false;
            }
        }
        if (values.size() % names.size() != 0) {
            out << line.where() << ": " << values.size() << " values do not make rows of " << names.size()
                << usage << std::endl;
            return false;
        }
        std::size_t close = i + 1;
        for (int depth = 1; close < end; ++close) {
            const std::string w = firstWord(text[close]);
            if (w == "for") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        if (close >= end) {
            out << line.where() << ": this for has no end" << std::endl;
            return false;
        }
        for (std::size_t row = 0; row < values.size(); row += names.size()) {
            std::map<std::string, std::string> inner = bindings;
            std::string rowContext = context;
            for (std::size_t k = 0; k < names.size(); ++k) {
                inner[names[k]] = values[row + k];
                rowContext += (rowContext.empty() ? "" : " ") + names[k] + "=" + values[row + k];
            }
            if (!expand(out, text, i + 1, close, inner, rowContext, lines)) return false;
        }
        i = close;
    }
    return true;
}

bool ScriptRunner::parse(std::ostream& out, std::vector<ScriptLine>& lines) {
    std::ifstream in(file_);
    if (!in) {
        out << file_.string() << ": cannot read the script" << std::endl;
        return false;
    }
    std::vector<std::string> text;
    for (std::string t; std::getline(in, t);) text.push_back(std::move(t));
    return expand(out, text, 0, text.size(), {}, {}, lines);
}

int ScriptRunner::run(std::ostream& out) {
    out_ = &out;
    std::vector<ScriptLine> lines;
    if (!parse(out, lines)) return 2;
    lastGeneration_ = engine_.sceneGeneration();
    for (const ScriptLine& line : lines) {
        const bool isExpect = line.words[0] == "expect";
        // Once the app has quit nothing more happens in it; what it left can still be checked.
        if (engine_.quitRequested() && !isExpect) continue;
        const auto& table = isExpect ? expects() : commands();
        table.find(isExpect ? line.words[1] : line.words[0])->second.run(*this, line);
        if (engine_.sceneGeneration() != lastGeneration_) {
            lastGeneration_ = engine_.sceneGeneration();
            notify("scene");
        }
    }
    out << passed_ << " passed, " << failed_ << " failed" << std::endl;
    return failed_ > 0 ? 1 : 0;
}

// ---------------------------------------------------------------- the core commands

namespace {

std::string arg(const ScriptLine& l, int i, bool isExpect = false) {
    return l.words[static_cast<std::size_t>(i + (isExpect ? 2 : 1))];
}

std::string needInt(const ScriptLine& l, int i, bool isExpect = false) {
    return ScriptRunner::checkInt32(arg(l, i, isExpect));
}
std::string needNumber(const ScriptLine& l, int i, bool isExpect = false) {
    return ScriptRunner::checkNumber(arg(l, i, isExpect));
}
std::string needBool(const ScriptLine& l, int i, bool isExpect = false) {
    return ScriptRunner::isBool(arg(l, i, isExpect)) ? ""
                                                     : "\"" + arg(l, i, isExpect) + "\" is not true or false";
}

void tapAt(ScriptRunner& r, Vec2 p) {
    r.engine().input().queue({InputEvent::Type::PointerDown, p, 0, {}});
    r.engine().input().queue({InputEvent::Type::PointerUp, p, 0, {}});
    r.frame();
}

const ScriptCommandRegistration kStart{
    false, "start", {1, 1, "start SCENE", nullptr, [](ScriptRunner& r, const ScriptLine& l) {
                         if (!r.engine().loadScene(arg(l, 0)))
                             r.fail(l, "cannot load the scene " + arg(l, 0));
                     }}};

const ScriptCommandRegistration kCall{
    false,
    "call",
    {2, 3, "call CLASS OP [INT]",
     [](const ScriptLine& l) { return l.words.size() == 4 ? needInt(l, 2) : std::string(); },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         Component* c = r.findOneActive(arg(l, 0), error);
         if (c == nullptr) return r.fail(l, error);
         const OpInfo* op = Registry::global().classOf(*c)->op(arg(l, 1));
         if (op == nullptr) return r.fail(l, arg(l, 0) + " has no operation " + arg(l, 1));
         long long a = 0;
         if (l.words.size() == 4) ScriptRunner::isInt(arg(l, 2), &a);
         if (op->kind == OpInfo::Kind::IntArg && l.words.size() != 4)
             return r.fail(l, arg(l, 0) + "." + arg(l, 1) + " needs a whole number");
         r.engine().dispatch([&] { op->invoke(*c, static_cast<int>(a)); });
         r.notify("call");
     }}};

const ScriptCommandRegistration kPress{
    false,
    "press",
    {2, 3, "press CLASS OP [INT]",
     [](const ScriptLine& l) { return l.words.size() == 4 ? needInt(l, 2) : std::string(); },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::optional<int> argument;
         long long a = 0;
         if (l.words.size() == 4 && ScriptRunner::isInt(arg(l, 2), &a)) argument = static_cast<int>(a);
         std::vector<Button*> buttons = UiModule::buttonsBoundTo(r.engine(), arg(l, 0), arg(l, 1), argument);
         if (buttons.empty())
             return r.fail(l, "no interactable button for " + arg(l, 0) + "." + arg(l, 1) +
                                  (argument ? " " + std::to_string(*argument) : "") + " on screen");
         Button* button = buttons.back();
         const Vec2 centre = button->gameObject().getComponent<RectTransform>()->canvasRect().centre();
         GameObject* top = r.engine().module<UiModule>().hitTest(centre);
         // Whatever covers the button takes the tap, as it would for a player.
         if (top != &button->gameObject())
             r.fail(l, "the button for " + arg(l, 0) + "." + arg(l, 1) + " is covered by " +
                           (top != nullptr ? top->path() : std::string("nothing")));
         tapAt(r, centre);
         r.notify("press");
     }}};

const ScriptCommandRegistration kTap{false,
                                     "tap",
                                     {2, 2, "tap X Y",
                                      [](const ScriptLine& l) {
                                          std::string e = needNumber(l, 0);
                                          return e.empty() ? needNumber(l, 1) : e;
                                      },
                                      [](ScriptRunner& r, const ScriptLine& l) {
                                          double x = 0, y = 0;
                                          ScriptRunner::isNumber(arg(l, 0), &x);
                                          ScriptRunner::isNumber(arg(l, 1), &y);
                                          tapAt(r, {static_cast<float>(x), static_cast<float>(y)});
                                          r.notify("press");
                                      }}};

const ScriptCommandRegistration kWait{
    false,
    "wait",
    {1, 1, "wait SECONDS", [](const ScriptLine& l) { return ScriptRunner::checkSeconds(arg(l, 0)); },
     [](ScriptRunner& r, const ScriptLine& l) {
         double s = 0;
         ScriptRunner::isNumber(arg(l, 0), &s);
         r.frames(ScriptRunner::framesFor(s));
     }}};

const ScriptCommandRegistration kFrames{false,
                                        "frames",
                                        {1, 1, "frames N",
                                         [](const ScriptLine& l) {
                                             long long n = 0;
                                             if (!ScriptRunner::isInt(arg(l, 0), &n) || n < 0)
                                                 return "\"" + arg(l, 0) + "\" is not a number of frames";
                                             if (n > ScriptRunner::kMaxFrames)
                                                 return "\"" + arg(l, 0) +
                                                        "\" is more than the most frames, " +
                                                        std::to_string(ScriptRunner::kMaxFrames);
                                             return std::string();
                                         },
                                         [](ScriptRunner& r, const ScriptLine& l) {
                                             long long n = 0;
                                             ScriptRunner::isInt(arg(l, 0), &n);
                                             r.frames(n);
                                         }}};

const ScriptCommandRegistration kSet{false,
                                     "set",
                                     {2, 2, "set KEY INT",
                                      [](const ScriptLine& l) {
                                          long long v = 0;
                                          return ScriptRunner::isInt(arg(l, 1), &v) && v >= INT32_MIN &&
                                                         v <= INT32_MAX
                                                     ? std::string()
                                                     : "\"" + arg(l, 1) + "\" is not a 32-bit whole number";
                                      },
                                      [](ScriptRunner& r, const ScriptLine& l) {
                                          long long v = 0;
                                          ScriptRunner::isInt(arg(l, 1), &v);
                                          r.engine().store().setInt(arg(l, 0), static_cast<int>(v));
                                      }}};

const ScriptCommandRegistration kSelect{false,
                                        "select",
                                        {2, 2, "select CLASS INT",
                                         [](const ScriptLine& l) {
                                             if (Registry::global().selection(arg(l, 0)) == nullptr)
                                                 return "there is no selection of class " + arg(l, 0);
                                             return needInt(l, 1);
                                         },
                                         [](ScriptRunner&, const ScriptLine& l) {
                                             long long v = 0;
                                             ScriptRunner::isInt(arg(l, 1), &v);
                                             *Registry::global().selection(arg(l, 0)) = static_cast<int>(v);
                                         }}};

const ScriptCommandRegistration kTimescale{false,
                                           "timescale",
                                           {1, 1, "timescale NUMBER",
                                            [](const ScriptLine& l) {
                                                double v = 0;
                                                return ScriptRunner::isNumber(arg(l, 0), &v) && v >= 0
                                                           ? std::string()
                                                           : "\"" + arg(l, 0) + "\" is not a time scale";
                                            },
                                            [](ScriptRunner& r, const ScriptLine& l) {
                                                double v = 0;
                                                ScriptRunner::isNumber(arg(l, 0), &v);
                                                r.engine().setTimeScale(v);
                                            }}};

std::string needSleepTimeout(const std::string& word) {
    return word == "never" || word == "default"
               ? std::string()
               : "the sleep timeout is never or default, not \"" + word + "\"";
}

const ScriptCommandRegistration kSleepTimeout{
    false,
    "sleeptimeout",
    {1, 1, "sleeptimeout never|default", [](const ScriptLine& l) { return needSleepTimeout(arg(l, 0)); },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.engine().setSleepTimeout(arg(l, 0) == "never" ? SleepTimeout::Never : SleepTimeout::SystemSetting);
     }}};

// ---------------------------------------------------------------- the core expects

const ScriptCommandRegistration kExpectSleepTimeout{
    true,
    "sleeptimeout",
    {1, 1, "expect sleeptimeout never|default",
     [](const ScriptLine& l) { return needSleepTimeout(arg(l, 0, true)); },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.expectEqual(l, "sleep timeout", arg(l, 0, true),
                       r.engine().sleepTimeout() == SleepTimeout::Never ? "never" : "default");
     }}};

const ScriptCommandRegistration kExpectQuit{
    true,
    "quit",
    {1, 1, "expect quit true|false", [](const ScriptLine& l) { return needBool(l, 0, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.expectEqual(l, "quit", arg(l, 0, true), r.engine().quitRequested() ? "true" : "false");
     }}};

/// Words as one line, or "none".
std::string joined(const std::vector<std::string>& words) {
    if (words.empty()) return "none";
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

const ScriptCommandRegistration kExpectStoreWrites{
    true,
    "storewrites",
    {1, 64, "expect storewrites KEY KEY ...|none", nullptr, [](ScriptRunner& r, const ScriptLine& l) {
         const std::vector<std::string> expected(l.words.begin() + 2, l.words.end());
         const std::vector<std::string> writes = r.takeStoreWrites();
         r.expectEqual(l, "store writes",
                       expected.size() == 1 && expected[0] == "none" ? "none" : joined(expected),
                       joined(writes));
     }}};

const ScriptCommandRegistration kExpectAdCalls{
    true,
    "adcalls",
    {1, 64, "expect adcalls OP OP ...|none",
     [](const ScriptLine& l) -> std::string {
         if (l.words.size() == 3 && l.words[2] == "none") return {};
         const ClassInfo* ads = Registry::global().find("Ads");
         for (std::size_t i = 2; i < l.words.size(); ++i) {
             if (l.words[i] == "none") return "none stands alone";
             if (ads == nullptr || ads->op(l.words[i]) == nullptr)
                 return "the ad manager has no operation " + l.words[i];
         }
         return {};
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         const std::vector<std::string> expected(l.words.begin() + 2, l.words.end());
         const std::vector<std::string> calls = r.takeAdCalls();
         r.expectEqual(l, "ad calls",
                       expected.size() == 1 && expected[0] == "none" ? "none" : joined(expected),
                       joined(calls));
     }}};

const ScriptCommandRegistration kExpectScene{
    true, "scene", {1, 1, "expect scene NAME", nullptr, [](ScriptRunner& r, const ScriptLine& l) {
                        Scene* s = r.engine().activeScene();
                        r.expectEqual(l, "scene", arg(l, 0, true),
                                      s != nullptr ? s->name() : std::string("(none)"));
                    }}};

const ScriptCommandRegistration kExpectTimescale{
    true,
    "timescale",
    {1, 1, "expect timescale NUMBER", [](const ScriptLine& l) { return needNumber(l, 0, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         double v = 0;
         ScriptRunner::isNumber(arg(l, 0, true), &v);
         r.expectNear(l, "time scale", v, r.engine().timeScale());
     }}};

const ScriptCommandRegistration kExpectStore{
    true,
    "store",
    {2, 2, "expect store KEY INT", [](const ScriptLine& l) { return needInt(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.expectEqual(l, "store " + arg(l, 0, true), arg(l, 1, true),
                       std::to_string(r.engine().store().getInt(arg(l, 0, true))));
     }}};

const ScriptCommandRegistration kExpectHasKey{
    true,
    "haskey",
    {2, 2, "expect haskey KEY true|false", [](const ScriptLine& l) { return needBool(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.expectEqual(l, "haskey " + arg(l, 0, true), arg(l, 1, true),
                       r.engine().store().hasKey(arg(l, 0, true)) ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectActive{
    true,
    "active",
    {2, 2, "expect active REF true|false", [](const ScriptLine& l) { return needBool(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = r.resolveRef(arg(l, 0, true), error);
         if (o == nullptr) return r.fail(l, error);
         r.expectEqual(l, "active " + arg(l, 0, true), arg(l, 1, true),
                       o->activeInScene() ? "true" : "false");
     }}};

// The object's own flag, as show and hide set it: true for a shown object under a hidden
// parent, where `expect active` says false.
const ScriptCommandRegistration kExpectShown{
    true,
    "shown",
    {2, 2, "expect shown REF true|false", [](const ScriptLine& l) { return needBool(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = r.resolveRef(arg(l, 0, true), error);
         if (o == nullptr) return r.fail(l, error);
         r.expectEqual(l, "shown " + arg(l, 0, true), arg(l, 1, true), o->activeSelf() ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectInteractable{
    true,
    "interactable",
    {2, 2, "expect interactable REF true|false", [](const ScriptLine& l) { return needBool(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = r.resolveRef(arg(l, 0, true), error);
         if (o == nullptr) return r.fail(l, error);
         auto* b = o->getComponent<Button>();
         if (b == nullptr) return r.fail(l, o->path() + " has no Button");
         r.expectEqual(l, "interactable " + arg(l, 0, true), arg(l, 1, true),
                       b->interactable() ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectText{
    true, "text", {2, 2, "expect text REF \"TEXT\"", nullptr, [](ScriptRunner& r, const ScriptLine& l) {
                       std::string error;
                       GameObject* o = r.resolveRef(arg(l, 0, true), error);
                       if (o == nullptr) return r.fail(l, error);
                       auto* t = o->getComponent<Text>();
                       if (t == nullptr) return r.fail(l, o->path() + " has no Text");
                       r.expectEqual(l, "text of " + arg(l, 0, true), "\"" + arg(l, 1, true) + "\"",
                                     "\"" + t->text() + "\"");
                   }}};

const ScriptCommandRegistration kExpectSelection{
    true,
    "selection",
    {2, 2, "expect selection CLASS INT", [](const ScriptLine& l) { return needInt(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         int* field = Registry::global().selection(arg(l, 0, true));
         if (field == nullptr) return r.fail(l, "no selection of class " + arg(l, 0, true));
         r.expectEqual(l, "selection " + arg(l, 0, true), arg(l, 1, true), std::to_string(*field));
     }}};

const ScriptCommandRegistration kExpectCount{
    true,
    "count",
    {2, 2, "expect count CLASS INT", [](const ScriptLine& l) { return needInt(l, 1, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         int n = 0;
         r.engine().forEachObject([&](GameObject& o) {
             if (o.isDestroyed()) return;
             for (const auto& c : o.components())
                 if (c->typeName() == arg(l, 0, true)) ++n;
         });
         r.expectEqual(l, "count of " + arg(l, 0, true), arg(l, 1, true), std::to_string(n));
     }}};

const ScriptCommandRegistration kExpectLog{
    true, "log", {1, 1, "expect log \"TEXT\"", nullptr, [](ScriptRunner& r, const ScriptLine& l) {
                      for (const std::string& line : r.logLines())
                          if (line.find(arg(l, 0, true)) != std::string::npos) return r.pass();
                      r.fail(l, "expected a log line with \"" + arg(l, 0, true) + "\", got none");
                  }}};

const ScriptCommandRegistration kExpectVolume{
    true,
    "volume",
    {1, 1, "expect volume NUMBER", [](const ScriptLine& l) { return needNumber(l, 0, true); },
     [](ScriptRunner& r, const ScriptLine& l) {
         double v = 0;
         ScriptRunner::isNumber(arg(l, 0, true), &v);
         r.expectNear(l, "listener volume", v, r.engine().listenerVolume());
     }}};

const ScriptCommandRegistration kExpectPosition{
    true,
    "position",
    {3, 4, "expect position REF X Y [TOL]",
     [](const ScriptLine& l) {
         for (int i = 1; i < static_cast<int>(l.words.size()) - 2; ++i)
             if (std::string e = needNumber(l, i, true); !e.empty()) return e;
         return std::string();
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = r.resolveRef(arg(l, 0, true), error);
         if (o == nullptr) return r.fail(l, error);
         double x = 0, y = 0, tol = 1e-4;
         ScriptRunner::isNumber(arg(l, 1, true), &x);
         ScriptRunner::isNumber(arg(l, 2, true), &y);
         if (l.words.size() == 6) ScriptRunner::isNumber(arg(l, 3, true), &tol);
         const Vec2 p = o->position();
         if (std::abs(p.x - x) <= tol && std::abs(p.y - y) <= tol) return r.pass();
         r.fail(l, "expected position of " + arg(l, 0, true) + " " + formatNumber(x) + " " + formatNumber(y) +
                       ", got " + formatNumber(p.x) + " " + formatNumber(p.y));
     }}};

}  // namespace
}  // namespace hr::app
