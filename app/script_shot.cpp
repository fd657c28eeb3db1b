// The script command `shot NAME` (DIR/NAME.png under --screenshot DIR; nothing without it),
// and a numbered frame after every press and call and at every scene start.

#include "app/screenshots.h"
#include "app/script_runner.h"

namespace hr::app {

namespace {

std::string checkName(const ScriptLine& line) {
    const std::string& name = line.words[1];
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return "a shot's name is a file name without folders, got \"" + name + "\"";
    return {};
}

}  // namespace

void addShotCommands(ScriptCommands& c) {
    c.addCommand("shot", {.minArgs = 1,
                          .maxArgs = 1,
                          .usage = "shot NAME",
                          .check = checkName,
                          .run = [](ScriptRunner& r, const ScriptLine& l) {
                              Screenshots* shots = Screenshots::of(r.engine());
                              if (shots == nullptr) return;  // no --screenshot: nothing to write
                              if (shots->named(l.words[1]).empty())
                                  r.fail(l, "cannot write the screenshot " + l.words[1] + ".png");
                          }});
    c.addObserver([](ScriptRunner& r, const std::string&) {
        if (Screenshots* shots = Screenshots::of(r.engine())) shots->numbered();
    });
}

}  // namespace hr::app
