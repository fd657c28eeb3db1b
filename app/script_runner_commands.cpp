// The core script commands: start, call, press, tap, wait, frames, set, select, timescale,
// sleeptimeout, and the checks on scenes, time, the store, objects, texts, counts, logs,
// volumes and positions.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace hr::app {

namespace {

// An empty result means the word is accepted. The sleeptimeout command and its check share this
// test, so their run parts can take any word other than never to mean default.
std::string needSleepTimeout(const std::string& word) {
    return word == "never" || word == "default"
               ? std::string()
               : "the sleep timeout is never or default, not \"" + word + "\"";
}

// Both halves of the tap are queued at one point before the frame runs, so press and down-up
// arrive together. Each tap therefore moves the game on by one frame of 1/60 s, which counts
// towards any timing a script measures.
void tapAt(ScriptRunner& r, Vec2 p) {
    r.engine().input().queue({InputEvent::Type::PointerDown, p, 0, {}});
    r.engine().input().queue({InputEvent::Type::PointerUp, p, 0, {}});
    r.frame();
}

/// Words as one line, or "none".
std::string joined(const std::vector<std::string>& words) {
    // An empty list needs a word of its own, so that a script can write none and have it equal a
    // record with nothing in it.
    if (words.empty()) return "none";
    std::string text;
    // The space goes in front of a word only when there is text before it: Save and Load give
    // "Save Load", with nothing at either end.
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

/// The arguments of a line from the first, as "none" or one line.
std::string listedArgs(const ScriptLine& l) {
    // The words keep their script order, so comparing this line with one from joined() tests the
    // order as well as the names: "A B" does not equal "B A".
    std::vector<std::string> words;
    for (std::size_t i = 0; i < l.argCount(); ++i) words.push_back(l.arg(i));
    return words.size() == 1 && words[0] == "none" ? "none" : joined(words);
}

/// `expect WHAT REF true|false` on the object REF resolves to.
ScriptCommand objectFlag(std::string usage, std::string what,
                         std::function<std::string(ScriptRunner&, const ScriptLine&, GameObject&)> read) {
    // Only the true or false word can be checked when the script is read; whether REF names an
    // object is known only at run time. The read function returns the text to compare, or an empty
    // string once it has failed the line itself.
    return {.minArgs = 2,
            .maxArgs = 2,
            .usage = std::move(usage),
            .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(1)); },
            .run =
                [what = std::move(what), read = std::move(read)](ScriptRunner& r, const ScriptLine& l) {
                    // refOrFail records the failure with its reason, so a null result needs
                    // nothing more here. It also means that a REF which names nothing fails even
                    // when the line expects false.
                    GameObject* o = r.refOrFail(l);
                    if (o == nullptr) return;
                    const std::string value = read(r, l, *o);
                    // Going on with an empty value would make expectEqual fail the same line a
                    // second time.
                    if (value.empty()) return;  // read has failed the line
                    r.expectEqual(l, what + " " + l.arg(0), l.arg(1), value);
                }};
}

