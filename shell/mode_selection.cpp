/*
 * Registers the screen's operations from the compile-time mode list, so a mode row with a
 * `selectionOp` gets its operation without an edit here.
 */
#include "shell/mode_selection.h"

#include "platform/engine/registry.h"

namespace hr {

void ModeSelection::start() {
    engine().setSleepTimeout(SleepTimeout::Never);
    engine().setTimeScale(1);
}

void ModeSelection::Back() {
    engine().loadScene("Garage");
}

namespace {

// The rows are template arguments, so each name binds its own `openMode` instantiation; the fold
// skips a null `selectionOp`.
template <const ModeRow&... Rows>
void addModeOps(ClassBuilder<ModeSelection>& screen, ModeList<Rows...>) {
    ((Rows.selectionOp != nullptr ? (void)screen.op(Rows.selectionOp, &ModeSelection::openMode<Rows>)
                                  : void()),
     ...);
}

}  // namespace

HR_REGISTER_COMPONENT(ModeSelection) {
    ClassBuilder<ModeSelection> screen = registry.add<ModeSelection>("ModeSelection");
    addModeOps(screen, GameModes{});
    screen.op("Back", &ModeSelection::Back);
}

}  // namespace hr