// Flags are compared as text, so these two words must stay the ones that checkBool accepts in a
// script.
std::string flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Each entry gives its limits on the number of arguments, a check where the words can be judged
// before the run, and the handler. An entry that sets no check leaves that function empty, so code
// that calls it must test for this first. The handlers reach the engine and the counters through
// the runner they are given.
void addCoreCommands(ScriptCommands& c) {
    // A scene that will not load fails the line but does not stop the script, so the lines after
    // it run against whatever scene is then active. Unlike call and press, this handler does not
    // notify the observers itself.
    c.addCommand(
        "start",
        {.minArgs = 1, .maxArgs = 1, .usage = "start SCENE", .run = [](ScriptRunner& r, const ScriptLine& l) {
             if (!r.engine().loadScene(l.arg(0))) r.fail(l, "cannot load the scene " + l.arg(0));
         }});

    // Calls an operation straight on a component, so no button has to be on screen. The component,
    // the operation and its argument are settled in that order, and the first one that is wrong
    // fails the line before anything is invoked.
    c.addCommand("call",
                 {.minArgs = 2,
                  .maxArgs = 3,
                  .usage = "call CLASS|CLASS[N] OP [INT]",
                  .check =
                      [](const ScriptLine& l) {
                          // The number is held to 32 bits here because the handler later casts it
                          // to int.
                          return l.argCount() == 3 ? ScriptRunner::checkInt32(l.arg(2)) : std::string();
                      },
                  .run =
                      [](ScriptRunner& r, const ScriptLine& l) {
                          std::string error;
                          Component* target = r.findActive(l.arg(0), error);
                          if (target == nullptr) return r.fail(l, error);
                          // The class is taken from the component that was found, not from the
                          // word in the script, because that word may carry an index, as in
                          // CLASS[2], and is then no class name.
                          const OpInfo* op = Registry::global().classOf(*target)->op(l.arg(1));
                          if (op == nullptr) return r.fail(l, l.arg(0) + " has no operation " + l.arg(1));
                          // This cannot be tested when the script is read, since the kind of the
                          // operation is known only once the component is found.
                          if (op->kind == OpInfo::Kind::IntArg && l.argCount() != 3)
                              return r.fail(l, l.arg(0) + "." + l.arg(1) + " needs a whole number");
                          // An operation that takes no number is still invoked with one: 0 when
                          // the line gives none.
                          const int a =
                              l.argCount() == 3 ? static_cast<int>(ScriptRunner::wholeNumber(l.arg(2))) : 0;
                          // The lambda refers to locals of this handler, so dispatch must be done
                          // with it before the handler returns. No frame is advanced here, so a
                          // script that needs the effects of later updates must wait for them.
                          r.engine().dispatch([&] { op->invoke(*target, a); });
                          r.notify("call");
                      }});

    // Works through the input queue, as a player's tap does: it finds a button bound to the
    // operation, works out its centre and taps there. The operation itself is not called from
    // here.
    c.addCommand("press",
                 {.minArgs = 2,
                  .maxArgs = 3,
                  .usage = "press CLASS OP [INT]",
                  .check =
                      [](const ScriptLine& l) {
                          return l.argCount() == 3 ? ScriptRunner::checkInt32(l.arg(2)) : std::string();
                      },
                  .run =
                      [](ScriptRunner& r, const ScriptLine& l) {
                          // Being optional keeps a missing number apart from zero: "press CLASS
                          // OP" passes no argument to the search, while "press CLASS OP 0" passes
                          // 0.
                          std::optional<int> argument;
                          if (l.argCount() == 3)
                              argument = static_cast<int>(ScriptRunner::wholeNumber(l.arg(2)));
                          std::vector<Button*> buttons =
                              UiModule::buttonsBoundTo(r.engine(), l.arg(0), l.arg(1), argument);
                          // Nothing is tapped and no observer is told in this case. With a number
                          // the message names it too, as in "no interactable button for CLASS.OP 2
                          // on screen".
                          if (buttons.empty())
                              return r.fail(l, "no interactable button for " + l.arg(0) + "." + l.arg(1) +
                                                   (argument ? ' ' + std::to_string(*argument) : "") +
                                                   " on screen");
                          // When several buttons match, the last in the list is used. The return
                          // above ensures that there is at least one.
                          Button* button = buttons.back();
                          const Vec2 centre =
                              button->gameObject().getComponent<RectTransform>()->canvasRect().centre();
                          // This has to come before the tap, whose frame may change what lies at
                          // that point. Only the button's own object counts as a hit: any other
                          // object, even a child of the button, makes the line fail as covered.
                          GameObject* top = r.engine().module<UiModule>().hitTest(centre);
                          // Whatever covers the button takes the tap, as it would for a player.
                          if (top != &button->gameObject())
                              r.fail(l, "the button for " + l.arg(0) + "." + l.arg(1) + " is covered by " +
                                            (top != nullptr ? top->path() : std::string("nothing")));
                          // The tap is sent even when the line has just failed as covered, so the
                          // script goes on from the state a real tap would have left.
                          tapAt(r, centre);
                          // Sent after the frame in tapAt, so observers see the screen once that
                          // frame has run, also when the button was covered.
                          r.notify("press");
                      }});

    // Taps a bare point without asking what is there, so a tap on empty space does not fail.
    c.addCommand("tap", {.minArgs = 2,
                         .maxArgs = 2,
                         .usage = "tap X Y",
                         .check =
                             [](const ScriptLine& l) {
                                 // The first problem wins: Y is looked at only when X is a proper
                                 // number.
                                 std::string e = ScriptRunner::checkNumber(l.arg(0));
                                 return e.empty() ? ScriptRunner::checkNumber(l.arg(1)) : e;
                             },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 // The script's numbers are doubles and the point holds floats, so
                                 // very long coordinates lose their last digits here.
                                 tapAt(r, {static_cast<float>(ScriptRunner::number(l.arg(0))),
                                           static_cast<float>(ScriptRunner::number(l.arg(1)))});
                                 // The event is the same as that of the press command, so
                                 // observers cannot tell the two apart by its name.
                                 r.notify("press");
                             }});

    c.addCommand("wait", {.minArgs = 1,
                          .maxArgs = 1,
                          .usage = "wait SECONDS",
                          .check = [](const ScriptLine& l) { return ScriptRunner::checkSeconds(l.arg(0)); },
                          .run =
                              [](ScriptRunner& r, const ScriptLine& l) {
                                  // The wait is counted in frames of game time and not by the
                                  // clock, so it lasts the same number of frames on a fast or slow
                                  // machine.
                                  r.frames(ScriptRunner::framesFor(ScriptRunner::number(l.arg(0))));
                              }});

    c.addCommand(
        "frames",
        {.minArgs = 1,
         .maxArgs = 1,
         .usage = "frames N",
         .check =
             [](const ScriptLine& l) {
                 // The handler converts the word again and has no way to report a problem, so both
                 // limits must be enforced here.
                 long long n = 0;
                 // n is meaningful only once isInt has succeeded, hence the order of the two
                 // tests. Zero passes, while -1 is a whole number but is refused.
                 if (!ScriptRunner::isInt(l.arg(0), &n) || n < 0)
                     return "\"" + l.arg(0) + "\" is not a number of frames";
                 // 216000 itself passes and 216001 does not. At 60 frames a second that is 3600 s,
                 // so this limit and the one on wait allow the same length of time.
                 if (n > ScriptRunner::kMaxFrames)
                     return "\"" + l.arg(0) + "\" is more than the most frames, " +
                            std::to_string(ScriptRunner::kMaxFrames);
                 return std::string();
             },
         .run = [](ScriptRunner& r, const ScriptLine& l) { r.frames(ScriptRunner::wholeNumber(l.arg(0))); }});

    // Any word is taken as the key, so a misspelt one is not reported: it just sets a different
    // entry.
    c.addCommand("set", {.minArgs = 2,
                         .maxArgs = 2,
                         .usage = "set KEY INT",
                         .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(1)); },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 r.engine().store().setInt(
                                     l.arg(0), static_cast<int>(ScriptRunner::wholeNumber(l.arg(1))));
                             }});

    c.addCommand("select", {.minArgs = 2,
                            .maxArgs = 2,
                            .usage = "select CLASS INT",
                            .check =
                                [](const ScriptLine& l) {
                                    // The handler dereferences this pointer without a test and
                                    // relies on this check having refused unknown classes before
                                    // the run.
                                    if (Registry::global().selection(l.arg(0)) == nullptr)
                                        return "there is no selection of class " + l.arg(0);
                                    return ScriptRunner::checkInt32(l.arg(1));
                                },
                            .run =
                                [](ScriptRunner&, const ScriptLine& l) {
                                    *Registry::global().selection(l.arg(0)) =
                                        static_cast<int>(ScriptRunner::wholeNumber(l.arg(1)));
                                }});

    c.addCommand("timescale", {.minArgs = 1,
                               .maxArgs = 1,
                               .usage = "timescale NUMBER",
                               .check =
                                   [](const ScriptLine& l) {
                                       double v = 0;
                                       // Zero is allowed and negative values are not. The value is
                                       // tested only after isNumber has accepted the word and
                                       // filled it in.
                                       return ScriptRunner::isNumber(l.arg(0), &v) && v >= 0
                                                  ? std::string()
                                                  : "\"" + l.arg(0) + "\" is not a time scale";
                                   },
                               .run =
                                   [](ScriptRunner& r, const ScriptLine& l) {
                                       r.engine().setTimeScale(ScriptRunner::number(l.arg(0)));
                                   }});

    c.addCommand("sleeptimeout", {.minArgs = 1,
                                  .maxArgs = 1,
                                  .usage = "sleeptimeout never|default",
                                  .check = [](const ScriptLine& l) { return needSleepTimeout(l.arg(0)); },
                                  .run =
                                      [](ScriptRunner& r, const ScriptLine& l) {
                                          // The check has left only two words, so whatever is not
                                          // never is default.
                                          r.engine().setSleepTimeout(l.arg(0) == "never"
                                                                         ? SleepTimeout::Never
                                                                         : SleepTimeout::SystemSetting);
                                      }});

    // ---------------------------------------------------------------- the core expects

    c.addExpect("sleeptimeout", {.minArgs = 1,
                                 .maxArgs = 1,
                                 .usage = "expect sleeptimeout never|default",
                                 .check = [](const ScriptLine& l) { return needSleepTimeout(l.arg(0)); },
                                 .run =
                                     [](ScriptRunner& r, const ScriptLine& l) {
                                         // Every setting other than Never is reported as default,
                                         // the reverse of the choice made by the command.
                                         r.expectEqual(l, "sleep timeout", l.arg(0),
                                                       r.engine().sleepTimeout() == SleepTimeout::Never
                                                           ? "never"
                                                           : "default");
                                     }});

    c.addExpect("quit", {.minArgs = 1,
                         .maxArgs = 1,
                         .usage = "expect quit true|false",
                         .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(0)); },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 r.expectEqual(l, "quit", l.arg(0), flag(r.engine().quitRequested()));
                             }});

    // At least one argument is required, so a script that expects no writes must say none.
    c.addExpect("storewrites", {.minArgs = 1,
                                .maxArgs = 64,
                                .usage = "expect storewrites KEY KEY ...|none",
                                .run = [](ScriptRunner& r, const ScriptLine& l) {
                                    // Taking the writes also clears them, whether the line passes
                                    // or fails. After writes to A and then B, "expect storewrites
                                    // A B" passes and "B A" would fail; the same check repeated at
                                    // once has to say none.
                                    r.expectEqual(l, "store writes", listedArgs(l),
                                                  joined(r.takeStoreWrites()));
                                }});

    c.addExpect("adcalls", {.minArgs = 1,
                            .maxArgs = 64,
                            .usage = "expect adcalls OP OP ...|none",
                            .check = [](const ScriptLine& l) -> std::string {
                                // The word none is settled before the class is looked up, so it is
                                // accepted even where no such class is registered.
                                if (l.argCount() == 1 && l.arg(0) == "none") return {};
                                // Checking the names here makes a misspelt operation an error in
                                // the script, rather than a comparison that fails during the run.
                                const ClassInfo* ads = Registry::global().find("Ads");
                                for (std::size_t i = 0; i < l.argCount(); ++i) {
                                    // Reached only when there are several arguments, since a lone
                                    // none has already returned.
                                    if (l.arg(i) == "none") return "none stands alone";
                                    if (ads == nullptr || ads->op(l.arg(i)) == nullptr)
                                        return "the ad manager has no operation " + l.arg(i);
                                }
                                return {};
                            },
                            .run =
                                [](ScriptRunner& r, const ScriptLine& l) {
                                    // As with the store writes, reading the calls clears them, so
                                    // each check covers only what happened since the previous one.
                                    r.expectEqual(l, "ad calls", listedArgs(l), joined(r.takeAdCalls()));
                                }});

    c.addExpect("scene", {.minArgs = 1,
                          .maxArgs = 1,
                          .usage = "expect scene NAME",
                          .run = [](ScriptRunner& r, const ScriptLine& l) {
                              // With no active scene the comparison still takes place, against the
                              // text "(none)", so the line fails with a readable message instead
                              // of using a null pointer.
                              Scene* s = r.engine().activeScene();
                              r.expectEqual(l, "scene", l.arg(0),
                                            s != nullptr ? s->name() : std::string("(none)"));
                          }});

    c.addExpect("timescale",
                {.minArgs = 1,
                 .maxArgs = 1,
                 .usage = "expect timescale NUMBER",
                 .check = [](const ScriptLine& l) { return ScriptRunner::checkNumber(l.arg(0)); },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         // Compared with the default tolerance of 1e-4, because a decimal such as
                         // 0.1 has no exact binary form.
                         r.expectNear(l, "time scale", ScriptRunner::number(l.arg(0)),
                                      r.engine().timeScale());
                     }});

    c.addExpect("store", {.minArgs = 2,
                          .maxArgs = 2,
                          .usage = "expect store KEY INT",
                          .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(1)); },
                          .run =
                              [](ScriptRunner& r, const ScriptLine& l) {
                                  // The expected number is compared as it was typed, so it has to
                                  // be written the way std::to_string writes it: 5, not 05.
                                  r.expectEqual(l, "store " + l.arg(0), l.arg(1),
                                                std::to_string(r.engine().store().getInt(l.arg(0))));
                              }});

    c.addExpect("haskey", {.minArgs = 2,
                           .maxArgs = 2,
                           .usage = "expect haskey KEY true|false",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(1)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   // The integer that getInt returns cannot show whether the key
                                   // is present, so this asks the store directly.
                                   r.expectEqual(l, "haskey " + l.arg(0), l.arg(1),
                                                 flag(r.engine().store().hasKey(l.arg(0))));
                               }});

    c.addExpect("active", objectFlag("expect active REF true|false", "active",
                                     [](ScriptRunner&, const ScriptLine&, GameObject& o) {
                                         return flag(o.activeInScene());
                                     }));

    // The object's own flag, as show and hide set it: true for a shown object under a hidden
    // parent, where `expect active` says false.
    c.addExpect("shown", objectFlag("expect shown REF true|false", "shown",
                                    [](ScriptRunner&, const ScriptLine&, GameObject& o) {
                                        return flag(o.activeSelf());
                                    }));

    c.addExpect("interactable", objectFlag("expect interactable REF true|false", "interactable",
                                           [](ScriptRunner& r, const ScriptLine& l, GameObject& o) {
                                               auto* b = o.getComponent<Button>();
                                               // An object without a Button has no answer to give.
                                               // The line fails here, and the empty string tells
                                               // objectFlag to leave it at that.
                                               if (b == nullptr) {
                                                   r.fail(l, o.path() + " has no Button");
                                                   return std::string();
                                               }
                                               return flag(b->interactable());
                                           }));

    c.addExpect("text", {.minArgs = 2,
                         .maxArgs = 2,
                         .usage = "expect text REF \"TEXT\"",
                         .run = [](ScriptRunner& r, const ScriptLine& l) {
                             GameObject* o = r.refOrFail(l);
                             if (o == nullptr) return;
                             auto* t = o->getComponent<Text>();
                             if (t == nullptr) return r.fail(l, o->path() + " has no Text");
                             // The quotes are put on both sides, so they do not affect the result,
                             // but they make empty text and stray spaces visible in the message.
                             // The whole text must match, not just a part of it.
                             r.expectEqual(l, "text of " + l.arg(0), "\"" + l.arg(1) + "\"",
                                           "\"" + t->text() + "\"");
                         }});

    c.addExpect("selection", {.minArgs = 2,
                              .maxArgs = 2,
                              .usage = "expect selection CLASS INT",
                              .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(1)); },
                              .run =
                                  [](ScriptRunner& r, const ScriptLine& l) {
                                      int* field = Registry::global().selection(l.arg(0));
                                      // Unlike the select command, this looks the class up only at
                                      // run time, so an unknown class fails this one line and the
                                      // script goes on.
                                      if (field == nullptr)
                                          return r.fail(l, "no selection of class " + l.arg(0));
                                      r.expectEqual(l, "selection " + l.arg(0), l.arg(1),
                                                    std::to_string(*field));
                                  }});

    c.addExpect("count", {.minArgs = 2,
                          .maxArgs = 2,
                          .usage = "expect count CLASS INT",
                          .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(1)); },
                          .run =
                              [](ScriptRunner& r, const ScriptLine& l) {
                                  int n = 0;
                                  // Components are counted, not objects: an object with two of the
                                  // class adds 2. Nothing here leaves out inactive objects, and
                                  // destroyed ones that are still visited are skipped.
                                  r.engine().forEachObject([&](GameObject& o) {
                                      if (o.isDestroyed()) return;
                                      for (const auto& component : o.components())
                                          if (component->typeName() == l.arg(0)) ++n;
                                  });
                                  r.expectEqual(l, "count of " + l.arg(0), l.arg(1), std::to_string(n));
                              }});

    c.addExpect("log", {.minArgs = 1,
                        .maxArgs = 1,
                        .usage = "expect log \"TEXT\"",
                        .run = [](ScriptRunner& r, const ScriptLine& l) {
                            // Any part of a line will do, and case matters. The lines are not used
                            // up, so text logged long before this point still satisfies the check,
                            // and can do so again.
                            for (const std::string& line : r.logLines())
                                if (line.find(l.arg(0)) != std::string::npos) return r.pass();
                            r.fail(l, "expected a log line with \"" + l.arg(0) + "\", got none");
                        }});

    c.addExpect("volume", {.minArgs = 1,
                           .maxArgs = 1,
                           .usage = "expect volume NUMBER",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkNumber(l.arg(0)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   // The same tolerance of 1e-4 applies as for the time scale, so
                                   // a volume of 0.50005 passes for 0.5.
                                   r.expectNear(l, "listener volume", ScriptRunner::number(l.arg(0)),
                                                r.engine().listenerVolume());
                               }});

    // The numeric check starts at argument 1, because argument 0 is the REF.
    c.addExpect("position",
                {.minArgs = 3,
                 .maxArgs = 4,
                 .usage = "expect position REF X Y [TOL]",
                 .check = [](const ScriptLine& l) { return ScriptRunner::checkNumbers(l, 1); },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         GameObject* o = r.refOrFail(l);
                         if (o == nullptr) return;
                         const double x = ScriptRunner::number(l.arg(1)), y = ScriptRunner::number(l.arg(2));
                         // Without a fourth argument the tolerance equals the default of
                         // expectNear.
                         const double tol = l.argCount() == 4 ? ScriptRunner::number(l.arg(3)) : 1e-4;
                         const Vec2 p = o->position();
                         // Each axis is tested by itself, limits included, not the distance
                         // between the points: with a tolerance of 0.5, being off by 0.4 on both
                         // axes passes although the distance is about 0.57. Both axes count as one
                         // passed check.
                         if (std::abs(p.x - x) <= tol && std::abs(p.y - y) <= tol) return r.pass();
                         r.fail(l, "expected position of " + l.arg(0) + " " + ScriptRunner::text(x) + " " +
                                       ScriptRunner::text(y) + ", got " + ScriptRunner::text(p.x) + " " +
                                       ScriptRunner::text(p.y));
                     }});
}

}  // namespace hr::app
